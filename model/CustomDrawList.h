#pragma once
// The takeoff engine of the current drawing: it appends and edits the points of the current
// cell of the current drawing, measures the cell (counts, lengths, areas with the cell's
// units, scale and rounding), formats result numbers and splits cell references. It never
// shows a dialog: messages go out through OnMessageEvent and changes through notify events.
//
// Coordinates: point lines hold drawing coordinates (page pixels of raster and PDF pages,
// file units of CAD drawings). XRes and YRes are pixels per axis unit (inch, or centimetre
// when the axis unit is 2); the measuring operations turn page pixels into drawing inches
// (units 1 and 3) or centimetres (units 2) and multiply by AdjFactor / AdjFactorY, the real
// length per drawing unit (feet or metres), which the owner sets.
//
// The class is abstract: the descendants create the drawing list, hand it over with
// SetDrawingList and fill the operations declared abstract here.

#include "Components/oem/FormatSettings.h"
#include "model/Annotation.h"
#include "model/CustomDrawingList.h"
#include "model/DrawAction.h"
#include "model/EditPointList.h"
#include "model/GKernel.h"
#include "model/LinkedControl.h"
#include "model/PointList.h"
#include "model/TarnBaseConst.h"
#include "platform/core/Color.h"
#include "platform/core/Geometry.h"
#include "platform/core/MsgDlg.h"
#include "platform/core/Object.h"
#include "platform/core/PenStyle.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tarn {

class TCanvas;
class TPageBitmap;
class TQRImage;

// The text of a custom point marker for a style index.
using TOnGetPointText =
    std::function<void(int StyleIndex, std::string& sPointText, TObject* Sender)>;
// Margins of a printed page in inches.
using TGetPrinterMarginsEvent =
    std::function<void(double& MarginLeft, double& MarginRight, double& MarginTop,
                       double& MarginBottom, TObject* Sender)>;
using TPrintMarkupEvent =
    std::function<void(TCanvas* PrintCanvas, double Zoom, bool Rotate, TObject* Sender)>;
// Handles the application's pending window messages (the owner's event loop).
using TProcessMessagesEvent = std::function<void()>;

// The real length (feet, or metres with units 2) per drawing inch or centimetre of a scale
// factor (real inches or centimetres per drawing inch or centimetre).
double AdjustedScaleFactor(double factor, int units);

class TTarnCustomDrawList : public TObject {
public:
    TTarnCustomDrawList();
    ~TTarnCustomDrawList() override;
    TTarnCustomDrawList(const TTarnCustomDrawList&) = delete;
    TTarnCustomDrawList& operator=(const TTarnCustomDrawList&) = delete;

    // --- Model links ---------------------------------------------------------------------

    TTarnCustomDrawingList* DrawingList() const { return fDrawingList; }
    // Point list of the current cell of the current drawing; nullptr without a drawing list,
    // a cell list or a current cell.
    TTarnPointList* CurrentList() const;
    // The current cell list; nullptr without a drawing list or a current drawing.
    TTarnCustomCellList* CurrentCells() const;
    // The markup of the current drawing, owned by the engine.
    TAnnotation& Annotation() { return fAnnotation; }
    // The window's variable that holds the object being edited (not owned).
    void SetEditPointList(TTarnEditPointList* const* list) { fEditPointList = list; }
    TTarnEditPointList* EditPointList() const { return fEditPointList ? *fEditPointList : nullptr; }
    TLinkedControl* LinkedControl() const { return fLinkedControl; }
    // Stores the control (not owned) and asks for a full redraw.
    void SetLinkedControl(TLinkedControl* control);
    TCanvas* DrawCanvas() const { return fDrawCanvas; }
    virtual void SetDrawCanvas(TCanvas* canvas);

    // --- Current cell and project --------------------------------------------------------

    // The spreadsheet reference of the current cell ("Sheet1!$B$12"); "**" stands for no cell.
    const std::string& SRC() const { return fSRC; }
    // Setting the current reference again does nothing, except for "**".
    void SetSRC(const std::string& value);
    // Cell part of the current reference ("B12").
    const TCellRef& CellRef() const { return fCellRef; }

    std::string Job;
    std::string Location;
    std::string Measurement;
    std::string AppProgram;
    // Version of the drawing data text last read; above 0 a new cell inherits the scale.
    int Version = 0;
    int CreationVersion = 0;
    const std::string& SheetDescription() const { return fSheetDescription; }
    void SetSheetDescription(const std::string& value);

    // --- Scale and units -----------------------------------------------------------------
    // Read-through: the current drawing's value when the engine has a drawing list and the
    // value is set there (non-empty, non-zero, units 1 to 3), else the engine's own. Setters
    // act when the value differs from the engine's own: drawing list, own field, setEdit.

