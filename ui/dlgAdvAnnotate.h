#pragma once
// TdlgAdvAnnotate: the comment dialog's form. The user types the comment's lines and chooses
// the frame's line style, width and colour and the text font; OK with an empty text counts as
// Cancel. A comment of a takeoff cell keeps the cell's colour: the colour choice is hidden and
// a font of another colour does not change it.

#include "model/TarnFont.h"
#include "platform/core/Color.h"
#include "platform/core/Geometry.h"
#include "platform/core/PenStyle.h"
#include "widgets/dlgAdvBasePanelNP.h"

#include <string>

class QLabel;
class QPlainTextEdit;

namespace tarn {

class TCanvas;
class TSelectColorDlg;
class TTarnAdvColorLookup;
class TTarnAdvComboBox;
class TTarnAdvSpinEdit;

class TdlgAdvAnnotate : public TdlgAdvBasePanelNP {
    Q_OBJECT
public:
    explicit TdlgAdvAnnotate(QWidget* parent = nullptr);
    ~TdlgAdvAnnotate() override;

    TTarnAdvGlowButton* btnHelp = nullptr;
    TTarnAdvGlowButton* btnTestText = nullptr;
    TTarnAdvGroupBox* pnlStyle = nullptr;
    QLabel* lblLineStyle = nullptr;
    TTarnAdvComboBox* cmbLineStyle = nullptr;
    QLabel* lblLineWidth = nullptr;
    TTarnAdvSpinEdit* seLineWidth = nullptr;
    QLabel* lblColor = nullptr;
    TTarnAdvColorLookup* cmbLineColor = nullptr;
    TTarnAdvGlowButton* btnFont = nullptr;
    QLabel* lblText = nullptr;
    QPlainTextEdit* memAnnotate = nullptr;

    // The comment's font; its colour follows the line colour.
    const TarnFont& AnnotateFont() const { return annotateFont_; }
    void SetAnnotateFont(const TarnFont& font);
    TColor LineColor() const { return lineColor_; }
    // Also the font's and the memo's text colour, and the colour lookup's selection.
    void SetLineColor(TColor color);
    // Pen styles 1 to 4 select their item, anything else "Solid".
    TPenStyle LineStyle() const;
    void SetLineStyle(int style);
    // 1 to 8; anything else shows 2.
    int LineWidth() const;
    void SetLineWidth(int width);
    bool TakeoffCell() const { return takeoffCell_; }
    void SetTakeoffCell(bool value);
    // The memo's lines joined with CR LF; the setter splits at line breaks.
    std::string Text() const;
    void SetText(const std::string& text);
    int Count() const;
    // The line, or the empty text beyond the last line.
    std::string Line(int lineNo) const;
    double Zoom = 1;
    bool ShowHelpButton() const;
    void SetShowHelpButton(bool show);
    TSelectColorDlg* SelectColorDlg() const;
    void SetSelectColorDlg(TSelectColorDlg* dialog);
    int HelpCtx() const { return HelpContext; }
    void SetHelpCtx(int context) { HelpContext = context; }

    // The canvas that measures text and knows which font families can be drawn (not owned);
    // without one a scratch canvas on the screen's fonts does.
    TCanvas* MeasureCanvas = nullptr;
    // Control pixels at the drawing's zoom of the text box of the memo's text, widened by the
    // frame: see the source for the rule.
    TRect AnnotateRect() const;

    // Handlers.
    void btnOKClick();
    void btnHelpClick();
    void btnFontClick();
    // A font chosen in the font dialog (the colour is the dialog's): taken when its face can
    // be drawn at its size, else reported as not supported.
    void ApplyChosenFont(const TarnFont& chosen);
    void cmbLineColorChange();

protected:
    void FormShow() override;
    void afsDialogChange(TObject* sender) override;
    void pnlButtonsResize(TObject* sender) override;

private:
    void pnlStyleResize();
    void SetMemoColor(TColor color);
    template <class F> auto WithCanvas(F&& use) const;

    TColor lineColor_ = clBlack;
    bool takeoffCell_ = false;
    TarnFont annotateFont_;
};

} // namespace tarn
