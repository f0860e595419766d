#pragma once
// Tdlg_SelectColor: the colour dialog's form. It offers the 40 standard colours, up to 128
// additional colours of the user's own and, behind "More Colors", a hue/saturation circle with
// a value slider, a grey strip, red/green/blue edits and the named colours close to the chosen
// one. Every colour picked by the circle, strip, slider, edits or close colours goes through
// ApplyPickedColor, which answers a standard or additional colour with its entry.
//
// Settings, in the section the caller gives (besides the position):
//
//   Was Expanded=0
//   Alternate Colors=1
//   Alternate Color 0=3381759
//   Alternate Color Name 0=RGB: 255, 153, 51
//
// The stored size is always that of the collapsed form; the additional colours are written
// only when the dialog ends with OK.

#include "ui/ColorNames.h"
#include "widgets/dlgAdvBasePanelNP.h"

#include <memory>
#include <optional>
#include <string>

class QLabel;
class QPushButton;

namespace tarn {

class TAdvPanel;
class TAdvTrackBar;
class TColorGrid;
class TImagePicture;
class TTarnAdvSpinEdit;
class TViewerTimer;

class Tdlg_SelectColor : public TdlgAdvBasePanelNP {
    Q_OBJECT
public:
    explicit Tdlg_SelectColor(QWidget* parent = nullptr);
    ~Tdlg_SelectColor() override;

    static constexpr int MaxAdditionalColors = 128;

    QLabel* Label9 = nullptr;
    TImagePicture* imgSelected = nullptr;
    QLabel* lblColorName = nullptr;
    TTarnAdvGlowButton* agbMore = nullptr;
    QLabel* Label7 = nullptr;
    TColorGrid* DrawGrid1 = nullptr;
    QLabel* Label8 = nullptr;
    TColorGrid* DrawGrid2 = nullptr;
    TTarnAdvGlowButton* agbAddAdditional = nullptr;
    TTarnAdvGlowButton* agbDeleteAdditional = nullptr;
    TAdvPanel* pnlAdditional = nullptr;
    TImagePicture* Image1 = nullptr;
    TAdvTrackBar* tbValue = nullptr;
    TImagePicture* Image3 = nullptr;
    TTarnAdvSpinEdit* seRed = nullptr;
    TTarnAdvSpinEdit* seGreen = nullptr;
    TTarnAdvSpinEdit* seBlue = nullptr;
    TTarnAdvGlowButton* agbShowCloseColors = nullptr;
    QLabel* lblHue = nullptr;
    QLabel* lblSat = nullptr;
    std::unique_ptr<TViewerTimer> Timer1;

    TColor SelectedColor() const { return fSelectedColor; }
    void SetSelectedColor(TColor color) { fSelectedColor = color; }
    const std::string& SelectedColorName() const { return fSelectedColorName; }
    void SetSelectedColorName(const std::string& name) { fSelectedColorName = name; }
    // "More Colors" is down. Setting it presses or releases the button and, while showing,
    // shows or hides the panel and grows or shrinks the form (without showing the position).
    bool Expanded() const;
    void SetExpanded(bool value);
    // One line per entry: the colour in decimal, ", " and the name. Each line written is
    // split at its first ","; a colour that is not a number reads as 0.
    std::string AdditionalColors() const;
    void SetAdditionalColors(const std::string& text);
    const TTarnColorArray& AdditionalColorArray() const { return fAdditionalColors; }

    // The colour as picked by the circle, strip, slider, edits or close colours: a standard
    // or additional colour is answered by a message and selects its entry (false); any other
    // colour becomes the selection with its name (true).
    bool ApplyPickedColor(TColor color);
    // The selection, its name label and swatch.
    void ShowSelection(TColor color, const std::string& name);
    void UpdateRGBEdits();
    // Places the circle's cross or the strip's indicator at the selected colour (only while
    // showing with "More Colors" down).
    void ShowColorPosition();
    // The circle at `value`, with a cross at a picture pixel.
    void DrawColorCircle(int value, std::optional<QPoint> cross);
    // The grey strip, with an indicator at a picture column.
    void DrawValueStrip(std::optional<int> indicator);

    // Handlers (public so that scripted runs can drive them as the user does).
    void DrawGrid1Click(int col, int row);
    void DrawGrid2Click(int col, int row);
    void Image1MouseUp(Qt::MouseButton button, QPoint pos);
    void Image3MouseUp(Qt::MouseButton button, QPoint pos);
    void tbValueMouseUp();
    void RGBChange();
    void Timer1Timer();
    void agbAddAdditionalClick();
    void agbDeleteAdditionalClick();
    void agbShowCloseColorsClick();
    void agbMoreClick();
    void pnlDialogDblClick();

protected:
    void FormShow() override;
    void PosSaverRestoring(TObject* sender) override;
    void PosSaverSaving(TObject* sender) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shows or hides the panel and grows or shrinks the form by its height.
    void ShowPanel(bool show);
    void SelectGridCell(TColorGrid* grid, int index);
    void UpdateAdditionalGrid();
    // Clicks in a picture leave every control without focus.
    void DropFocus();

    TColor fSelectedColor = clBlack;
    std::string fSelectedColorName = "Black";
    TTarnColorArray fAdditionalColors;
    bool fWasExpanded = true;
    bool fInhibitRGB = false;
};

} // namespace tarn
