/*
 * Ties the takeoff engine to a drawing list it owns, whose entries hold the cells of each drawing.
 * Setters keep the engine's values and the list in step, while ApplySettings goes the other way
 * and loads the current cell and drawing into the engine. ChangeSRC selects or creates the cell
 * for a reference, and the "**" line stands for the drawing itself. Much of the work goes through
 * the current drawing and cell, so code that walks the cells must put the index back. Drawing, PDF
 * conversion and the growing of cell extents build on that selection.
 */
#include "model/AdvDrawListOS.h"

#include "Components/oem/TarnNumbers.h"
#include "model/CellExtents.h"
#include "platform/core/ScopeExit.h"

namespace tarn {

namespace {

constexpr double kCmPerInch = 2.54;

// The point line with its coordinates multiplied and rounded; what follows the coordinates
// (the rest of a comment or arrow line) stays.
std::string ScaledPointLine(const TTarnPointList& points, const std::string& line, double m)
{
    // The third comma marks where the coordinates end. With m = 2, a line "3,10,20,abc" keeps
    // ",abc" and gets the coordinates 20 and 40; a line with fewer commas has nothing to keep.
    TTarnRealPoint p = points.ParsePoint(line);
    size_t comma = line.find(',');
    if (comma != std::string::npos)
        comma = line.find(',', comma + 1);
    if (comma != std::string::npos)
        comma = line.find(',', comma + 1);
    std::string rest = comma == std::string::npos ? std::string() : line.substr(comma);
    TTarnRealPoint scaled{static_cast<double>(Round(m * p.X)), static_cast<double>(Round(m * p.Y))};
    return points.MakeLine(points.ParseAction(line), scaled) + rest;
}

} // namespace

TTarnAdvDrawListOS::TTarnAdvDrawListOS()
    : fDrawingListOS(std::make_unique<TTarnDrawingListOS>([this] { return newCellList(); }))
{
    // The base works through a plain pointer to the list; this class keeps the ownership.
    SetDrawingList(fDrawingListOS.get());
}

TTarnAdvDrawListOS::~TTarnAdvDrawListOS()
{
    // Members are destroyed before the base class, so the base must let go of the list here or it
    // would be left with a dangling pointer.
    SetDrawingList(nullptr);
}

TTarnCellListOS* TTarnAdvDrawListOS::CurrentCellsOS() const
{
    // Null when there is no current cell list or it is of another type, so callers test the
    // result.
    return dynamic_cast<TTarnCellListOS*>(fDrawingListOS->celllist());
}

// --- Settings of the current drawing entry ------------------------------------------------

void TTarnAdvDrawListOS::SetZoom(double value)
{
    // The value is held twice, in the engine and in the list, and both must change together; the
    // origin setters below follow the same rule.
    fZoom = value;
    fDrawingListOS->SetZoom(value);
}

void TTarnAdvDrawListOS::SetOrgX(double value)
{
    lOrgX = value;
    fDrawingListOS->SetOriginX(value);
}

void TTarnAdvDrawListOS::SetOrgY(double value)
{
    lOrgY = value;
    fDrawingListOS->SetOriginY(value);
}

void TTarnAdvDrawListOS::SetDrawingIndex(int value)
{
    fDrawingListOS->SetDrawingIndex(value);
    // An entry without a path keeps the former file name, which ChangeSRC uses when it has to find
    // or add an entry.
    std::string name = fDrawingListOS->getDrawingFilePathName(value);
    if (!name.empty())
        fDrawingFileName = name;
}

std::string TTarnAdvDrawListOS::FileName() const
{
    return fDrawingListOS->getDrawingFileName(fDrawingListOS->DrawingNo());
}

TTarnRealPoint TTarnAdvDrawListOS::LastPoint() const
{
    TTarnPointList* points = CurrentList();
    // (-1, -1) stands for a cell without points.
    if (!points || points->Count() == 0)
        return {-1, -1};
    return points->ParsePoint(points->Get(points->Count() - 1));
}

void TTarnAdvDrawListOS::SetOnDescriptionChange(TDescriptionChangeEvent value)
{
    fDrawingListOS->OnDescriptionChange = std::move(value);
}

// --- Current cell -------------------------------------------------------------------------

void TTarnAdvDrawListOS::ChangeSRC(const std::string& newSRC)
{
    if (newSRC.empty())
        return;
    SetCurrentReference(newSRC);
    // The reference is read back from the engine, so the list is searched by the form the engine
    // holds. A cell found in any drawing makes that drawing current; otherwise a new cell goes
    // into the current drawing, or into an entry found or added for the current file.
    const std::string cell = CellRef();
    TTarnDrawingListOS& list = *fDrawingListOS;
    if (int d = list.FindDrawingNo(cell); d >= 0) {
        list.SetDrawingNo(d);
        list.celllist()->FindCellInfo(cell);
    } else if (list.DrawingNo() >= 0) {
        if (TTarnCustomCellList* cells = list.celllist())
            cells->newCellInfo(cell);
    } else {
        // The drawing's own line never causes a drawing entry to be added.
        if (cell == "**")
            return;
        // The current drawing file may already have its entry (a query such as get_CellInfo
        // leaves no current drawing): a second entry would split the project's cells.
        if (int existing = FindDrawingEntry(fDrawingFileName, fPage); existing >= 0)
            list.SetDrawingNo(existing);
        else
            list.AddDrawing(fDrawingFileName, fPage, 4, 2);
        list.celllist()->newCellInfo(cell);
    }
    if (TTarnPointList* points = CurrentList(); points && points->Count() > 0)
        points->SetIndex(0);
}

// Unlike ChangeSRC this searches only the current drawing's cells for "**", so each drawing can
// have a line of its own.
void TTarnAdvDrawListOS::SelectDrawingNoCellEntry()
{
    TTarnCustomCellList* cells = fDrawingListOS->celllist();
    if (!cells)
        return;
    SetCurrentReference("**");
    fDrawScale = 1;
    if (cells->FindCellInfo("**") < 0)
        cells->newCellInfo("**");
    // The line stands for the drawing itself: a run on it shows and measures by the drawing's
    // own scale, not the one the line was given when it was made.
    const TTarnDrawingListOS& list = *fDrawingListOS;
    // A drawing without a scale text or with a factor of 0 has no usable scale, and the line then
    // keeps its own values.
    if (!list.Scale_Dwg().empty() && list.Factor_Dwg() != 0) {
        cells->SetUnits(list.Units_Dwg());
        cells->SetScale(list.Scale_Dwg());
        cells->SetFactor(list.Factor_Dwg());
        cells->SetDualScale(list.DualScale_Dwg());
        cells->SetScaleY(list.ScaleY_Dwg());
        cells->SetFactorY(list.FactorY_Dwg());
        cells->SetScaleSkew(list.ScaleSkew_Dwg());
    }
    if (TTarnPointList* points = CurrentList(); points && points->Count() > 0)
        points->SetIndex(0);
}

void TTarnAdvDrawListOS::ClearCellLists()
{
    TTarnAdvCustomDrawListVB::ClearCellLists();
    // The selection holds cell names, which would outlive the cells they refer to.
    CellSelection.clear();
}

void TTarnAdvDrawListOS::SetResolutionFromDpi(int dpiX, int dpiY)
{
    // The owner may measure on a metric axis (pixels per centimetre); the entry always holds
    // dots per inch.
    SetXRes(XAxis()->axUnits == 2 ? dpiX / kCmPerInch : dpiX);
    // On a metric axis 300 dots per inch become about 118.11 per centimetre.
    SetYRes(YAxis()->axUnits == 2 ? dpiY / kCmPerInch : dpiY);
}

void TTarnAdvDrawListOS::ApplySettings()
{
    TTarnDrawingListOS& list = *fDrawingListOS;
    if (TTarnCellListOS* cells = CurrentCellsOS()) {
        // The cell's values are read first: each setter below writes the drawing list, whose
        // getters answer with the current cell.
        const TTarnCellInfoOS& cell = cells->Cursor();
        const int units = cell.Units, style = cell.Style, rounding = cell.Rounding;
        const int fillStyle = cell.FillStyle, lineWidth = cell.LineWidth;
        const std::string scale = cell.Scale, scaleY = cell.ScaleY;
        const double factor = cell.Factor, factorY = cell.FactorY, skew = cell.ScaleSkew;
        const bool dual = cell.DualScale, roundUp = cell.RoundUp;
        const TColor lineColor = cell.LineColor;
        const TPenStyle lineStyle = cell.LineStyle;
        const TVeskPointStyle pointStyle = cell.PointStyle;
        // Set directly, because going through SetZoom would write the value back into the list it
        // came from.
        fZoom = cell.Zoom;

        SetUnits(units);
        SetScale(scale);
        SetFactor(factor);
        SetDualScale(dual);
        // Without a dual scale the vertical scale repeats the horizontal one and the skew is 0, so
        // leftovers of a former dual cell do not stay in the engine.
        SetScaleSkew(dual ? skew : 0);
        SetYScale(dual ? scaleY : scale);
        SetFactorY(dual ? factorY : factor);
        SetRounding(rounding);
        SetRoundUp(roundUp);
        // With styles in use the look comes from the style set and the one stored in the cell is
        // passed over.
        if (UseStyles) {
            SetStyle(style);
            if (TTarnCustomStyleSet* set = StyleControl()) {
                set->SetStyleIndex(style);
                SetFillStyle(set->FillStyle());
                SetLineColor(set->LineColor());
                SetLineStyle(set->LineStyle());
                SetLineWidth(set->LineWidth());
                SetPointStyle(set->PointStyle());
            }
        } else {
            SetFillStyle(fillStyle);
            SetLineColor(lineColor);
            SetLineStyle(lineStyle);
            SetLineWidth(lineWidth);
            SetPointStyle(pointStyle);
        }
    }
    // Origin and resolution belong to the drawing, so they are loaded even when there is no cell.
    lOrgX = list.OriginX();
    lOrgY = list.OriginY();
    SetResolutionFromDpi(list.DpiX(), list.DpiY());
    // Computed from Factor and Units, so it has to follow the setters above.
    SetAdjFactor(AdjustedScaleFactor(Factor(), Units()));
    if (DualScale())
        SetAdjFactorY(AdjustedScaleFactor(FactorY(), Units()));
    // Without a handler the drawing counts as not loaded, and the cell and style events are not
    // raised.
    bool loaded = false;
    if (OnTestDrawingLoaded)
        OnTestDrawingLoaded(loaded, this);
    if (loaded) {
        if (OnChangeCell)
            OnChangeCell(this);
        if (OnGetStyle)
            OnGetStyle(this);
    }
}

bool TTarnAdvDrawListOS::QuarterTurned() const
{
    // 9000 is a quarter turn, and an odd number of them swaps the axes: 9000 and 27000 do, 18000
    // does not. Comparing with 0 also covers negative turns, whose remainder is -1.
    return Round(Rotation() / 9000.0) % 2 != 0;
}

// Returns 3 when styles are not in use and nothing was changed, 1 when the style was applied to
// the current cell and its look taken over.
int TTarnAdvDrawListOS::ChangeStyle(int iNewStyle)
{
    TTarnCustomStyleSet* set = StyleControl();
    if (!UseStyles || !set)
        return 3;
    fDrawingListOS->SetStyle(iNewStyle);
    set->SetStyleIndex(iNewStyle);
    SetFillStyle(set->FillStyle());
    SetLineColor(set->LineColor());
    SetLineStyle(set->LineStyle());
    SetLineWidth(set->LineWidth());
    SetPointStyle(set->PointStyle());
    return 1;
}

void TTarnAdvDrawListOS::ConvertPDF()
{
    TTarnDrawingListOS& list = *fDrawingListOS;
    TTarnCellListOS* cells = CurrentCellsOS();
    if (list.ViewerType() != tv_Acrobat || !cells || cells->Count() == 0)
        return;
    // Coordinates, size and resolution all take the same factor, so lengths stay as they were: 200
    // pixels at 100 dots per inch and 400 at 200 are both 2 inches. The mark on each cell keeps a
    // second call from multiplying again.
    const double m = list.getAcrobatMultiplier();
    const int current = cells->CellIndex();
    // A cell with points that was converted before shows that the drawing's size and
    // resolution are in the converted scale already.
    bool drawingConverted = false;
    // This scan must come before the conversion loop, which marks every cell and would make the
    // drawing look converted already.
    for (int i = 0; i < cells->Count(); ++i) {
        cells->SetCellIndex(i);
        if (cells->PDFConverted() && !cells->IsEmpty())
            drawingConverted = true;
    }
    bool converted = false;
    bool currentConverted = false;
    for (int i = 0; i < cells->Count(); ++i) {
        cells->SetCellIndex(i);
        if (cells->PDFConverted())
            continue;
        // Lines without coordinates stay untouched; the others are rewritten in place.
        if (TTarnPointList* points = cells->pointlist())
            for (int j = 0; j < points->Count(); ++j)
                if (!HasNoCoordinates(points->ActionAt(j)))
                    points->Put(j, ScaledPointLine(*points, points->Get(j), m));
        cells->SetPDFConverted(true);
        converted = true;
        currentConverted = currentConverted || i == current;
    }
    // The selection is restored before the early return, since both loops have moved it.
    cells->SetCellIndex(current < cells->Count() ? current : cells->Count() - 1);
    if (!converted)
        return;
    if (!drawingConverted) {
        list.SetSizeX(static_cast<int>(Round(m * list.SizeX())));
        list.SetSizeY(static_cast<int>(Round(m * list.SizeY())));
        list.SetDpiX(static_cast<int>(Round(m * list.DpiX())));
        list.SetDpiY(static_cast<int>(Round(m * list.DpiY())));
    }
    // The zoom origin is a position in the old scale, so it moves along only if the current cell
    // was converted in this call.
    if (currentConverted) {
        TPoint o = cells->ZoomOrigin();
        cells->SetZoomOrigin({static_cast<int>(Round(m * o.X)), static_cast<int>(Round(m * o.Y))});
        cells->SetPDFConverted(true);
    }
}

void TTarnAdvDrawListOS::DeletePoint(double X, double Y)
{
    TTarnAdvCustomDrawListVB::DeletePoint(X, Y);
    if (OnClearBitMap)
        OnClearBitMap(this);
}

std::unique_ptr<TTarnCustomCellList> TTarnAdvDrawListOS::newCellList()
{
    // CurrentCellsOS relies on this type: with another one its cast would give null.
    return std::make_unique<TTarnCellListOS>();
}

void TTarnAdvDrawListOS::Empty()
{
    TTarnAdvCustomDrawListVB::Empty();
    fDisplayDrawScale = 1;
    fDefaultCellMessage = false;
    fDrawingListOS->Empty();
}

void TTarnAdvDrawListOS::Draw()
{
    SetRedraw(false);
    // An object being edited is drawn alone, without the cells.
    if (EditObject()) {
        DrawEditObject();
        return;
    }
    TTarnCustomCellList* cells = fDrawingListOS->celllist();
    if (cells && !ShowPoints() && (AllCells() || SelectedCells)) {
        const int current = cells->CellIndex();
        const int drawingNo = cells->GetDrawingIndex();
        // The flag marks the drawing of cells other than the current one. It falls back at the end
        // of this block, before the current cell is drawn below.
        const TScopeExit others([this, was = fDrawingOtherCell] { fDrawingOtherCell = was; });
        fDrawingOtherCell = true;
        if (AllCells()) {
            for (int i = 0; i < cells->Count(); ++i) {
                if (i == current)
                    continue;
                cells->SetCellIndex(i);
                DrawPointList();
            }
        } else {
            for (const std::string& ref : CellSelection) {
                // The selection is kept by name, so a name no longer in the list is skipped, and
                // so is the current cell, which would otherwise be drawn twice.
                int i = cells->IndexOfName(ref);
                if (i < 0 || i == current)
                    continue;
                cells->SetCellIndex(i);
                // A selected cell of another drawing index is not painted onto this one.
                if (cells->GetDrawingIndex() == drawingNo)
                    DrawPointList();
            }
        }
        cells->SetCellIndex(current < cells->Count() ? current : -1);
    }
    // The current cell last, on top of the others.
    DrawPointList();
}

// --- Extents ------------------------------------------------------------------------------

TExtentControl TTarnAdvDrawListOS::ExtentControl() const
{
    const TLinkedControl* control = LinkedControl();
    // Without a linked control the default extents structure is used.
    return control ? TExtentControl{control->Width(), control->Height()} : TExtentControl{};
}

void TTarnAdvDrawListOS::GrowCellExtent(double a, bool isX)
{
    // The minimum and maximum are references to the cell's stored values for one axis, and the
    // result tells whether they changed.
    GrowCellAxis(isX, [this, a, isX](double& min, double& max, int size) {
        bool changed = false;
        // A cell without extents on this axis (a new one, or one whose stored extents did not
        // read back) takes them from all its points, as drawing them gives them.
        if (!HasExtent(min, max)) {
            if (const TTarnPointList* points = CurrentList()) {
                const TCellExtents drawn = DrawnExtents(*points, ExtentControl());
                min = isX ? drawn.MinX : drawn.MinY;
                max = isX ? drawn.MaxX : drawn.MaxY;
                changed = true;
            }
        }
        // GrowExtent stands first because || stops at the first true: with `changed` in front, a
        // cell that has just taken its extents from its points would not be grown to include `a`.
        return GrowExtent(min, max, a, size, isX) || changed;
    });
}

void TTarnAdvDrawListOS::GrowExtentsX(int x)
{
    GrowCellExtent(x, true);
}

void TTarnAdvDrawListOS::GrowExtentsY(int y)
{
    GrowCellExtent(y, false);
}

} // namespace tarn
