#pragma once
// The drawing list of the on-screen takeoff: the drawing entries with their view settings,
// the path table of folders the entries' keys index, descriptions, comment lines and
// external-reference search paths per drawing, and the loaders of the host's project data.
// Every new drawing's cell list comes from the owning engine's newCellList (a TTarnCellListOS
// in the on-screen engines).
//
// Path table lines are folders with their trailing separator, compared ignoring case;
// "C:\Plans\Level 1\" is path index 0 when it is the first line.

#include "Components/oem/TarnStrings.h"
#include "model/CellListOS.h"
#include "model/CustomDrawingList.h"
#include "model/LineList.h"

#include <functional>
#include <memory>

namespace tarn {

using TDescriptionChangeEvent =
    std::function<void(int DrawingNo, const std::string& Description, TObject* Sender)>;
// Makes the cell list of a new drawing; the list takes ownership.
using TNewCellListFunc = std::function<std::unique_ptr<TTarnCustomCellList>()>;

class TTarnDrawingListOS : public TTarnCustomDrawingList {
public:
    // No current drawing: the settings are those of the "(None)" entry. newCellList makes
    // every new drawing's cell list; an engine passes its own newCellList. Without one (a
    // list that only reads entries and paths) new drawings have no cell list.
    TTarnDrawingListOS() : TTarnDrawingListOS(TNewCellListFunc()) {}
    explicit TTarnDrawingListOS(TNewCellListFunc newCellList);

    // The cursor; -1 takes the settings of the "(None)" entry (not added to the list).
    int GetDrawingIndex() const override { return fDrawingNo; }
    void SetDrawingIndex(int value) override;

    // Settings of the current drawing.
    int GetUnits() const override;
    void SetUnits(int v) override;
    int Style() const override;
    void SetStyle(int v) override;
    int Rounding() const override;
    bool RoundUp() const override;
    bool Hide() const override { return fDwg.Hide; }
    void SetHide(bool v) override { ChangeAndWrite(fDwg.Hide, v); }

    // Full name with folder.
    const std::string& FileName() const { return fFileName; }
    int Page() const { return fDwg.Page; }
    int PathIdx() const { return fDwg.PathIdx; }
    void SetPathIdx(int v) { SetAndWrite(fDwg.PathIdx, v); }
    int DpiX() const { return fDwg.DpiX; }
    void SetDpiX(int v) { ChangeAndWrite(fDwg.DpiX, v); }
    int DpiY() const { return fDwg.DpiY; }
    void SetDpiY(int v) { ChangeAndWrite(fDwg.DpiY, v); }
    int SizeX() const { return fDwg.SizeX; }
    void SetSizeX(int v) { ChangeAndWrite(fDwg.SizeX, v); }
    int SizeY() const { return fDwg.SizeY; }
    void SetSizeY(int v) { ChangeAndWrite(fDwg.SizeY, v); }
    // Hundredths of a degree.
    int Rotation() const { return fDwg.Rotation; }
    void SetRotation(int v) { ChangeAndWrite(fDwg.Rotation, v); }
    bool ShowColors() const;
    void SetShowColors(bool v) { SetAndWrite(fDwg.ShowColors, v); }
    bool ShowThickLines() const;
    void SetShowThickLines(bool v) { SetAndWrite(fDwg.ShowThickLines, v); }
    bool WhiteBackground() const;
    void SetWhiteBackground(bool v) { SetAndWrite(fDwg.WhiteBackground, v); }
    const std::string& LayersVisible() const { return fDwg.LayersVisible; }
    void SetLayersVisible(const std::string& v) { SetAndWrite(fDwg.LayersVisible, v); }
    const std::string& LayersFrozen() const { return fDwg.LayersFrozen; }
    void SetLayersFrozen(const std::string& v) { SetAndWrite(fDwg.LayersFrozen, v); }
    int LayoutIndex() const { return fDwg.LayoutIndex; }
    void SetLayoutIndex(int v) { ChangeAndWrite(fDwg.LayoutIndex, v); }
    // -1 fits the drawing to the window.
    double Zoom() const;
    void SetZoom(double v);
    TPoint ZoomOrigin() const;
    void SetZoomOrigin(const TPoint& v);
    // The zoom origin's coordinates; setting one rounds it into the drawing's own origin
    // without writing the entry.
    double OriginX() const { return ZoomOrigin().X; }
    void SetOriginX(double v);
    double OriginY() const { return ZoomOrigin().Y; }
    void SetOriginY(double v);
    int ViewerVersion() const { return fDwg.ViewerVersion; }
    void SetViewerVersion(int v) { ChangeAndWrite(fDwg.ViewerVersion, v); }
    TTarnViewerType ViewerType() const { return fDwg.ViewerType; }
    void SetViewerType(TTarnViewerType v) { ChangeAndWrite(fDwg.ViewerType, v); }
    // -1 until known; reading it then takes DefaultMultiplier (and writes the entry).
    double getAcrobatMultiplier();
    double Acrobat_Multiplier() const { return fDwg.Acrobat_Multiplier; }
    // Also sets DefaultMultiplier.
    void SetAcrobat_Multiplier(double v);
    double DefaultMultiplier() const { return fDefaultMultiplier; }
    void SetDefaultMultiplier(double v) { fDefaultMultiplier = v; }
    // Read and set in memory only; the next write of the entry stores it.
    const std::string& Description() const { return fDwg.Description; }
    void SetDescription(const std::string& v) { fDwg.Description = v; }
    bool FirstOpen() const { return fDwg.FirstOpen; }
    void SetFirstOpen(bool v) { ChangeAndWrite(fDwg.FirstOpen, v); }
    int PanWindowHeight() const { return fDwg.PanWindowHeight; }
    void SetPanWindowHeight(int v) { ChangeAndWrite(fDwg.PanWindowHeight, v); }
    int PanWindowWidth() const { return fDwg.PanWindowWidth; }
    void SetPanWindowWidth(int v) { ChangeAndWrite(fDwg.PanWindowWidth, v); }
    bool DrawGrid() const { return fDwg.DrawGrid; }
    void SetDrawGrid(bool v) { ChangeAndWrite(fDwg.DrawGrid, v); }
    // Feet for units 1 and 3, metres otherwise.
    double GridSize() const { return fDwg.GridSize; }
    void SetGridSize(double v) { ChangeAndWrite(fDwg.GridSize, v); }
    bool EnableHatches() const { return fDwg.EnableHatches; }
    void SetEnableHatches(bool v) { ChangeAndWrite(fDwg.EnableHatches, v); }
    int ListVersion() const { return fDwg.ListVersion; }
    // The stored drawing number of the current entry (field 1).
    int StoredDrawingIndex() const { return fDwg.DrawingIndex; }