    virtual int Units() const;
    virtual void SetUnits(int value);
    virtual std::string Scale() const;
    virtual void SetScale(const std::string& value);
    virtual double Factor() const;
    virtual void SetFactor(double value);
    std::string YScale() const;
    void SetYScale(const std::string& value);
    double FactorY() const;
    void SetFactorY(double value);
    // Radians between the drawing's X axis and the first measuring axis.
    double ScaleSkew() const;
    void SetScaleSkew(double value);
    bool DualScale() const;
    // Writes the field and the list, without a comparison and without setEdit.
    void SetDualScale(bool value);
    // Real length (feet or metres) per drawing unit along X and Y.
    double AdjFactor() const { return fAdjFactor; }
    // Also sets AdjFactorY unless DualScale.
    void SetAdjFactor(double value);
    double AdjFactorY() const { return fAdjFactorY; }
    // Acts only with DualScale.
    void SetAdjFactorY(double value);
    // Sets both factors as given, dual or not: puts back what TakeCellScale replaced.
    void SetAdjFactors(double x, double y);
    // The factors of the current cell's own stored scales (its vertical one only when the
    // cell is dual), so that a walk over a drawing's cells measures each cell as it was
    // stored, whichever cell the engine took its settings from. Nothing without a current
    // cell.
    void TakeCellScale();
    // tan(ScaleSkew) and tan(ScaleSkew + pi/2), following the engine's own skew.
    double SlopeX() const { return fSlopeX; }
    double SlopeY() const { return fSlopeY; }
    // Pixels per axis unit.
    double XRes() const { return fXRes; }
    void SetXRes(double value) { fXRes = value; }
    double YRes() const { return fYRes; }
    void SetYRes(double value) { fYRes = value; }
    // The axes; only axUnits is read here (1 inch, 2 centimetre). They point at the engine's
    // own records until the owner points them elsewhere (not owned).
    TAXIS* XAxis() const { return fXAxis; }
    void SetXAxis(TAXIS* axis) { fXAxis = axis ? axis : &fAxisX; }
    TAXIS* YAxis() const { return fYAxis; }
    void SetYAxis(TAXIS* axis) { fYAxis = axis ? axis : &fAxisY; }
    // The current cell's rounding code; 0 without a cell list.
    virtual int Rounding() const;
    virtual void SetRounding(int value);
    virtual bool RoundUp() const = 0;
    virtual void SetRoundUp(bool value) = 0;

    // --- Style of the current cell -------------------------------------------------------

    virtual TColor LineColor() const;
    virtual void SetLineColor(TColor value);
    virtual TVeskPointStyle PointStyle() const;
    virtual void SetPointStyle(TVeskPointStyle value);
    virtual TPenStyle LineStyle() const;
    virtual void SetLineStyle(TPenStyle value);
    virtual int LineWidth() const;
    virtual void SetLineWidth(int value);
    virtual int FillStyle() const;
    virtual void SetFillStyle(int value);
    TColor SelectionColor = clAqua;
    // Draw each counted point's number beside its marker.
    bool NumberPoints = false;

    // --- Results -------------------------------------------------------------------------

    // Recounted on every read: the lines of the current list that are not comment, font or
    // highlight lines.
    double digCount() const;
    std::string digCountString() const;
    // The count and its text as the last calculation wrote them.
    double LastCount() const { return fCount; }
    const std::string& LastCountString() const { return fCountString; }
    void SetdigCount(double value) { fCount = value; }
    void SetdigCountString(const std::string& value) { fCountString = value; }
    double digLength() const { return fLength; }
    void SetdigLength(double value) { fLength = value; }
    const std::string& digLengthString() const { return fLengthString; }
    double digArea() const { return fArea; }
    void SetdigArea(double value) { fArea = value; }
    const std::string& digAreaString() const { return fAreaString; }
    double digSubTotal() const { return fSubTotal; }
    const std::string& digSubTotalString() const { return fSubTotalString; }
    const std::string& digSegmentString() const { return fSegmentString; }
    // Where the last sub-quantity lies, in page pixels.
    const TTarnRealPoint& digAveCoord() const { return fAveCoord; }

    // --- Number format -------------------------------------------------------------------

    int NumDecimals = 2;
    // Separator mode: 0 the user's locale, 1 "." and ",", 2 "," and ".".
    int DecimalSeparator() const { return fDecimalSeparator; }
    void SetDecimalSeparator(int value);
    const TFormatSettings& LocaleSettings() const { return fLocaleSettings; }
    // Splits "Sheet1!$B$12" into the sheet (everything before the last "!", quotes kept) and
    // the cell without "$".
    static void ParseCellRef(const std::string& sCellRef, std::string& sSheet,
                             std::string& sRowCol);
    // The cell part of a reference, as ParseCellRef gives it.
    static std::string CellPartOf(const std::string& sCellRef);

