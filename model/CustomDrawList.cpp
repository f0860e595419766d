/*
 * Keeps the settings side of the takeoff engine: scale, units, style, rounding and number format,
 * the current cell reference, and the growth of a cell's extents. Reads go from the drawing list
 * to its current cell list, and fall back on the engine's own field or a fixed default when a link
 * is missing. Most setters write the model and then raise OnSetEdit through setEdit, so the owner
 * learns of the change. ChangeSRC ties the parts together: it moves the cell list's cursor to a
 * reference, or creates a cell there, and brings the engine's own scale in line with it. The owner
 * must have handed over a drawing list before the cell settings have any effect.
 */
#include "model/CustomDrawList.h"

#include "Components/oem/TarnNumbers.h"
#include "Components/oem/TarnStrings.h"
#include "model/CellExtents.h"
#include "model/LineList.h"
#include "platform/core/Unicode.h"

#include <cmath>
#include <numbers>

namespace tarn {

namespace {

// The maximum X of a cell whose extents were never set, as the base engine knows it.
constexpr double kUnsetExtent = -2147483648.0;

} // namespace

// Twelve inches make a foot and a hundred centimetres a metre. A factor of 48 with units 1 or 3
// gives 48 / 12 = 4 feet per drawing inch; a factor of 50 with units 2 gives 0.5 metres per
// drawing centimetre.
double AdjustedScaleFactor(double factor, int units)
{
    return units == 2 ? factor / 100 : factor / 12;
}

TTarnCustomDrawList::TTarnCustomDrawList() : fLocaleSettings(FormatSettings())
{
    fAnnotation.CellAnnotation = true;
    // The callback holds this engine's address, so the engine must stay where it is while the
    // annotation can call it. The mapping runs through the virtual DrawingToControl at each call,
    // so a descendant's screen mapping is used.
    fAnnotation.OffsetScalePointEvent = [this](double x, double y, TPoint& p, TObject*) {
        p = AnnotationScreenPoint(x, y);
    };
    // The slopes of an unskewed drawing. In doubles tan(pi / 2) is a huge finite number, not
    // infinity.
    fSlopeX = std::tan(0.0);
    fSlopeY = std::tan(std::numbers::pi / 2);
}

TTarnCustomDrawList::~TTarnCustomDrawList() = default;

// Callers must test the result: it is null without a drawing list and also when the list has no
// current drawing.
TTarnCustomCellList* TTarnCustomDrawList::CurrentCells() const
{
    return fDrawingList ? fDrawingList->celllist() : nullptr;
}

TTarnPointList* TTarnCustomDrawList::CurrentList() const
{
    TTarnCustomCellList* cells = CurrentCells();
    return cells ? cells->pointlist() : nullptr;
}

// Asks for a redraw even when the same control is set again.
void TTarnCustomDrawList::SetLinkedControl(TLinkedControl* control)
{
    fLinkedControl = control;
    fRedraw = true;
}

void TTarnCustomDrawList::SetDrawCanvas(TCanvas* canvas)
{
    fDrawCanvas = canvas;
}

void TTarnCustomDrawList::SetSRC(const std::string& value)
{
    // "**" always passes, so setting it twice runs ChangeSRC twice.
    if (value == fSRC && value != "**")
        return;
    fSRC = value;
    // An empty value only clears the reference: the cell list's cursor and fCellRef stay as they
    // were, and OnChangeCell is not raised from here.
    if (!value.empty())
        ChangeSRC(value);
    // Comes last, so whatever drawing scale ChangeSRC or its handlers leave is replaced by 1.
    fDrawScale = 1;
}

void TTarnCustomDrawList::SetSheetDescription(const std::string& value)
{
    if (value == fSheetDescription)
        return;
    fSheetDescription = value;
    setEdit();
}

// --- Scale and units ----------------------------------------------------------------------

int TTarnCustomDrawList::Units() const
{
    if (fDrawingList) {
        // Anything outside 1 to 3 counts as not set in the drawing, and the engine's own units
        // answer instead.
        int u = fDrawingList->GetUnits();
        if (u >= 1 && u <= 3)
            return u;
    }
    return fUnits;
}

// The scale setters below write the drawing list whenever there is one: it holds the drawing's
// and its current cell's values, and the engine's own field only what it was given last, maybe
// on another drawing or cell. A value equal to the field can still differ from the drawing's.
template <class T, class Get, class Set>
void TTarnCustomDrawList::SetScaleSetting(T& field, const T& value, Get get, Set set)
{
    // Must be worked out before the list is written, since afterwards its getter could already
    // give the new value. With the field at 48, the drawing at 96 and a value of 48, the field
    // alone shows no change; the second test finds it and setEdit is raised.
    const bool changed = !(value == field) || (fDrawingList && !((fDrawingList->*get)() == value));
    if (fDrawingList)
        (fDrawingList->*set)(value);
    field = value;
    if (changed)
        setEdit();
}

void TTarnCustomDrawList::SetUnits(int value)
{
    SetScaleSetting(fUnits, value, &TTarnCustomDrawingList::GetUnits,
                    &TTarnCustomDrawingList::SetUnits);
}

std::string TTarnCustomDrawList::Scale() const
{
    if (fDrawingList) {
        std::string s = fDrawingList->Scale();
        if (!s.empty())
            return s;
    }
    return fScale;
}

void TTarnCustomDrawList::SetScale(const std::string& value)
{
    SetScaleSetting(fScale, value, &TTarnCustomDrawingList::Scale,
                    &TTarnCustomDrawingList::SetScale);
}

double TTarnCustomDrawList::Factor() const
{
    // Zero stands for a factor never set in the drawing.
    if (fDrawingList && fDrawingList->Factor() != 0)
        return fDrawingList->Factor();
    return fFactor;
}

void TTarnCustomDrawList::SetFactor(double value)
{
    SetScaleSetting(fFactor, value, &TTarnCustomDrawingList::Factor,
                    &TTarnCustomDrawingList::SetFactor);
}

std::string TTarnCustomDrawList::YScale() const
{
    if (fDrawingList) {
        std::string s = fDrawingList->ScaleY();
        if (!s.empty())
            return s;
    }
    return fScaleY;
}

void TTarnCustomDrawList::SetYScale(const std::string& value)
{
    SetScaleSetting(fScaleY, value, &TTarnCustomDrawingList::ScaleY,
                    &TTarnCustomDrawingList::SetScaleY);
}

double TTarnCustomDrawList::FactorY() const
{
    if (fDrawingList && fDrawingList->FactorY() != 0)
        return fDrawingList->FactorY();
    return fFactorY;
}

void TTarnCustomDrawList::SetFactorY(double value)
{
    SetScaleSetting(fFactorY, value, &TTarnCustomDrawingList::FactorY,
                    &TTarnCustomDrawingList::SetFactorY);
}

double TTarnCustomDrawList::ScaleSkew() const
{
    if (fDrawingList && fDrawingList->ScaleSkew() != 0)
        return fDrawingList->ScaleSkew();
    return fScaleSkew;
}

void TTarnCustomDrawList::SetScaleSkew(double value)
{
    SetScaleSetting(fScaleSkew, value, &TTarnCustomDrawingList::ScaleSkew,
                    &TTarnCustomDrawingList::SetScaleSkew);
    // The two measuring axes stay at right angles: a skew of 0.1 gives slopes of about 0.1003 and
    // -9.967, whose product is -1.
    fSlopeX = std::tan(value);
    fSlopeY = std::tan(value + std::numbers::pi / 2);
}

bool TTarnCustomDrawList::DualScale() const
{
    // A flag has no "not set" value, so the drawing list's answer is final whenever there is a
    // list.
    return fDrawingList ? fDrawingList->DualScale() : fDualScale;
}

void TTarnCustomDrawList::SetDualScale(bool value)
{
    fDualScale = value;
    if (fDrawingList)
        fDrawingList->SetDualScale(value);
}

// DualScale must be settled before the factors are set. Without it this call overwrites the
// vertical factor too, and SetAdjFactorY does nothing.
void TTarnCustomDrawList::SetAdjFactor(double value)
{
    fAdjFactor = value;
    if (!DualScale())
        fAdjFactorY = value;
}

void TTarnCustomDrawList::SetAdjFactorY(double value)
{
    if (DualScale())
        fAdjFactorY = value;
}

void TTarnCustomDrawList::SetAdjFactors(double x, double y)
{
    fAdjFactor = x;
    fAdjFactorY = y;
}

void TTarnCustomDrawList::TakeCellScale()
{
    const TTarnCustomCellList* cells = CurrentCells();
    // A negative index means the cursor stands on no line, so the factors in force are kept.
    if (!cells || cells->CellIndex() < 0)
        return;
    // Read from the cell itself, not through Factor() and Units(), which would put the engine's
    // values in place of missing ones. With units 1, Factor 48 and FactorY 96, a dual cell gives 4
    // and 8; one that is not dual gives 4 and 4.
    const double x = AdjustedScaleFactor(cells->Factor(), cells->Units());
    // SetAdjFactor and SetAdjFactorY would test the engine's DualScale, which can differ from the
    // flag stored in this cell.
    SetAdjFactors(x,
                  cells->DualScale() ? AdjustedScaleFactor(cells->FactorY(), cells->Units()) : x);
}

int TTarnCustomDrawList::Rounding() const
{
    TTarnCustomCellList* cells = CurrentCells();
    return cells ? cells->Rounding() : 0;
}

// The pattern of the cell setters here: without a cell list the value is dropped, and an equal
// value returns early so that setEdit does not report a change that never happened.
void TTarnCustomDrawList::SetRounding(int value)
{
    TTarnCustomCellList* cells = CurrentCells();
    if (!cells || cells->Rounding() == value)
        return;
    cells->SetRounding(value);
    setEdit();
}

// --- Style of the current cell ------------------------------------------------------------

TColor TTarnCustomDrawList::LineColor() const
{
    return fDrawingList ? fDrawingList->LineColor() : fLineColor;
}

// Unlike the other style setters this one keeps a copy for use without a drawing list, and raises
// setEdit even when the colour is the same.
void TTarnCustomDrawList::SetLineColor(TColor value)
{
    fLineColor = value;
    if (fDrawingList)
        fDrawingList->SetLineColor(value);
    setEdit();
}

// Without a cell list the style getters answer plain defaults: a cross, a solid line, width 1 and
// fill style 0.
TVeskPointStyle TTarnCustomDrawList::PointStyle() const
{
    TTarnCustomCellList* cells = CurrentCells();
    return cells ? cells->PointStyle() : veskpsCross;
}

void TTarnCustomDrawList::SetPointStyle(TVeskPointStyle value)
{
    TTarnCustomCellList* cells = CurrentCells();
    if (!cells || cells->PointStyle() == value)
        return;
    cells->SetPointStyle(value);
    setEdit();
}

TPenStyle TTarnCustomDrawList::LineStyle() const
{
    TTarnCustomCellList* cells = CurrentCells();
    return cells ? cells->LineStyle() : psSolid;
}

void TTarnCustomDrawList::SetLineStyle(TPenStyle value)
{
    TTarnCustomCellList* cells = CurrentCells();
    if (!cells || cells->LineStyle() == value)
        return;
    cells->SetLineStyle(value);
    setEdit();
}

int TTarnCustomDrawList::LineWidth() const
{
    TTarnCustomCellList* cells = CurrentCells();
    return cells ? cells->LineWidth() : 1;
}

void TTarnCustomDrawList::SetLineWidth(int value)
{
    TTarnCustomCellList* cells = CurrentCells();
    if (!cells || cells->LineWidth() == value)
        return;
    cells->SetLineWidth(value);
    setEdit();
}

int TTarnCustomDrawList::FillStyle() const
{
    TTarnCustomCellList* cells = CurrentCells();
    return cells ? cells->FillStyle() : 0;
}

void TTarnCustomDrawList::SetFillStyle(int value)
{
    TTarnCustomCellList* cells = CurrentCells();
    if (!cells || cells->FillStyle() == value)
        return;
    cells->SetFillStyle(value);
    setEdit();
}

// --- Results and number format ------------------------------------------------------------

bool TTarnCustomDrawList::IsMarkupLine(TDrawAction a)
{
    // Depends on the order of the TDrawAction values: an action inserted between these two bounds
    // becomes markup and drops out of digCount.
    return (a >= daAnnotateStart && a <= daHighlightEnd) || a == daAnnotateFont;
}

// Walks the whole list on every call. Five lines of which two are comments give 3; an empty or
// missing list gives 0.
double TTarnCustomDrawList::digCount() const
{
    TTarnPointList* points = CurrentList();
    if (!points)
        return 0;
    int n = 0;
    for (int i = 0; i < points->Count(); ++i)
        if (!IsMarkupLine(points->ActionAt(i)))
            ++n;
    return n;
}

std::string TTarnCustomDrawList::digCountString() const
{
    return IntToStr(Round(digCount()));
}

void TTarnCustomDrawList::SetDecimalSeparator(int value)
{
    fDecimalSeparator = value;
    // Mode 0 reloads the complete locale settings. Modes 1 and 2 replace just the two separators,
    // always as a pair so that they cannot coincide, and leave the other settings alone. Any other
    // number is stored without changing the format.
    switch (value) {
    case 0:
        fLocaleSettings = FormatSettings();
        break;
    case 1:
        fLocaleSettings.DecimalSeparator = '.';
        fLocaleSettings.ThousandSeparator = ',';
        break;
    case 2:
        fLocaleSettings.DecimalSeparator = ',';
        fLocaleSettings.ThousandSeparator = '.';
        break;
    default:
        break;
    }
}

std::string TTarnCustomDrawList::FormatResult(double value) const
{
    return FormatFixed(value, NumDecimals, 16, fLocaleSettings);
}

// Moves text up to each "!" from the cell part to the sheet part until none is left.
// "Sheet1!$B$12" gives "Sheet1" and "B12"; "A!B!$C$1" gives "A!B" and "C1"; a reference without
// "!" leaves the sheet empty. The two results must be different strings.
void TTarnCustomDrawList::ParseCellRef(const std::string& sCellRef, std::string& sSheet,
                                       std::string& sRowCol)
{
    sRowCol = sCellRef;
    sSheet.clear();
    bool found = false;
    for (size_t bang = sRowCol.find('!'); bang != std::string::npos; bang = sRowCol.find('!')) {
        sSheet += sRowCol.substr(0, bang + 1);
        sRowCol = Utf16Left(std::string_view(sRowCol).substr(bang + 1), 255);
        found = true;
    }
    // Drops the last "!", which the loop kept as the joint between pieces. Without a "!" the sheet
    // is empty, and pop_back on an empty string is undefined.
    if (found)
        sSheet.pop_back();
    std::erase(sRowCol, '$');
}

std::string TTarnCustomDrawList::CellPartOf(const std::string& sCellRef)
{
    std::string sheet, cell;
    ParseCellRef(sCellRef, sheet, cell);
    return cell;
}

// --- Interaction state --------------------------------------------------------------------

TTabletAction TTarnCustomDrawList::TabletAction() const
{
    TTarnCustomCellList* cells = CurrentCells();
    return cells ? cells->TabletAction() : taNone;
}

// Does not raise setEdit, unlike the style setters.
void TTarnCustomDrawList::SetTabletAction(TTabletAction value)
{
    if (TTarnCustomCellList* cells = CurrentCells(); cells && cells->TabletAction() != value)
        cells->SetTabletAction(value);
}

void TTarnCustomDrawList::SetShowPoints(bool value)
{
    if (value == fShowPoints)
        return;
    fShowPoints = value;
    // A selection starts with nothing picked: a line picked before may be another cell's, or
    // no longer where it was.
    if (value)
        fSelectedPoint = -1;
    // Both states are final before Draw paints, and the owner hears of the change once the picture
    // matches. Switching off leaves the selected point as it was.
    ShowPointAction = taNone;
    Draw();
    if (OnStatusChange)
        OnStatusChange(this);
}

void TTarnCustomDrawList::SetEditObject(bool value)
{
    if (value == fEditObject)
        return;
    fEditObject = value;
    ShowPointAction = taNone;
}

// True only sets the flag. False releases the outline each time, even when the flag was already
// false.
void TTarnCustomDrawList::SetCopyObject(bool value)
{
    fCopyObject = value;
    if (value)
        return;
    fCopyCursor.Cursor.clear();
    fCopyCursor.Allocated = false;
    fCopyCursor.Count = 0;
}

// --- Lifecycle ----------------------------------------------------------------------------

void TTarnCustomDrawList::ShowMessage(const std::string& caption, const std::string& text)
{
    // Without a handler fMessageResult keeps the answer of an earlier message, so it is no proof
    // that this one was answered.
    if (OnMessageEvent)
        OnMessageEvent(caption, text, mtWarning, TMsgDlgButtons{mbOK}, 0, mbRetry, fMessageResult,
                       this);
}

void TTarnCustomDrawList::setEdit()
{
    if (OnSetEdit)
        OnSetEdit(this);
}

// Resets the engine's own fields only; the drawing list and its cells are untouched here.
void TTarnCustomDrawList::Empty()
{
    fDrawScale = 1;
    fCellRef.clear();
    fSRC.clear();
    CreationVersion = 0;
}

void TTarnCustomDrawList::Clear()
{
    // Empty zeroes the version, so it is saved around the call.
    int creationVersion = CreationVersion;
    Empty();
    CreationVersion = creationVersion;
    Job.clear();
    Location.clear();
    Measurement.clear();
}

void TTarnCustomDrawList::Load(const std::string& buffer)
{
    Empty();
    if (!buffer.empty())
        ParseDrawing(SplitLines(buffer), {});
    // Parsing may have made a cell current. With the reference blank again, the next SetSRC of any
    // cell goes through ChangeSRC instead of being skipped as unchanged.
    fSRC.clear();
}

void TTarnCustomDrawList::LoadW(const std::u16string& buffer)
{
    Load(Utf16ToUtf8(buffer.size(), [&buffer](size_t k) { return buffer[k]; }));
}

void TTarnCustomDrawList::ClearCellLists()
{
    if (fDrawingList)
        fDrawingList->ClearCellLists();
    // The cell list's cursor holds its own copy of a cell's settings, so its action has to be
    // reset separately. Doing it after the clearing is harmless, as the cursor rewrites a line
    // only when its index lies within the lines.
    SetTabletAction(taNone);
}

// Keeps the full reference and its cell part in step; assigning one field alone would break the
// search in ChangeSRC.
void TTarnCustomDrawList::SetCurrentReference(const std::string& src)
{
    fSRC = src;
    fCellRef = CellPartOf(src);
}

// The engine's scale follows the cells visited. With Version above 0, a visit to a cell stored
// with a scale text and factor 96 sets fFactor to 96, and the next new cell starts with 96.
void TTarnCustomDrawList::ChangeSRC(const std::string& newSRC)
{
    if (newSRC.empty())
        return;
    SetCurrentReference(newSRC);
    if (TTarnCustomCellList* cells = CurrentCells()) {
        // The search itself moves the cursor to a line it finds, so only the failing case needs
        // work.
        if (cells->FindCellInfo(fCellRef) < 0) {
            cells->newCellInfo(fCellRef);
            // newCellInfo has copied the settings of the cell that was current before; the
            // engine's scale replaces the copied one.
            if (Version > 0) {
                cells->SetScale(fScale);
                cells->SetFactor(fFactor);
            }
            // Raised for new cells only, after the scale is in place, so a stored cell keeps its
            // own style.
            if (OnGetStyle)
                OnGetStyle(this);
        }
        // A cell without a scale text leaves the engine's scale alone. For a new cell this also
        // picks up a scale that the OnGetStyle handler changed.
        if (!cells->Scale().empty() && Version > 0) {
            fScale = cells->Scale();
            fFactor = cells->Factor();
        }
        // Index 0 exists only in a list that has lines.
        if (TTarnPointList* points = cells->pointlist(); points && points->Count() > 0)
            points->SetIndex(0);
    }
    // Raised with or without a cell list, once cursor and scale are settled.
    if (OnChangeCell)
        OnChangeCell(this);
}

// --- Extents ------------------------------------------------------------------------------

void TTarnCustomDrawList::GrowCellAxis(
    bool isX, const std::function<bool(double& min, double& max, int size)>& grow)
{
    TTarnCustomCellList* cells = CurrentCells();
    if (!cells)
        return;
    // grow works on copies, so when it declines, the cell and its stored line stay untouched.
    double min = isX ? cells->MinX() : cells->MinY();
    double max = isX ? cells->MaxX() : cells->MaxY();
    // Size 0 tells grow that there is no control to measure against.
    const int size = !fLinkedControl ? 0 : isX ? fLinkedControl->Width() : fLinkedControl->Height();
    if (!grow(min, max, size))
        return;
    // Each setter rewrites the cell's line at once if its value differs.
    if (isX) {
        cells->SetMaxX(max);
        cells->SetMinX(min);
    } else {
        cells->SetMaxY(max);
        cells->SetMinY(min);
    }
    fRedraw = true;
}

void TTarnCustomDrawList::GrowExtentsX(int x)
{
    GrowCellAxis(true, [x](double& min, double& max, int size) {
        // The unset test is evaluated before GrowBounds can alter max through its reference.
        // Comparing exactly is sound, because -2147483648 has an exact double value.
        return GrowBounds(min, max, x, size, true, max == kUnsetExtent);
    });
}

void TTarnCustomDrawList::GrowExtentsY(int y)
{
    // The same value marks a maximum Y that was never set.
    GrowCellAxis(false, [y](double& min, double& max, int size) {
        return GrowBounds(min, max, y, size, false, max == kUnsetExtent);
    });
}

} // namespace tarn