    // The drawing's own values, bypassing the current cell.
    int Units_Dwg() const { return fDwg.Units; }
    const std::string& Scale_Dwg() const { return fDwg.Scale; }
    double Factor_Dwg() const { return fDwg.Factor; }
    const std::string& ScaleY_Dwg() const { return fDwg.ScaleY; }
    double FactorY_Dwg() const { return fDwg.FactorY; }
    double ScaleSkew_Dwg() const { return fDwg.ScaleSkew; }
    bool DualScale_Dwg() const { return fDwg.DualScale; }
    int Rounding_Dwg() const { return fDwg.Rounding; }
    bool RoundUp_Dwg() const { return fDwg.RoundUp; }
    bool ShowColors_Dwg() const { return fDwg.ShowColors; }
    bool ShowThickLines_Dwg() const { return fDwg.ShowThickLines; }
    bool WhiteBackground_Dwg() const { return fDwg.WhiteBackground; }
    int LastUnits() const { return fDwg.Units; }
    const std::string& LastScale() const { return fDwg.Scale; }
    double LastFactor() const { return fDwg.Factor; }
    int LastFillStyle() const { return fDwg.FillStyle; }
    TColor LastLineColor() const { return fDwg.LineColor; }
    TPenStyle LastLineStyle() const { return fDwg.LineStyle; }
    int LastLineWidth() const { return fDwg.LineWidth; }
    TVeskPointStyle LastPointStyle() const { return fDwg.PointStyle; }
    int LastRounding() const { return fDwg.Rounding; }
    bool LastRoundUp() const { return fDwg.RoundUp; }

    // Layers counted from 0; missing positions count as visible.
    bool getLayerVisible(int Index) const;
    void setLayerVisible(int Index, bool Visible);
    // At least 1.
    int LayerCount() const;

    // Entries.
    void ReadDrawingEntry(const std::string& line) override;
    void WriteDrawingEntry() override;
    std::string DefaultEntryTail(int DpiX, int DpiY, int SizeX, int SizeY, int ViewerVersion) const;
    // From a full file name: the folder joins the path table.
    void AddDrawing(const std::string& DrawingFile, int Page, int newVersion, int VwrVer);
    // A name without folder and a given path index.
    void AddDrawingEntry(const std::string& FileName, int Page, int DpiX, int DpiY, int SizeX,
                         int SizeY, int PathIdx);
    // An entry line followed by optional comment lines.
    void AddDrawingString(const std::string& DrawingString);
    std::string getDrawingInfo(int i) const override;
    // Writing past the last drawing first adds empty drawings up to i, as long as the list
    // then holds at most MaxDrawings; a farther i fails with EStringListError and changes
    // nothing.
    void setDrawingInfo(int i, const std::string& text) override;
    // More drawings than a project of plan sets ever has.
    static constexpr int MaxDrawings = 10000;
    // Empties dest and gives it this list's path table and entry lines (no cells, comments
    // or search paths).
    void CopyDrawingInfo(TTarnDrawingListOS& lDest) const;
    void ClearCellLists() override;
    void Empty() override;
    // An entry of version 3 or later with its comment lines: merged into the entry with the
    // same key, or added. An entry without a file name is added as "Invalid Drawing n" in
    // the folder "C:\Invalid Path\".
    void LoadDrawingInfo_V3(const std::string& DrawingInfo);
    // The older form whose key is the full file name and the page.
    void LoadDrawingInfo(const std::string& DrawingInfo) override;