    // --- Interaction state ---------------------------------------------------------------

    // Kind of the current cell; taNone without a cell list.
    TTabletAction TabletAction() const;
    void SetTabletAction(TTabletAction value);
    TDrawAction LastDrawAction() const { return fLastDrawAction; }
    void SetLastDrawAction(TDrawAction value) { fLastDrawAction = value; }
    // The selected point line, -1 for none.
    int SelectedPoint() const { return fSelectedPoint; }
    void SetSelectedPoint(int value) { fSelectedPoint = value; }
    bool PointSelected() const { return fSelectedPoint != -1; }
    int SelectedPolyStart() const { return fSelectedPolyStart; }
    int SelectedPolyEnd() const { return fSelectedPolyEnd; }
    bool ShowPoints() const { return fShowPoints; }
    // On a change: ShowPointAction taNone, Draw, OnStatusChange.
    void SetShowPoints(bool value);
    TTabletAction ShowPointAction = taNone;
    bool EditObject() const { return fEditObject; }
    void SetEditObject(bool value);
    bool CopyObject() const { return fCopyObject; }
    // False frees the copy outline.
    void SetCopyObject(bool value);
    const TCopyCursor& CopyCursor() const { return fCopyCursor; }
    // Points are taken as deductions.
    bool Negative = false;
    // Hit radius of point tests, in point-list coordinates.
    double SelectRad() const { return fSelectRad; }
    void SetSelectRad(double value) { fSelectRad = value; }
    // First point of the shape being drawn, in drawing coordinates.
    const TTarnRealPoint& StartPoint() const { return fStartPoint; }
    bool Redraw() const { return fRedraw; }
    void SetRedraw(bool value) { fRedraw = value; }
    bool ListCleared = false;
    // Runs inside AddPoint between storing and drawing a point.
    TProcessMessagesEvent OnProcessMessages;

    // --- Printing settings ---------------------------------------------------------------

    std::vector<std::string> PrintCells;
    bool PrintBorders = false;
    // Sub-quantities are reported through OnSubCalculation only when set.
    bool PrintMeasure = false;
    bool PrintStyleLegend = false;
    bool PrintToPDF = false;
    bool PrintLandscape = false;
    bool PrintMetaFiles = false;
    bool PrintDrawing = false;
    bool PrintTakeoff = true;
    bool PrintMarkup = false;
    bool PrintStyle_2nd = false;
    bool CompressPDF = false;
    // 0 upper left, 1 lower left, 2 upper right, 3 lower right.
    int StyleLegendLocation = 0;
    std::string ReportTitle1;
    std::string ReportTitle2;
    std::string ReportTitle3;
    int PointUnitLength = 0;

    // --- Printed takeoff sheets ----------------------------------------------------------
    // A sheet is composed on a page bitmap in printer pixels of the report (Y downwards):
    // the drawing image and border, the markup, the takeoff and the style legend above a
    // title strip one inch high. Drawing points map to printer pixels by PrintPoint.

    // Prints the sheet on printer PrinterIndex (-1 the default), or exports it to the PDF
    // file sFileName with bExport: one job for the first page and, with PrintStyle_2nd and
    // PrintStyleLegend, a second job with the legend alone. The drawing origin (OriginX,
    // OriginY) prints at the top left; nScale is the print scale (named sScale). An exported
    // legend page follows the first page in the same file. Report and printer errors
    // propagate.
    void NewPrint(bool bRotate, int OriginX, int OriginY, const std::string& sScale, double nScale,
                  bool bExport, const std::string& sFileName, int PrinterIndex);
    // Composes one page on theCanvas, theRect being the whole page (0, 0, width, height) and
    // iPPIX, iPPIY its pixels per inch.
    virtual void ComposePrintPage(TCanvas& theCanvas, const TRect& theRect, bool bRotate, int iPPIX,
                                  int iPPIY, int OriginX, int OriginY, const std::string& sScale,
                                  double nScale);
    // Printer pixels per drawing pixel at the print scale nScale: Factor x PPI / (nScale x
    // resolution).
    virtual void getPrintScale(int iPPIX, int iPPIY, double nScale);
    // Drawing point (x, y) to a printer point: offset + trunc(coordinate x scale), then
    // RotatePoint.
    virtual void PrintPoint(int& X, int& Y, double x, double y, int lPageHeight, int iOffsetX,
                            int iOffsetY, double nScaleX, double nScaleY, bool bRotate);
    // PrintPoint of point line i of the current cell.
    virtual void PrintLinePoint(int& X, int& Y, int i, int lPageHeight, int iOffsetX, int iOffsetY,
                                double nScaleX, double nScaleY, bool bRotate);
    // The annotation's point mapping while a page is printed.
    TPoint AnnotationPrintPoint(double x, double y);
    // Page size in printer pixels, printer pixels per drawing pixel and the drawing origin of
    // the page being composed.
    int PrintPageWidth() const { return fPageWidth; }
    int PrintPageHeight() const { return fPageHeight; }
    double PrintPixelX() const { return fPixelX; }
    double PrintPixelY() const { return fPixelY; }
    const TRect& PrintView() const { return fView; }
    // Colours of the printer of the page being composed: 2 for a grey or monochrome printer
    // (cells print black), -1 without a limit. Set from the report's printer.
    int PrintNumColors = -1;
    // Posts a close request to the owner's window, handled after the current message.
    TNotifyEvent OnPostCloseRequest;
    // The page bitmap's canvas while a page is composed; nullptr otherwise.
    TCanvas* PrintCanvas() const { return fPrintCanvas; }
    // The report's page event: composes the page on a 24-bit bitmap of the image's size
    // (width and height exchanged in landscape, then turned) and leaves it as the picture.
    void PrintQRepPage(TQRImage& QRImage, int PPI, TObject* Sender);

