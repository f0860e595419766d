#pragma once
// Tfrm_CloseColors: picks one of the named colours close to the selected colour. The caller
// sets the caption, the selected colour and one item per close colour; on showing the first
// item is chosen, and the chosen item is the alternate colour read after OK.

#include "platform/core/Color.h"
#include "widgets/dlgAdvBasePanelNP.h"

#include <string>
#include <vector>

class QLabel;

namespace tarn {

class TImagePicture;
class TTarnAdvOfficeRadioGroup;

class Tfrm_CloseColors : public TdlgAdvBasePanelNP {
    Q_OBJECT
public:
    explicit Tfrm_CloseColors(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    TImagePicture* Image1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    TImagePicture* Image2 = nullptr;
    TTarnAdvOfficeRadioGroup* rgColors = nullptr;

    TColor SelectedColor() const { return selectedColor_; }
    void SetSelectedColor(TColor color);
    const std::string& SelectedColorName() const { return selectedName_; }
    void SetSelectedColorName(const std::string& name);
    TColor AlternateColor() const { return alternateColor_; }
    const std::string& AlternateColorName() const { return alternateName_; }

    // One radio item showing the name and carrying the colour.
    void AddColor(const std::string& name, TColor color);
    // Makes item `index` the alternate colour.
    void rgColorsClick(int index);

protected:
    void FormShow() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceRows();

    TColor selectedColor_ = clBlack;
    std::string selectedName_;
    TColor alternateColor_ = clBlack;
    std::string alternateName_;
    std::vector<TColor> colors_;
};

} // namespace tarn
