#pragma once
// The cell info of the on-screen cell list: the common fields and a tail of thirty fields
// with the view of the item (zoom, snap, colours, visible layers), ending in the version 4.
// A new item's string for Sheet1!$B$4 with units 1:
//
//   Sheet1!$B$4=1.79769313486232E308,-1.79769313486232E308,1.79769313486232E308,
//   -1.79769313486232E308,255,0,0,0,4,0,,0,2,RFU,,,-1.000,,,,,,0,,0,0,-1,1,,1,3,1,80,,0,0,0,1,
//   0,0,,0,4   (one line)

#include "model/CustomCellInfo.h"

namespace tarn {

class TTarnCellInfoOS : public TTarnCustomCellInfo {
public:
    explicit TTarnCellInfoOS(int DefaultUnits);

    // -1 fits the drawing to the window.
    double Zoom = -1.0;
    TPoint ZoomOrigin;
    int SnapAngle = 0;
    int SnapGrid = 0;
    bool SnapObject = false;
    bool ShowColors = true;
    bool ShowThickLines = true;
    // "0"/"1" per layer from layer 0, "1" visible; positions past the end count as visible.
    std::string LayersVisible = "1";
    bool PDFConverted = true;
    bool WhiteBackground = true;
    // The version field of the last string read (0 when it had none).
    int CellInfoVersion = 0;

    // True for an index outside the text.
    bool getLayerVisible(int Index) const;
    // Nothing for a negative index; extends the text with "1" up to Index first.
    void setLayerVisible(int Index, bool value);

    void Initialize(int DefaultUnits) override;
    void assign(const TTarnCustomCellInfo& value) override;
    std::string ExtractFromString(int AVersion, const std::string& sInput) override;
    std::string MakeDefaultString(int AVersion, const std::string& SRC) const override;

protected:
    std::string MakeTailString() const override;

private:
    void InitializeOwn();
};

} // namespace tarn