    // --- Events --------------------------------------------------------------------------

    // Without a handler messages are not shown and the operation goes on.
    TTarnMessageDialogEvent OnMessageEvent;
    TGetPrinterMarginsEvent OnGetPrinterMargins;
    TPrintMarkupEvent OnPrintMarkup;
    TOnGetPointText OnGetPointText;
    TNotifyEvent OnSubCalculation;
    TNotifyEvent OnChangeCell;
    TNotifyEvent OnGetStyle;
    TNotifyEvent OnChangeLastPoint;
    TNotifyEvent OnStatusChange;
    TNotifyEvent OnSetEdit;
    // The answer of the last message.
    int MessageResult() const { return fMessageResult; }

    // --- Lifecycle -----------------------------------------------------------------------

    // Empties the engine (Empty, virtual: the on-screen engines drop every drawing and the
    // path table), then reads a drawing data text into the drawing list.
    void Load(const std::string& buffer);
    // Load of a text that arrives as UTF-16 (the host's strings).
    void LoadW(const std::u16string& buffer);
    // Resets the current cell: drawing scale 1, no reference, CreationVersion 0.
    virtual void Empty();
    // As Empty, and clears Job, Location and Measurement; CreationVersion stays.
    void Clear();
    // Empties every drawing's cell list and sets TabletAction to taNone.
    virtual void ClearCellLists();
    // Makes the cell of a reference current.
    virtual void ChangeSRC(const std::string& newSRC);
    // Raises OnSetEdit.
    void setEdit();

    // The cell list of a new drawing; the drawing list that asks for it owns it.
    virtual std::unique_ptr<TTarnCustomCellList> newCellList() = 0;
    virtual void Draw() = 0;
    virtual void ParseDrawing(const std::vector<std::string>& theList,
                              const std::string& AppendCell) = 0;
    virtual void ApplySettings() = 0;
    virtual void ChangeDrawingIndex(int iNewIndex) = 0;
    // 1 done, 3 not possible.
    virtual int ChangeStyle(int iNewStyle) = 0;
    virtual std::string ExtDrawingName(const std::string& newSRC) = 0;

    // --- Point capture and editing -------------------------------------------------------

    // Appends a point line to the current cell and draws it. Throws eCellRefException
    // "Sheet List entry does not exist" without a current cell.
    void AddPoint(double X, double Y, TDrawAction theAction);
    void DeleteLast();
    virtual void DeletePoint(double X, double Y);
    void DeleteSelectedPoint();
    void DeleteAll();
    void DeleteAnnotation(int StartPoint);
    // Line iLine without its action and coordinates; bReturn: another text line follows.
    std::string GetAnnotateLine(int iLine, bool& bReturn) const;
    virtual void TestPoint(double X, double Y);
    virtual void TestEditPoint(double X, double Y);
    TDrawAction SelectedPointType() const;
    TTarnRealPoint SelectedPointXY() const;
    void ChangeSelectedPointXY(const TTarnRealPoint& value);
    // The point list's count of points of the primitive being drawn.
    int PointCount() const;
    // Coordinates of the last point line; (0, 0) here without one.
    virtual TTarnRealPoint LastPoint() const;
    void InitCopyCursor();
    // A screen point of the copy outline; invalid indexes are ignored.
    void AddCopyPoint(int AIndex, const TPoint& APoint);
    void FinalizeCopyCursor();

    // --- Quantity calculation ------------------------------------------------------------

