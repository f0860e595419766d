#pragma once
// The takeoff engine of the on-screen takeoff. It owns the project's drawing list
// (TTarnDrawingListOS), registers drawing files as drawing entries, forwards the view
// settings of the current drawing to its entry, answers queries about a cell (its drawing,
// file, page, kind and scale), copies the current cell's settings into the engine before a
// takeoff, switches the current cell, converts the points of old PDF takeoffs, keeps a list
// of selected cells, and writes and reads the drawing data text of one cell.
//
// A cell reference given to these operations may be a whole reference with a sheet name and
// "$" signs; they use its cell part. The drawing of a cell is the first drawing whose cell
// list holds a line for that cell part.

#include "model/AdvCustomDrawListVB.h"
#include "model/CellExtents.h"
#include "model/DrawingListOS.h"

#include <memory>

namespace tarn {

// Asks the owner whether a drawing is loaded.
using TOSTestLoadedEvent = std::function<void(bool& bLoaded, TObject* Sender)>;
// Drawing point to screen point through the owner's viewer.
using TGetScaledPointEvent =
    std::function<void(double X, double Y, bool fRotate, TPoint& P, TObject* Sender)>;
// One drawing coordinate to a screen coordinate.
using TGetScaleRealXYEvent = std::function<void(double XY, int& scaledXY, TObject* Sender)>;
// Prints the drawing image on the print canvas: the page size in printer pixels, printer
// pixels per page pixel, and the origin and view the handler fills.
using TPrintDrawingEvent = std::function<void(
    TCanvas* PrintCanvas, int lPageWidth, int lPageHeight, double nPixelX, double nPixelY,
    bool bRotate, double& OriginX, double& OriginY, TRect& View, TObject* Sender)>;

class TTarnAdvDrawListOS : public TTarnAdvCustomDrawListVB {
public:
    TTarnAdvDrawListOS();
    ~TTarnAdvDrawListOS() override;

    TTarnDrawingListOS& DrawingListOS() { return *fDrawingListOS; }
    const TTarnDrawingListOS& DrawingListOS() const { return *fDrawingListOS; }

    // --- Settings of the current drawing entry ------------------------------------------

    double Acrobat_Multiplier() const { return fDrawingListOS->Acrobat_Multiplier(); }
    void SetAcrobat_Multiplier(double value) { fDrawingListOS->SetAcrobat_Multiplier(value); }
    int DpiX() const { return fDrawingListOS->DpiX(); }
    void SetDpiX(int value) { fDrawingListOS->SetDpiX(value); }
    int DpiY() const { return fDrawingListOS->DpiY(); }
    void SetDpiY(int value) { fDrawingListOS->SetDpiY(value); }
    int SizeX() const { return fDrawingListOS->SizeX(); }
    void SetSizeX(int value) { fDrawingListOS->SetSizeX(value); }
    int SizeY() const { return fDrawingListOS->SizeY(); }
    void SetSizeY(int value) { fDrawingListOS->SetSizeY(value); }
    // Hundredths of a degree.
    int Rotation() const { return fDrawingListOS->Rotation(); }
    void SetRotation(int value) { fDrawingListOS->SetRotation(value); }
    // The nearest quarter turn of the drawing's rotation is an odd one (a deskew after the
    // turn keeps it).
    bool QuarterTurned() const override;
    TTarnViewerType ViewerType() const { return fDrawingListOS->ViewerType(); }
    void SetViewerType(TTarnViewerType value) { fDrawingListOS->SetViewerType(value); }
    int ViewerVersion() const { return fDrawingListOS->ViewerVersion(); }
    void SetViewerVersion(int value) { fDrawingListOS->SetViewerVersion(value); }
    bool WhiteBackground() const { return fDrawingListOS->WhiteBackground(); }
    void SetWhiteBackground(bool value) { fDrawingListOS->SetWhiteBackground(value); }
    bool ShowColors() const { return fDrawingListOS->ShowColors(); }
    void SetShowColors(bool value) { fDrawingListOS->SetShowColors(value); }
    bool ShowThickLines() const { return fDrawingListOS->ShowThickLines(); }
    void SetShowThickLines(bool value) { fDrawingListOS->SetShowThickLines(value); }
    const std::string& LayersVisible() const { return fDrawingListOS->LayersVisible(); }
    void SetLayersVisible(const std::string& value) { fDrawingListOS->SetLayersVisible(value); }
    int LayerCount() const { return fDrawingListOS->LayerCount(); }
    int LayoutIndex() const { return fDrawingListOS->LayoutIndex(); }
    void SetLayoutIndex(int value) { fDrawingListOS->SetLayoutIndex(value); }
    bool EnableHatches() const { return fDrawingListOS->EnableHatches(); }
    void SetEnableHatches(bool value) { fDrawingListOS->SetEnableHatches(value); }
    // Layers counted from 0.
    bool getLayerVisible(int Index) const { return fDrawingListOS->getLayerVisible(Index); }
    void setLayerVisible(int Index, bool Value) { fDrawingListOS->setLayerVisible(Index, Value); }
    // Per cent; -1 fits the drawing to the window. The setter also keeps the engine's zoom.
    double Zoom() const { return fDrawingListOS->Zoom(); }
    void SetZoom(double value);
    TPoint ZoomOrigin() const { return fDrawingListOS->ZoomOrigin(); }
    void SetZoomOrigin(const TPoint& value) { fDrawingListOS->SetZoomOrigin(value); }
    // Origin of the drawing on the paint box; the setter rounds it into the entry's origin.
    double OrgX() const { return lOrgX; }
    void SetOrgX(double value);
    double OrgY() const { return lOrgY; }
    void SetOrgY(double value);
    // The current drawing; -1 for none. Selecting a drawing with a folder and a file name
    // makes it the current drawing file.
    int DrawingIndex() const { return fDrawingListOS->DrawingNo(); }
    void SetDrawingIndex(int value);
    int Page() const { return fDrawingListOS->Page(); }
    // The current drawing's file name without folder.
    std::string FileName() const;
    const std::string& FullDrawingFileName() const { return fDrawingFileName; }
    std::string DrawingScale() const { return fDrawingListOS->Scale(); }
    int PathCount() const { return fDrawingListOS->PathCount(); }
    std::string PathData() const { return fDrawingListOS->PathData(); }
    // Last point of the current cell as stored; (-1, -1) without one.
    TTarnRealPoint LastPoint() const override;

