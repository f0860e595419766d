#pragma once
// One takeoff item bound to a spreadsheet cell: its reference, kind, drawing style, scale
// and rounding. Written as the cell info string, the value part of the item's line in its
// cell list: the reference, "=", thirteen common comma fields and the tail of the class:
//
//   Sheet1!$B$4=120,512,80,330,255,5,0,0,4,0,1/8",96,2,0,1,0,1,0,0,,0
//
// Every number is written with "." as decimal separator, whatever the locale, because a
// "," would shift every later field.

#include "Components/oem/FormatSettings.h"
#include "model/PointList.h"
#include "model/TarnBaseConst.h"
#include "platform/core/PenStyle.h"

#include <memory>
#include <string>

namespace tarn {

class TTarnCustomCellInfo {
public:
    virtual ~TTarnCustomCellInfo();
    TTarnCustomCellInfo(const TTarnCustomCellInfo&) = delete;
    TTarnCustomCellInfo& operator=(const TTarnCustomCellInfo&) = delete;

    // The fields; all read and written directly.
    int DrawingIndex = -1;
    int Style = 1;
    bool StyleModified = false;
    std::string CellRef;
    // Extents of the points in drawing coordinates; empty: min = largest Double, max = minus.
    double MinX = 0;
    double MaxX = 0;
    double MinY = 0;
    double MaxY = 0;
    TColor LineColor = 255;
    TTabletAction TabletAction = taNone;
    TVeskPointStyle PointStyle = veskpsCross;
    TPenStyle LineStyle = psSolid;
    int FillStyle = 4;
    int Rounding = 0;
    bool RoundUp = false;
    std::string Scale;
    // Real length per drawing length.
    double Factor = 0;
    int Units = 1;
    int LineWidth = 2;
    double FactorY = 0;
    std::string ScaleY;
    // Radians.
    double ScaleSkew = 0;
    bool DualScale = false;

    // Settings of the factor text; a "," decimal separator is replaced by ".".
    const TFormatSettings& LocaleSettings() const { return fLocaleSettings; }
    void SetLocaleSettings(const TFormatSettings& value);

    // The item's points. A cell list's cursor refers to the list its current line owns; a
    // free-standing cell info owns the copy `assign` made, until it is initialised or
    // assigned again or destroyed.
    TTarnPointList* pointlist() const { return fPointList; }
    // Refers to a list owned elsewhere (releases an owned copy that is not that list).
    void AttachPointList(TTarnPointList* list);
    // Hands the owned copy to a new owner; pointlist() keeps referring to it.
    std::unique_ptr<TTarnPointList> TakeOwnedPointList();
    // Owns and refers to list (releasing a previously owned one).
    void AdoptPointList(std::unique_ptr<TTarnPointList> list);

    virtual void Initialize(int DefaultUnits);
    // Copies the settings and the Y extent, resets the X extent and replaces the point list
    // by an owned copy of value's (empty when value has none). LocaleSettings stay.
    virtual void assign(const TTarnCustomCellInfo& value);
    // Reads "ref=fields"; never throws: unreadable fields take their defaults. Returns what
    // follows the last field read. AVersion below 2 converts old fill styles.
    virtual std::string ExtractFromString(int AVersion, const std::string& sInput);
    virtual std::string MakeCellInfoString(int AVersion) const;
    // The line of a new cell: SRC, "=", the common fields with action 0, and the class's
    // part of the tail.
    virtual std::string MakeDefaultString(int AVersion, const std::string& SRC) const;

protected:
    explicit TTarnCustomCellInfo(int DefaultUnits);
    // "," followed by the tail fields of the class.
    virtual std::string MakeTailString() const = 0;
    // Fields 1 to 13, without a leading ",".
    std::string CommonFields(TTabletAction action) const;

private:
    void InitializeCommon(int DefaultUnits);

    TTarnPointList* fPointList = nullptr;
    std::unique_ptr<TTarnPointList> fOwnedPointList;
    TFormatSettings fLocaleSettings;
};

} // namespace tarn