    // Always 1.
    int CalcCount();
    int CalcSecLength();
    int CalcContLength();
    int CalcArea(bool ShowErrors);
    double LineLength(int iIndex, bool bNegative);
    double PointSegmentLength(int iIndex, bool bNegative);
    double DualDistance(const RXYCoord& P1, const RXYCoord& P2) const;
    // The drawing lies turned by an odd number of quarter turns: its own horizontal axis
    // runs down the page, so the dual scales change places.
    virtual bool QuarterTurned() const { return false; }
    virtual double RoundLength(double x) const;
    // Action of line iLine of the current list; daNone when it is not a number.
    TDrawAction GetAction(int iLine) const;
    // Page pixels to drawing units (inches, or centimetres for units 2); a zero resolution
    // raises eTarnCalcEngineException.
    RXYCoord PointRXY(const TTarnRealPoint& thePoint) const;
    RXYCoord LongPointRXY(const TPoint& thePoint) const;
    RXYCoord MakeRXY(const std::string& sLine) const;
    void unRXY(double rX, double rY, double& dX, double& dY) const;
    // Circle through P1, P2, P3 (radius -1 when they define none, also when the arc's point
    // count would not be finite), the angles of P1 and P3 and the signed sweep, and how many
    // points approximate the arc (at least 3).
    CircleEq ArcSetupCountPoint(int& iCount, double& Angle_P1, double& Angle_P3,
                                double& Angle_Delta, const RXYCoord& P1, const RXYCoord& P2,
                                const RXYCoord& P3) const;
    // As ArcSetupCountPoint, Angle_Delta being the step between successive arc points.
    // The count serves the stored quantities; drawing counts with ArcScreenPointCount.
    CircleEq ArcSetupPoint(int& iCount, double& Angle_P1, double& Angle_Delta, const RXYCoord& P1,
                           const RXYCoord& P2, const RXYCoord& P3) const;
    // Points, ends included, that draw an arc of `sweep` radians whose radius on the screen is
    // `screenRadius` pixels with every chord within half a pixel of it: 3 to 4096, whatever
    // the arc's size in drawing units (an arc through a stray far point would otherwise take
    // a million points to draw).
    static int ArcScreenPointCount(double sweep, double screenRadius);
    // The points strictly between the ends of the arc from start through middle to end, all
    // in pixels of one device (a control, a printed page): as many as its radius there needs,
    // none when its circle lies wholly outside `visible` grown by `margin`. No value when the
    // points define no circle.
    std::optional<std::vector<TPoint>> ArcDevicePoints(TPoint start, TPoint middle, TPoint end,
                                                       const TRect& visible, int margin) const;
    // Appends the arc from start through middle to end (end always, as a straight edge
    // when the points define no circle).
    void AddArcPoints(std::vector<RXYCoord>& points, const RXYCoord& start, const RXYCoord& middle,
                      const RXYCoord& end) const;

    // --- Takeoff drawing -----------------------------------------------------------------
    // The current cell's takeoff is painted on DrawCanvas in pixels of the linked control.
    // Drawing coordinates (page pixels, CAD units) map with the engine's origin and drawing
    // scale, relative to the cell's minimum X and Y; the owner's screen mapping replaces this
    // in the on-screen engine.

    virtual TPoint DrawingToControl(double x, double y);
    virtual int DrawingToControlX(double x);
    virtual int DrawingToControlY(double y);
    // The annotation's point mapping: DrawingToControl of the point.
    TPoint AnnotationScreenPoint(double x, double y) { return DrawingToControl(x, y); }
    // Brings the current cell's extents up to date and widens the running box by them
    // (maxima by the cell's maximum + 1); nothing when the cell's current point line is
    // daNone or there is no point list.
    virtual void GetCellExtents(double& minX, double& maxX, double& minY, double& maxY);
    // Draws all print cells at one scale: the box of their extents fits into 95 % of the
    // control and every cell shares the box's origin. Makes each print cell current.
    virtual void Preview();
    // Moves the cross-hair to a drawing point, removing it from its old place first; -1 in
    // either coordinate removes it.
    void SetCursor(double X, double Y);
    // Marks the cross-hair as not shown, without drawing.
    void ResetCursor();
    // The cross-hair, the point box or the copy outline, drawn inverting (drawing it again
    // removes it); nothing while the cursor is not shown.
    virtual void DrawCursor();
    // Fills the control white; the cursor is not shown afterwards.
    virtual void ClearCanvas();
    // Pen of the colour, width and style in NOT-XOR mode, or in copy mode.
    virtual void SetCanvasPen(TCanvas& canvas, bool notXor, TColor color, int width,
                              TPenStyle style);
    // Pen solid, black, width 1, copy mode; brush clear and black.
    static void ResetCanvasTools(TCanvas& canvas);
    // The control point where the cross-hair is shown; -1, -1 when it is not.
    TPoint CursorPos() const { return {fCursorX, fCursorY}; }
    // The screen's pixels per inch; sizes the selection marks. The owner sets it.
    int ScreenPixelsPerInch = 96;

protected:
    // Comment, highlight and font lines: no takeoff points.
    static bool IsMarkupLine(TDrawAction a);
    // Descendants create the drawing list and hand it over (not owned here).
    void SetDrawingList(TTarnCustomDrawingList* list) { fDrawingList = list; }
    // Stores the current reference and its cell part, without any other effect.
    void SetCurrentReference(const std::string& src);
    // The message convention: warning, OK only, help 0, default Retry; the answer goes to
    // MessageResult.
    void ShowMessage(const std::string& caption, const std::string& text);
    // Result texts in the engine's separator mode.
    std::string FormatResult(double value) const;

