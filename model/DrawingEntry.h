#pragma once
// One drawing of a takeoff project as its entry line: the key (file name without folder,
// page, path index), "=", and 43 comma-separated fields. A new drawing's entry:
//
//   A.pdf,2,0=0,200,200,1700,2200,0,1,,0.0,1,0,0,0,0,0,0,0,0,3,1,FF,-1,-1,0,0,4,0,-1,0,4,,**,
//   0,0.0,,0.0,1,200,200,0,10.0,0,1   (one line)
//
// Decimals are written in the general format with "." and read only in that form; layer
// texts are stored in hexadecimal from version 4 on. Text fields cannot carry "," or line
// breaks: the writer turns "," into ";" and line breaks into blanks.

#include "model/TarnBaseConst.h"
#include "model/TarnScreenConst.h"
#include "platform/core/PenStyle.h"

#include <string>

namespace tarn {

struct TDrawingEntry {
    // The key.
    std::string FileName; // without folder
    int Page = 0;
    int PathIdx = -1; // -1: no folder

    // Fields 1 to 43, at their read defaults.
    int DrawingIndex = 0; // 1: the stored drawing number
    int DpiX = 0;
    int DpiY = 0;
    int SizeX = 0;
    int SizeY = 0;
    int Rotation = 0; // hundredths of a degree
    int Units = 1;
    std::string Scale;
    double Factor = 0;
    int Style = 0; // 10
    TPenStyle LineStyle = psSolid;
    TVeskPointStyle PointStyle = veskpsCross;
    TColor LineColor = 0;
    int LineWidth = 1;
    int FillStyle = 4;
    int Rounding = 0;
    bool RoundUp = false;
    bool Deleted = false;
    bool WhiteBackground = true; // 19 with ShowColors
    bool ShowColors = true;
    bool ShowThickLines = true; // 20
    std::string LayersVisible;  // 21, "0"/"1" per layer
    int LayoutIndex = -1;       // 22
    double Zoom = 1.0;          // 23
    TPoint ZoomOrigin;          // 24, 25
    int ViewerVersion = 1;      // 26
    TTarnViewerType ViewerType = tv_Default;
    double Acrobat_Multiplier = -1.0; // -1: not yet known
    bool Hide = false;
    int ListVersion = 1; // 30
    std::string Description;
    std::string LastTakeoffCell;
    bool DualScale = false;
    double ScaleSkew = 0;
    std::string ScaleY;
    double FactorY = 0;
    bool FirstOpen = false;
    int PanWindowHeight = 200;
    int PanWindowWidth = 280;
    bool DrawGrid = false; // 40
    double GridSize = 0;
    std::string LayersFrozen; // "0"/"1" per layer, "1" frozen
    bool EnableHatches = true;

    // Reads a whole entry line; never throws. An entry above version 3 has its layer texts
    // converted from hexadecimal and becomes version 4.
    static TDrawingEntry Parse(const std::string& line);
    // The entry line, field 1 written as drawingNo and field 30 as 4.
    std::string Format(int drawingNo) const;

    std::string Key() const;
};

// "," DpiX "," DpiY "," SizeX "," SizeY and the fixed fields of a new entry after its
// drawing number, with the list's default styles.
struct TEntryDefaults {
    int LineStyle = 0;
    int PointStyle = 0;
    TColor LineColor = 0;
    int LineWidth = 0;
    int FillStyle = 0;
};
std::string DefaultEntryTailText(int DpiX, int DpiY, int SizeX, int SizeY, int ViewerVersion,
                                 const TEntryDefaults& defaults);

// Field n (1 to 43) of an entry line, "" when the line has fewer fields.
std::string EntryField(const std::string& line, int n);
// The line with field n replaced (empty fields added up to n when the line has fewer).
std::string ReplaceEntryField(const std::string& line, int n, const std::string& value);
// A text field made storable: "," becomes ";", line breaks become blanks.
std::string EntryText(const std::string& text);

} // namespace tarn