    int Rounding() const override { return fDrawingListOS->Rounding(); }
    void SetRounding(int value) override { fDrawingListOS->SetRounding(value); }
    bool RoundUp() const override { return fDrawingListOS->RoundUp(); }
    void SetRoundUp(bool value) override { fDrawingListOS->SetRoundUp(value); }

    // --- Display state ------------------------------------------------------------------

    // Drawing scale of the display as the owner sets it; 1 after creation and Empty.
    double DrawScale() const { return fDisplayDrawScale; }
    void SetDrawScale(double value) { fDisplayDrawScale = value; }
    TLinkedControl* PaintBox() const { return LinkedControl(); }
    void SetPaintBox(TLinkedControl* control) { SetLinkedControl(control); }
    // The paint box as the extents of a cell's points are grown on it; 0 × 0 without one.
    TExtentControl ExtentControl() const;
    bool IsCAD() const { return fIsCAD; }
    void SetIsCAD(bool value) { fIsCAD = value; }
    bool PDFMode = false;
    // Length unit of the vector preview.
    double PrintUnitLength = 0;
    // Box drawn beside the cross-hair while annotating, relative to it.
    TRect AnnotateCursor;
    bool DrawAnnotateCursor = false;
    // Cell parts of the selected cells, drawn beside the current one with SelectedCells.
    std::vector<std::string> CellSelection;
    bool SelectedCells = false;
    // Set and read by the owning window only.
    bool UsingBlank_or_NameChanged = false;

    // --- Events -------------------------------------------------------------------------

    TNotifyEvent OnChangeDrawingFile;
    TNotifyEvent OnClearBitMap;
    TGetScaledPointEvent OnGetScaledPoint;
    TGetScaleRealXYEvent OnGetScaledX;
    TGetScaleRealXYEvent OnGetScaledY;
    TPrintDrawingEvent OnPrintDrawing;
    TOSTestLoadedEvent OnTestDrawingLoaded;
    // The application's message box, for the one message the engine shows itself ("Missing
    // Information"). Without a handler nothing is shown.
    TTarnMessageDialogEvent OnMessageBox;
    const TDescriptionChangeEvent& OnDescriptionChange() const
    {
        return fDrawingListOS->OnDescriptionChange;
    }
    // Handed to the drawing list.
    void SetOnDescriptionChange(TDescriptionChangeEvent value);

    // --- Drawing files ------------------------------------------------------------------

    // Makes the entry of a file and page current (looking under every occurrence of its
    // folder in the path table), or adds one unless ANoAdd.
    void setFileInfo(const std::string& AFileName, int APage, bool ANoAdd);
    // Registers a file with its resolution and size; the engine measures at that resolution.
    void setDrawingFileInfo(const std::string& sName, int newPage, int iDpiX, int iDpiY, int iSizeX,
                            int iSizeY);
    // Points the entry of the old file at the new one, keeping its settings and cells.
    void ReplaceDrawingFileInfo(const std::string& AOldName, const std::string& ANewName,
                                int AOldPage, int ANewPage, TTarnViewerType AViewerType);
    void UpdateDrawingPaths(const std::string& sFileName, int iPage, int UpdateType);
    std::string getDrawing_Page(int iDwg) const { return fDrawingListOS->getDrawing_Page(iDwg); }