    // Extents of the current cell for a new point (rounded page pixels); may set Redraw.
    virtual void GrowExtentsX(int x);
    virtual void GrowExtentsY(int y);
    // One axis of the current cell's extents (across when isX) handed to `grow` with the
    // linked control's size along it; when `grow` answers that it changed them, the cell takes
    // them and Redraw is set.
    void GrowCellAxis(bool isX, const std::function<bool(double& min, double& max, int size)>& grow);

    // Draw hooks: point capture and editing call these where the takeoff on screen changes.
    // The engine's own state (start point, point count of the primitive) is kept by the
    // callers; the hooks only paint and move the screen points of the primitive being drawn.
    // Points are in drawing coordinates.

    // The current cell's whole takeoff, then its comments, arrows and highlights.
    virtual void DrawPointList();
    // The object being edited, as one outline with the selection mark of every line.
    virtual void DrawEditObject();
    // The count marker of line iLine, numbered with the line's position.
    virtual void DrawCountMarker(double X, double Y, int iLine);
    // A new shape starts at the point.
    virtual void DrawStartPoint(double X, double Y);
    // A line from the last screen point; white with bNegative.
    virtual void DrawLineToPoint(double X, double Y, bool bNegative);
    // The middle point of an arc or the second point of a circle or rectangle.
    virtual void DrawMiddlePoint(double X, double Y);
    // The arc through lines iLine - 2, iLine - 1 and iLine.
    virtual void DrawArcToPoint(int iLine, bool bNegative);
    // The selection box of a point.
    virtual void DrawSelectionMark(const TTarnRealPoint& thePoint, TColor color);

    // --- Drawing primitives (control pixels) ---------------------------------------------

    // The look a cell is drawn with: colour, line style, width in pixels, fill and point
    // style; the count markers' side (0 for 1.5 times the width of "G" in the canvas font)
    // and the points added to the canvas font while one is drawn; the canvas's pixels per
    // screen pixel, by which the marks sized in screen pixels (hatches, marker labels,
    // comments, arrow heads) are drawn: the preview draws them to its page's scale.
    struct TCellDrawStyle {
        TColor Color = clBlack;
        TPenStyle LineStyle = psSolid;
        int Width = 1;
        int FillStyle = 0;
        TVeskPointStyle PointStyle = veskpsCross;
        int MarkerSize = 0;
        int MarkerFontRaise = 0;
        double PixelScale = 1;
    };
    // The current cell's own look.
    virtual TCellDrawStyle CellDrawStyle() const;
    // The look of the drawing in progress: the walk's while a point list is walked, else the
    // cell's.
    TCellDrawStyle DrawStyle() const { return fWalkStyle ? *fWalkStyle : CellDrawStyle(); }
    // Walks the current cell's point list with a look: areas as filled polygons, other kinds
    // line by line with the selection marks when showPoints, then the collected comment and
    // highlight lines through the annotation.
    void WalkPointList(const TCellDrawStyle& style, bool showPoints);

