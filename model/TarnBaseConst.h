#pragma once
// Shared vocabulary of the takeoff model: enumerations whose ordinals the stored texts carry,
// the records several parts exchange, preset scales, the message event and style colours.
// Every enumeration is a one-byte ordinal; the order of values is part of the stored format.

#include "platform/core/Color.h"
#include "platform/core/Geometry.h"
#include "platform/core/MsgDlg.h"
#include "platform/core/Object.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tarn {

enum TTabletAction : uint8_t {
    taNone,
    taScale,
    taCount,
    taContLine,
    taSecLine,
    taArea,
    taPrint,
    taDeskew,
    taAnnotate,
    taHighlight,
    taMovePoint,
    taRotateDeskew,
    taMarkup,
    taDisplay,
    taEditObject,
    taSelectLayer,
    taCopyObject,
    taMoveObject
};

enum TButtonAction : uint8_t {
    ba_NoAction,
    ba_Point,
    ba_Stop,
    ba_Close,
    ba_Backspace,
    ba_Suspend,
    ba_NegArea,
    ba_Arc,
    ba_Circle,
    ba_Rectangle,
    ba_Popup,
    ba_Annotate,
    ba_NoButton
};

enum TTarnZoomMode : uint8_t { zm_None, zm_In, zm_Out, zm_Selection, zm_Pan, zm_Zoom };

enum TOSMouseAction : uint8_t { osm_None, osm_Draw, osm_ZoomIn, osm_ZoomOut, osm_ZoomSel, osm_Pan };

enum TVeskPointStyle : uint8_t {
    veskpsCross,
    veskpsX,
    veskpsBox,
    veskpsCircle,
    veskpsTriangle,
    veskpsDiamond,
    veskpsBoxCross,
    veskpsBoxX,
    veskpsCircleCross,
    veskpsCircleX,
    veskpsDiamondCross,
    veskpsDiamondX,
    veskpsCustom
};

enum TTarnEntityPointType : uint8_t {
    ept_Move,
    ept_Line,
    ept_Curve2,
    ept_Curve3,
    ept_Curve4,
    ept_Arc2,
    ept_Arc3,
    ept_Rect
};

enum TViewerTakeoffMode : uint8_t { tm_None, tm_Line, tm_Point, tm_Area, tm_SelectLayer };

enum TAdvTarnStyle : uint8_t {
    fsOffice2003Blue,
    fsOffice2003Olive,
    fsOffice2003Silver,
    fsOffice2003Classic,
    fsOffice2007Luna,
    fsOffice2007Obsidian,
    fsWindowsXP,
    fsWhidbey,
    fsCustom,
    fsOffice2007Silver,
    fsWindowsVista,
    fsWindows7,
    fsTerminal,
    fsOffice2010Blue,
    fsOffice2010Silver,
    fsOffice2010Black,
    fsWindows8,
    fsOffice2013White,
    fsOffice2013LightGray,
    fsOffice2013Gray,
    fswindows10,
    fsOffice2016White,
    fsOffice2016Gray,
    fsOffice2016Black,
    fsOffice2019White,
    fsOffice2019Gray,
    fsOffice2019Black
};
constexpr int AdvTarnStyleCount = 27;

// A scale name of at most 12 characters and its factor (real length per drawing length).
using TScaleString = std::string;
struct TScaleInfo {
    TScaleString Scale;
    double Factor = 0;
};
using TScaleInfoArray = std::array<TScaleInfo, 27>;

// A cell reference of at most 9 characters.
using TCellRef = std::string;

using TXYArray = std::vector<TPoint>;
using TXYRealArray = std::vector<TTarnRealPoint>;
using TElevationArray = std::vector<double>;

// Screen outline of an object being copied or moved.
struct TCopyCursor {
    bool Allocated = false;
    int Count = 0;
    std::vector<TPoint> Cursor;
};

// Outline of an area being copied: screen points, drawing points and a flag per point.
struct TCopyAreaCursor {
    bool Allocated = false;
    int Count = 0;
    TTarnRealPoint RealOrigin;
    TXYArray Cursor;
    TElevationArray Elevations;
    TXYRealArray RealPoints;
    std::vector<int> Flags;
};

// One PDF optional-content group (or CAD layer index) and the layer number it shows as.
struct TOCGArrayEntry {
    int OCG = 0;
    int Layer = 0;
    friend bool operator==(const TOCGArrayEntry&, const TOCGArrayEntry&) = default;
};
using TOCGArray = std::vector<TOCGArrayEntry>;

// Asks the owner to show a message; the owner stores the modal result in AResult.
using TTarnMessageDialogEvent =
    std::function<void(const std::string& ACaption, const std::string& AMessage,
                       TMsgDlgType AMessageType, TMsgDlgButtons AButtonSet, int AHelpContext,
                       TMsgDlgBtn ADefaultButton, int& AResult, TObject* Sender)>;

// Preset scale tables: architectural (units 1), engineering (3 and any other code),
// metric (2). Unused rows have an empty name and factor 0.
const TScaleInfoArray& ArchScales();
const TScaleInfoArray& EngScales();
const TScaleInfoArray& MetricScales();
const TScaleInfoArray& ScaleTableForUnits(int units);

extern const char* const rsNonstandard; // "Nonstandard"

struct TScaleLookup {
    std::string Name;
    int Row = -1;
};
// Names a factor after the preset within 0.9 to 1.1 of it (closest wins, the earlier row on
// a tie); otherwise "Nonstandard" and row -1.
TScaleLookup LookupScaleName(int units, double factor);

// Position in the units choice ("English Arch.", "English Eng.", "Metric") and back.
int UnitsFromIndex(int index);
int UnitsToIndex(int units);

TColor StyleBorderColor(TAdvTarnStyle style);
TColor StyleBaseColor(TAdvTarnStyle style);

} // namespace tarn