    // --- Queries about a cell -----------------------------------------------------------

    // The file (folder and name), page and rotation of the drawing the cell records; the
    // current drawing file, 0 and 0 when no drawing holds it.
    void getFileInfo(const std::string& SRC, std::string& PrintFileName, int& Page, int& Rotation);
    // Folder and name of the cell's drawing, or of the current drawing.
    std::string getFullDrawingName(const std::string& newSRC);
    std::string ExtFileName(const std::string& newSRC) { return getFullDrawingName(newSRC); }
    // Name without folder, ", Page " and the page of the cell's drawing or the current one.
    std::string ExtDrawingName(const std::string& newSRC) override;
    std::string ExtDescription(const std::string& newSRC);
    // No drawing holds a takeoff item for the cell.
    bool IsNewCell(const std::string& SRC);
    // Kind ("Count", "Cont. Ln.", "Sec. Ln.", "Area", "None"), scale, colour and drawing of a
    // cell. Leaves the drawing list without a current drawing.
    void get_CellInfo(const std::string& SRC, std::string& Scale, std::string& DwgFileName,
                      std::string& CellType, TColor& LineColor, bool& NewCell, int& Drawing_Index);
    void get_ScaleInfo(const std::string& SRC, std::string& Scale, int& Units, double& Factor,
                       bool& NewCell);

    // --- Current cell -------------------------------------------------------------------

    void ChangeSRC(const std::string& newSRC) override;
    // SRC "**" on the current drawing: its own no-cell entry becomes the current cell, added
    // when it has none. Every drawing may hold one, and ChangeSRC("**") goes to the first
    // drawing that does. Nothing without a current drawing with a cell list.
    void SelectDrawingNoCellEntry();
    void AddSelectedCell(const std::string& ARowCol) { CellSelection.push_back(ARowCol); }
    void ClearCellLists() override;
    // Copies the current cell's settings into the engine: scale, rounding, style, origin,
    // resolution and the adjusted factors.
    void ApplySettings() override;
    int ChangeStyle(int iNewStyle) override;
    // Rescales the points of cells taken off in the Acrobat viewer by the drawing's
    // multiplier, once per cell.
    void ConvertPDF();
    void DeletePoint(double X, double Y) override;
    // A TTarnCellListOS, the cell list of every drawing of the on-screen takeoff.
    std::unique_ptr<TTarnCustomCellList> newCellList() override;
    // Empties the drawing list (drawings, path table, search paths) and resets the current
    // cell.
    void Empty() override;
    // The other cells of AllCells or SelectedCells (each in its own look, TakeStyleSetLook),
    // then the current cell on top of them in its look.
    void Draw() override;

    // --- Drawing on the paint box -------------------------------------------------------
    // Only the owner's viewer knows the zoom, pan and rotation of the page: drawing points
    // become paint-box points through its events.

    // OnGetScaledPoint with the print rotation; (0, 0) without a handler.
    TPoint DrawingToControl(double x, double y) override;
    // OnGetScaledX and OnGetScaledY; without a handler the value rounded.
    int DrawingToControlX(double x) override;
    int DrawingToControlY(double y) override;
    // The copy outline and the annotation box at the cross-hair, drawn inverting.
    void DrawCursor() override;
    // Raises OnClearBitMap; the cursor is not shown afterwards.
    void ClearCanvas() override;
    // Highlights of a selected object in paint-box pixels: SelectionColor, 3 pixels wide,
    // NOT-XOR, so that drawing the same highlight again removes it; pen and brush come back.
    void DrawSelectedLine(TPoint P0, TPoint P1);
    // The arc through the three points; two lines when they lie on a line.
    void DrawSelectedArc(TPoint P0, TPoint P1, TPoint P2);
    // Bézier pieces as PolyBezier takes them.
    void DrawSelectedCurve(std::span<const TPoint> Points);
    // A selected point has no highlight of its own.
    void DrawSelectedPoint(TPoint P0);
    // Vector preview of every cell of the current drawing on the drawing canvas, at the
    // print rotation bRotate, with pens and markers sized for PrintUnitLength, and each
    // cell's sub-totals written where they lie. With UseStyles every cell first takes the
    // look of its style (rewriting its line). The current cell stays current.
    void NewPreview(bool bRotate);

    // --- Drawing data text --------------------------------------------------------------

    // --- Printing -----------------------------------------------------------------------

