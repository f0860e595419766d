/*
 * Small helpers for dialogs that build their controls in code; they keep no state beyond the
 * shared list of line-style names.
 */
#include "ui/DialogParts.h"

#include "ui/TarnAdvColorLookup.h"
#include "widgets/TarnAdvComboBox.h"
#include "widgets/TarnAdvSpinEdit.h"

#include <QDialog>
#include <QLabel>
#include <sstream>

namespace tarn {

QLabel* MakeFormLabel(const char* text, QWidget* parent, int x, int y)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    // Without a layout nothing else sizes the label to its text.
    label->adjustSize();
    label->move(x, y);
    return label;
}

const QStringList& LineStyleNames()
{
    static const QStringList names = {"Solid", "Dash", "Dot", "Dash Dot", "Dash Dot Dot"};
    return names;
}

void SetSizeableDialog(QDialog& form, bool stayOnTop)
{
    // Replaces all window flags at once. Qt hides a visible window when its flags change, so call
    // this before showing the form.
    Qt::WindowFlags flags =
        Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (stayOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    form.setWindowFlags(flags);
}

void StyleLineControls(TTMSStyle style, TTarnAdvComboBox& lineStyle, TTarnAdvSpinEdit& width,
                       TTarnAdvColorLookup& color)
{
    lineStyle.SetComponentStyle(style);
    width.SetComponentStyle(style);
    // Read after the combo has its new style, otherwise the lookup would get the old border.
    color.SetBorderColor(lineStyle.BorderColor());
}

std::vector<std::string> SplitTextLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // "a\r\nb\n" gives "a" and "b"; an empty text gives no lines.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

} // namespace tarn