    // A marker of W x H centred on (X, Y); veskpsCustom draws text as a label with a
    // cross-hair, the canvas font enlarged by 2 * (width - 1) points, both at the canvas's
    // scale (CanvasPixelScale; width is already at it). With numbered and NumberPoints,
    // FPointNumber is written beside it.
    virtual void DrawMarker(int X, int Y, int W, int H, TColor color, TVeskPointStyle style,
                            int width, TCanvas& canvas, const std::string& text, bool numbered);
    // A line from (fLastX, fLastY) to (X, Y), white with negative.
    virtual void DrawLineTo(int X, int Y, TColor color, TPenStyle style, int width, TCanvas& canvas,
                            bool negative);
    // The first count points as an open polyline (at least 2), white with negative.
    virtual void PaintPolyline(std::span<const TPoint> points, TColor color, TPenStyle style,
                               int width, int count, TCanvas& canvas, bool negative);
    // The first count points as a closed polygon (at least 4): with fill, fill style 0 solid,
    // 1 none, any other that hatch (white brushes with negative); then the outline.
    virtual void PaintPolygon(std::span<const TPoint> points, TColor color, bool negative,
                              bool fill, TPenStyle lineStyle, int fillStyle, int width, int count,
                              TCanvas& canvas);
    // The circle through three control points, filled as PaintPolygon fills, then outlined.
    // Answers the kernel's circle; centre and radius come back rounded, and CircleDrawn gets
    // them when bCircleDrawn. Points that define no circle are joined by two lines instead,
    // with the radius -1 and a centre of (0, 0).
    virtual CircleEq DrawCircle3(TPoint p1, TPoint p2, TPoint p3, TColor color, TPenStyle style,
                                 int width, TCanvas& canvas, int& centreX, int& centreY,
                                 int& radius, bool fill, bool negative, int fillStyle,
                                 bool bCircleDrawn = false);
    // The rectangle from (fLastX, fLastY), (fArcX, fArcY) and the drawing point: the fourth
    // corner mirrors the second through the diagonal's midpoint.
    virtual void DrawRect3(double x, double y, bool fill, bool negative);
    // Stores the fourth Bézier point and paints the curve; it becomes the last point.
    virtual void DrawBezierTo(const TTarnRealPoint& point, bool negative);
    virtual void PaintBezier(TColor color, TPenStyle style, int width, TCanvas& canvas,
                             bool negative);
    // Comment, arrow, highlight and font lines (each ended by a line break) drawn through the
    // engine's annotation in a colour.
    void DrawCollectedAnnotations(const std::string& lines, TColor color, TCanvas& canvas);
    // Told about a circle when DrawCircle3 is asked to.
    virtual void CircleDrawn(int centreX, int centreY, int radius) = 0;

    // --- Printing filled by the descendants ----------------------------------------------
    // Each raises EAbstractError here.

    // The drawing image on the print canvas; may move the drawing origin and the view.
    virtual void PrintDrawingImage(int lPageWidth, int lPageHeight, double nPixelX, double nPixelY,
                                   bool bRotate, double& OriginX, double& OriginY, TRect& View);
    // Every cell of the current drawing on the print canvas.
    virtual void doPrintTakeoff(double OriginX, double OriginY, int lPageHeight, int iViewLeft,
                                int iViewTop, bool bRotate, double nPixelX, double nPixelY);
    // The current cell on the print canvas.
    virtual void PrintCellTakeoff(double OriginX, double OriginY, int lPageHeight, int iViewLeft,
                                  int iViewTop, bool bRotate, double nPixelX, double nPixelY,
                                  TCanvas& theCanvas);
    virtual void doPrintStyles(TCanvas& theCanvas, const TRect& theRect);
    virtual void PrintStyles(TCanvas& theCanvas, const TRect& theRect, bool FullPage);
    virtual void PrintTitleBlock(TCanvas& theCanvas, const TRect& DrawRect, int iSpace,
                                 const std::string& sScale);
    // A printer point turned with the page when bRotate.
    virtual void RotatePoint(int& X, int& Y, bool bRotate);
    // Pen width of the vector preview.
    virtual int PrintPenWidth();
    // Pixels of the page being printed per screen pixel of the preview: 1 here.
    virtual double PrintPixelScale() const;
    // A line's width in screen pixels, as the preview draws it, in pixels of the page being
    // printed: scaled by PrintPixelScale, never below the width itself.
    int PrintLineWidth(int width) const;
    // Device pixels per screen pixel on canvas: PrintPixelScale on the page being printed
    // (the print canvas), the walk's PixelScale while a point list is walked on any other
    // canvas, else 1.
    double CanvasPixelScale(const TCanvas& canvas) const;
    // The width of a line drawn on canvas, given in screen pixels: PrintLineWidth on the page
    // being printed; on any other canvas scaled by the walk's PixelScale (at least 1) while a
    // point list is walked, else the width itself.
    int CanvasLineWidth(const TCanvas& canvas, int width) const;

    // The current print job: rotation, origin, scale name and factor, and the page composed.
    bool fQRRotate = false;
    int fQROriginX = 0;
    int fQROriginY = 0;
    std::string fQRScale;
    double fQRScale_N = 0;
    bool fFirstPage = false;
    bool fSecondPage = false;
    // Page in printer pixels; fView the drawing area above the title strip.
    int fPageWidth = 0;
    int fPageHeight = 0;
    TRect fView;
    // Printer pixels per drawing pixel; printer-pixel origin of the drawing on the page.
    double fPixelX = 0;
    double fPixelY = 0;
    int fPOrgX = 0;
    int fPOrgY = 0;
    // The drawing origin of the print (drawing pixels).
    double fMinX = 0;
    double fMinY = 0;
    // Offsets of the annotation's print points (set by the descendants).
    int iPOrgX = 0;
    int iPOrgY = 0;
    TCanvas* fPrintCanvas = nullptr;
    // The copy outline at the cross-hair: white, solid, one pixel, XOR; the pen comes back.
    void DrawCopyOutline(TCanvas& canvas);