    // (X, Y) becomes (Y, print page height - X) when bRotate.
    void RotatePoint(int& X, int& Y, bool bRotate) override;
    // As the engine's, per centimetre for metric drawings unless PDFMode.
    void getPrintScale(int iPPIX, int iPPIY, double nScale) override;
    // The legend when a style set is assigned and PrintStyleLegend is set; a full page when
    // neither the drawing nor the takeoff is printed.
    void doPrintStyles(TCanvas& theCanvas, const TRect& theRect) override;

    std::string compressDrawing() override;
    // The drawing data of the cursor's cell of `cells`, its opening line giving `factor`.
    static std::string CompressCell(TTarnCustomCellList& cells, double factor);
    // The opening line of a cell's drawing data, ending with a line break:
    // "1,=1,1/8\",96,4,OS".
    static std::string DrawingDataHeader(int units, const std::string& scale, double factor);
    void ParseDrawing(const std::vector<std::string>& theList,
                      const std::string& AppendCell) override;

protected:
    // Growing by a tenth of the coordinate's size, also for negative (CAD) coordinates.
    void GrowExtentsX(int x) override;
    void GrowExtentsY(int y) override;
    // The cell's look (another cell's drawn by Draw taking its style's look) with the line
    // width raised to width x zoom / 100 when the engine's zoom is above 0.
    TCellDrawStyle CellDrawStyle() const override;
    // The inherited drawing, then the canvas tools reset (ResetCanvasTools).
    CircleEq DrawCircle3(TPoint p1, TPoint p2, TPoint p3, TColor color, TPenStyle style, int width,
                         TCanvas& canvas, int& centreX, int& centreY, int& radius, bool fill,
                         bool negative, int fillStyle, bool bCircleDrawn = false) override;
    void PaintPolygon(std::span<const TPoint> points, TColor color, bool negative, bool fill,
                      TPenStyle lineStyle, int fillStyle, int width, int count,
                      TCanvas& canvas) override;
    void CircleDrawn(int, int, int) override {}
    // ((line width / 2 + 0.5) x PrintUnitLength / 8) at the screen's resolution, in pixels of
    // the page (PointUnitLength per inch): as large on the sheet as in the preview. At least 1.
    int PrintMarkerSize() const override;
    // The preview's pen width (line width x PrintUnitLength / screen pixels per inch, at least
    // 1) in pixels of the page; never below the line width nor above the marker's size.
    int PrintMarkerPenWidth() const override;
    // As the preview raises its canvas font for a marker: (line width / 2 + 0.5) x 2 points,
    // rounded.
    int PrintMarkerFontRaise() const override;
    // The preview draws at the screen's resolution, the page has PointUnitLength pixels per
    // inch: page / screen resolution.
    double PrintPixelScale() const override;
    // The preview's page has PrintUnitLength pixels per inch: that / screen resolution.
    double PreviewPixelScale() const;
    // The preview writes sub-totals in the print font at the screen's resolution on a page of
    // PrintUnitLength pixels per inch: on paper they keep the print font's size unless that
    // would be larger on the sheet than in the preview.
    double PrintLabelScale() const override;

private:
    // The entry of a file and page, under any occurrence of its folder; -1 when none.
    int FindDrawingEntry(const std::string& fileName, int page) const;
    // Pixels per axis unit from dots per inch: per centimetre on a metric axis.
    void SetResolutionFromDpi(int dpiX, int dpiY);
    TTarnCellListOS* CurrentCellsOS() const;
    // One axis of the current cell's extents grown to take the whole coordinate a.
    void GrowCellExtent(double a, bool isX);
    // Reading one cell of a drawing data text; false when reading stops.
    bool ReadCell(const std::vector<std::string>& lines, size_t& next,
                  const std::string& AppendCell);
    void ShowMissingDrawing(const std::string& AppendCell);
    void HighlightPolyline(std::span<const TPoint> points);
    // Runs `draw` on the drawing canvas with the highlight pen (selection colour, 3 wide,
    // inverting), restoring the canvas's pen and brush afterwards.
    void DrawHighlight(const std::function<void(TCanvas&)>& draw);
    // The look of a cell in the vector preview.
    TCellDrawStyle PreviewStyle() const;
    // The sub-totals of the current cell's kind, each written by WriteSubTotal.
    void DrawSubTotals();
    void WriteSubTotal();

    std::unique_ptr<TTarnDrawingListOS> fDrawingListOS;
    std::string fDrawingFileName;
    int fPage = 0;
    int fPath = 0;
    bool fDefaultCellMessage = false;
    double fDisplayDrawScale = 1;
    // Draw is drawing a cell other than the current one.
    bool fDrawingOtherCell = false;
};

} // namespace tarn
