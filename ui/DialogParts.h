#pragma once
// Pieces the colour, comment, line-style, fill and legend dialogs share: their labels, the
// line-style names, the window kind of a sizeable dialog, the restyling of the line controls
// and the reading of multi-line texts.

#include "widgets/TMSStyle.h"

#include <QStringList>
#include <string>
#include <vector>

class QDialog;
class QLabel;
class QWidget;

namespace tarn {

class TTarnAdvColorLookup;
class TTarnAdvComboBox;
class TTarnAdvSpinEdit;

// A label sized to its text at (x, y) of its parent.
QLabel* MakeFormLabel(const char* text, QWidget* parent, int x = 0, int y = 0);

// "Solid", "Dash", "Dot", "Dash Dot", "Dash Dot Dot": pen styles 0 to 4.
const QStringList& LineStyleNames();

// A dialog window with a title, a system menu and a close box that the user may resize;
// with stayOnTop it stays above the other windows.
void SetSizeableDialog(QDialog& form, bool stayOnTop);

// The style combo takes the style's border; the width edit and the colour lookup follow it.
void StyleLineControls(TTMSStyle style, TTarnAdvComboBox& lineStyle, TTarnAdvSpinEdit& width,
                       TTarnAdvColorLookup& color);

// The lines of a text as a string list reads them: split at LF, a CR before it dropped, and
// no empty line after a final line break.
std::vector<std::string> SplitTextLines(const std::string& text);

} // namespace tarn