    // The scale entry i holds: the drawing's own, which a new cell on it takes. Put back into
    // the entry alone, it leaves the cursor, the cells and every other field as they are; an
    // index out of range reads the defaults and writes nothing.
    struct TDrawingScale {
        int Units = 1;
        std::string Scale;
        double Factor = 0;
        std::string ScaleY;
        double FactorY = 0;
        double ScaleSkew = 0;
        bool DualScale = false;
    };
    TDrawingScale getDrawingScaleOf(int i) const;
    void putDrawingScale(int i, const TDrawingScale& scale);

    // Readers of one field of entry i; defaults out of range.
    bool getDrawingDualScale(int i) const override;
    std::string getDrawingScale(int i) const override;
    bool getHidden(int i) const override;
    double getDrawingFactor(int i) const;
    double getDrawingFactorY(int i) const;
    double getDrawingScaleSkew(int i) const;
    std::string getDrawingScaleY(int i) const;
    int getDrawingUnits(int i) const;
    int getDrawing_Rotation(int i) const;

    // Path table.
    int AddPath(const std::string& PathString);
    int FindPath(const std::string& PathString, int AStart) const;
    void LoadPathInfo(const std::string& PathString) { fPathList.Add(PathString); }
    void LoadPath(const std::string& PathString, int PathIndex)
    {
        fPathList.Put(PathIndex, PathString);
    }
    // "folder=index"; "" beyond the last line, EStringListError for a negative index.
    std::string getPathString(int iPathIdx) const;
    std::string PathData() const { return fPathList.Text(); }
    void SetPathData(const std::string& v) { fPathList.SetText(v); }
    int PathCount() const { return fPathList.Count(); }
    void SetPathCount(int v);
    const TLineList& PathList() const { return fPathList; }

    // Keys of the entries (i out of range: defaults).
    std::string getDrawingFileName(int i) const;
    int getPage(int i) const;
    int getPath(int i) const;
    std::string getDrawingAndPath(int i) const;
    std::string getDrawingFilePathName(int i) const;
    std::string getFullDrawingFileName(int i) const;
    std::string getDrawing_Page(int i) const;
    void setDrawingFileName(int i, const std::string& Value);
    void setPage(int i, int Value);
    void setPath(int i, int Value);
    int IndexOf(const std::string& FileName, int Page, int PathIdx) const;

    // Whole-file operations on the current drawing.
    void ReplaceDrawingFileInfo(const std::string& ANewName, int ANewPage,
                                TTarnViewerType AViewerType);
    void UpdateAfterSave(int ASizeX, int ASizeY, int AXRes, int AYRes, int AViewer, int AMultiplier,
                         int ARotation);
    // 0: the current drawing moves to the file; 1: its folder line is replaced; 2: the
    // folder becomes the only path of every drawing.
    void UpdateDrawingPaths(const std::string& sFileName, int iPage, int UpdateType);

    // Descriptions (field 31), comment lines and search paths.
    std::string getDescription(int iDwg) const;
    void setDescription(int iDwg, const std::string& Value);
    std::string getDrawingComments(int iIndex) const;
    void setDrawingComments(int iIndex, const std::string& Value);
    void setXRefSearchPaths(int ADrawingNo, const std::string& Value);
    // The drawing iIndex was turned: the points of its takeoff items and of its comments,
    // arrows and highlights move to the turn's map, so that they stay on what they mark, and
    // each item's extents are grown from its points on the turn's control. Nothing of other
    // drawings changes.
    void MapDrawingPoints(int iIndex, const TDrawingTurn& turn);
    // One path per line (each ended by a line break) when the text holds ";".
    std::string getXRefSearchPaths(int ADrawingNo) const;

    TDescriptionChangeEvent OnDescriptionChange;
    // After MapDrawingPoints moved a drawing's takeoff: the drawing and the turn, for a copy
    // of a cell kept elsewhere (a run's snapshot) to follow it.
    std::function<void(int, const TDrawingTurn&)> OnDrawingPointsMapped;

private:
    template <class T> void ChangeAndWrite(T& field, const T& v)
    {
        if (field == v)
            return;
        field = v;
        WriteDrawingEntry();
    }
    template <class T> void SetAndWrite(T& field, const T& v)
    {
        field = v;
        WriteDrawingEntry();
    }
    TTarnCellListOS* CellsOS(TTarnCustomCellList* cells) const;
    // Folder of path index idx; EStringListError when idx names no line.
    const std::string& Folder(int idx) const;
    // Adds a line owning a new cell list (none without newCellList) and moves the cursor to
    // it.
    void AddLine(std::string text, std::string comments, int cellListVersion);
    // First line of a text (its trailing line break removed) and the rest of its non-empty
    // lines, each ended by a line break.
    static void SplitEntryText(const std::string& text, std::string& entry, std::string& comments);
    void RewriteKey(int i, const std::string& fileName, int page, int pathIdx);
    void MergeOrAdd(const TDrawingKey& key, const std::string& text);

    TNewCellListFunc fNewCellList;
    std::string fFileName;
    double fDefaultMultiplier = -1.0;
    TLineList fPathList;
};

} // namespace tarn