    // Screen state the takeoff drawing works with: origin of the drawing on the linked
    // control, control pixels per drawing pixel (1 again for every new cell), the zoom in per
    // cent last set through Zoom or ApplySettings, and the kind of the drawing.
    double lOrgX = 0;
    double lOrgY = 0;
    double fDrawScale = 1;
    double fZoom = 0;
    bool fIsCAD = false;
    bool fIsPDF = false;
    // The print rotation: drawing X and Y change places on the control.
    bool fRotate = false;
    // Screen points of the primitive being drawn: the last point, the middle point of an
    // arc, circle or rectangle, and the four points of a Bézier segment.
    int fLastX = 0;
    int fLastY = 0;
    int fArcX = 0;
    int fArcY = 0;
    std::array<TPoint, 4> fBezierArray{};
    // The cross-hair on the control; -1 when it is not shown.
    int fCursorX = -1;
    int fCursorY = -1;
    // The number written beside the count marker being drawn.
    int FPointNumber = 0;

private:
    // Control points of the arc through lines iLine - 2 .. iLine of points after its start:
    // the points between and the end, or only the end when the points define no circle.
    std::vector<TPoint> ArcTail(const TTarnPointList& points, int iLine);
    // The area walk and the line walk of WalkPointList.
    void WalkArea(TTarnPointList& points, const TCellDrawStyle& style, TCanvas& canvas);
    // The circles, rectangles and Bézier pieces of a filled walk (an area, the edited object);
    // false for any other action.
    bool DrawFilledPiece(TDrawAction a, const TTarnRealPoint& p, TPoint c,
                         const TCellDrawStyle& style, TCanvas& canvas, bool negative);
    void WalkLines(TTarnPointList& points, const TCellDrawStyle& style, TCanvas& canvas,
                   bool showPoints);

    // A selected line's primitive range (first and last line).
    void SelectRange(TTarnPointList& points, int i);
    void DrawNewPiece(TDrawAction action, double X, double Y, int iLine);
    void CheckResolution() const;
    TTarnRealPoint LinePoint(int iLine) const;
    // Parts of CalcContLength.
    double ArcLength(int s, bool bNegative);
    double CircleLength(int s, bool bNegative);
    // Parts of CalcArea; the extents are those of the sub-quantity being measured.
    struct TAreaExtents;
    double PolygonPart(int s, int e, int n, bool ShowErrors, TAreaExtents& ext);
    // Signed parts of the circle or rectangle whose first line is s; none when its points
    // define no shape.
    std::optional<double> CirclePart(int s);
    std::optional<double> RectanglePart(int s);
    void ReportAreaPart(double part, TAreaExtents& ext);
    // One scale setting: the drawing list's (its getter `get`, setter `set`) whenever there is
    // a list, and the engine's own field.
    template <class T, class Get, class Set>
    void SetScaleSetting(T& field, const T& value, Get get, Set set);

    TTarnCustomDrawingList* fDrawingList = nullptr;
    TAnnotation fAnnotation;
    TTarnEditPointList* const* fEditPointList = nullptr;
    TLinkedControl* fLinkedControl = nullptr;
    TCanvas* fDrawCanvas = nullptr;

    std::string fSRC;
    TCellRef fCellRef;
    std::string fSheetDescription;

    int fUnits = 1;
    std::string fScale;
    std::string fScaleY;
    double fFactor = 0;
    double fFactorY = 0;
    double fScaleSkew = 0;
    bool fDualScale = false;
    double fAdjFactor = 0;
    double fAdjFactorY = 0;
    double fSlopeX = 0;
    double fSlopeY = 0;
    double fXRes = 0;
    double fYRes = 0;
    TAXIS fAxisX;
    TAXIS fAxisY;
    TAXIS* fXAxis = &fAxisX;
    TAXIS* fYAxis = &fAxisY;
    TColor fLineColor = 0;

    double fCount = 0;
    std::string fCountString;
    double fLength = 0;
    std::string fLengthString;
    double fArea = 0;
    std::string fAreaString;
    double fSubTotal = 0;
    std::string fSubTotalString;
    std::string fSegmentString;
    TTarnRealPoint fAveCoord;

    int fDecimalSeparator = 0;
    TFormatSettings fLocaleSettings;

    TDrawAction fLastDrawAction = daNone;
    int fSelectedPoint = -1;
    int fSelectedPolyStart = 0;
    int fSelectedPolyEnd = 0;
    bool fShowPoints = false;
    bool fEditObject = false;
    bool fCopyObject = false;
    TCopyCursor fCopyCursor;
    double fSelectRad = 0;
    TTarnRealPoint fStartPoint;
    bool fRedraw = false;
    int fMessageResult = 0;
    std::optional<TCellDrawStyle> fWalkStyle;
};

} // namespace tarn
