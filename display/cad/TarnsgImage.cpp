/*
 * Hosts the CAD navigator beside two Qt scroll bars and keeps them in step in both directions.
 * When the navigator reports a new range, SetScrollsRange lets LayoutScrollBars decide the bars,
 * places the children and fills the bars; a new position only refreshes their values. The other
 * way, a bar's action becomes a scroll code for ScrollEvent, which moves the picture through
 * Track, MoveTowardsStart or MoveTowardsEnd. Both paths set the navigator's dnsSclollChanging
 * state, and ScrollEvent does nothing to the picture while it is already set. FGraphic and FImage
 * follow the navigator's picture through DoPictureChange.
 */
#include "display/cad/TarnsgImage.h"

#include "platform/core/ScopeExit.h"
#include "widgets/HandlerGuard.h"

#include <QApplication>
#include <QScrollBar>
#include <QStyle>

namespace tarn {

TTarnsgImage::TTarnsgImage(QWidget* parent) : QWidget(parent)
{
    FHScrollBar = new QScrollBar(Qt::Horizontal, this);
    FVScrollBar = new QScrollBar(Qt::Vertical, this);
    FHScrollBar->hide();
    FVScrollBar->hide();
    FNav = new TTarnCustomNav(this);
    FNav->AutoFocus = true;
    FNav->Color = clWhite;
    // The panel's handler is looked up when the event fires, so an owner may assign it after
    // construction.
    FNav->OnMouseEnter = [this](TObject* sender) {
        if (OnMouseEnter)
            OnMouseEnter(sender);
    };
    FNav->OnMouseExit = [this](TObject* sender) {
        if (OnMouseExit)
            OnMouseExit(sender);
    };
    FNav->OnPaint = [this](TObject* sender) { OnImagePaint(sender); };
    // A paint draws what it can; its error is shown once per drawing, after the paint.
    FNav->PaintGuard = [this](const std::function<void()>& draw) {
        RunPaintHandler(*this, fPaintErrorShown, draw);
    };
    FNav->OnPictureChange = [this](TObject* sender) { DoPictureChange(sender); };
    FNav->OnSetScrollsRange = [this](TObject* sender) { SetScrollsRange(sender); };
    FNav->OnSetScrollsPosition = [this](TObject* sender) { SetScrollsPosition(sender); };
    // Each bar reports its steps, its thumb drag and the drag's end as scroll codes.
    for (QScrollBar* bar : {FHScrollBar, FVScrollBar}) {
        connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar](int action) {
            TScrollCode code;
            switch (action) {
            case QAbstractSlider::SliderSingleStepAdd:
                code = scLineDown;
                break;
            case QAbstractSlider::SliderSingleStepSub:
                code = scLineUp;
                break;
            case QAbstractSlider::SliderPageStepAdd:
                code = scPageDown;
                break;
            case QAbstractSlider::SliderPageStepSub:
                code = scPageUp;
                break;
            case QAbstractSlider::SliderToMinimum:
                code = scTop;
                break;
            case QAbstractSlider::SliderToMaximum:
                code = scBottom;
                break;
            case QAbstractSlider::SliderMove:
                code = scTrack;
                break;
            default:
                return;
            }
            RunHandler([&] {
                // actionTriggered comes after sliderPosition has moved but before value follows,
                // so value() is still the old position here. Track and the limit checks in
                // ScrollEvent depend on that difference.
                int pos = bar->sliderPosition();
                ScrollEvent(bar, code, pos);
                bar->setSliderPosition(pos);
                // Steps end at once; only a thumb drag ends when the thumb is released.
                if (code != scTrack)
                    ScrollEvent(bar, scEndScroll, pos);
            });
        });
        connect(bar, &QAbstractSlider::sliderReleased, this, [this, bar] {
            RunHandler([&] {
                int pos = bar->sliderPosition();
                ScrollEvent(bar, scEndScroll, pos);
            });
        });
    }
    // Comes last because it lays out both bars and the navigator, which must exist by then.
    Loaded();
}

// The child widgets are deleted by the QWidget base destructor, after this class's own members
// such as OnPaint are gone, so a late navigator event would reach destroyed handlers.
TTarnsgImage::~TTarnsgImage()
{
    // The navigator's events refer to this panel: silence them before the children go.
    FNav->OnPaint = nullptr;
    FNav->PaintGuard = nullptr;
    FNav->OnPictureChange = nullptr;
    FNav->OnSetScrollsRange = nullptr;
    FNav->OnSetScrollsPosition = nullptr;
    FNav->OnMouseEnter = nullptr;
    FNav->OnMouseExit = nullptr;
}

int TTarnsgImage::BarThickness() const
{
    return std::max(1, style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this));
}

void TTarnsgImage::Loaded()
{
    FHScrollBar->setOrientation(Qt::Horizontal);
    FVScrollBar->setOrientation(Qt::Vertical);
    // Kept in fields so that LayoutChildren and LayoutScrollBars reckon with the same thickness.
    fHBarHeight = BarThickness();
    fVBarWidth = BarThickness();
    LayoutChildren();
}

void TTarnsgImage::LayoutChildren()
{
    // Bottom bar across the whole width, right bar above it, the navigator in the rest.
    int w = width(), h = height();
    // isVisibleTo answers for the bar's own setting even while the panel is still hidden;
    // isVisible would then be false and no room would be left for the bar.
    int hb = FHScrollBar->isVisibleTo(this) ? fHBarHeight : 0;
    int vb = FVScrollBar->isVisibleTo(this) ? fVBarWidth : 0;
    FHScrollBar->setGeometry(0, h - fHBarHeight, w, fHBarHeight);
    FVScrollBar->setGeometry(w - fVBarWidth, 0, fVBarWidth, std::max(0, h - hb));
    FNav->setGeometry(0, 0, std::max(0, w - vb), std::max(0, h - hb));
}

void TTarnsgImage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutChildren();
}

void TTarnsgImage::SetShowScrollBars(bool Value)
{
    FShowScrollBars = Value;
    // Returns without effect before a fit or viewport opening; the stored flag is then used by the
    // next range step.
    SetScrollsRange(FNav);
}

void TTarnsgImage::SetAllowWheelZoom(bool Value)
{
    FAllowWheelZoom = Value;
    FNav->AllowWheelZoom = Value;
}

void TTarnsgImage::DoRotation(int NewRotation)
{
    FNav->DoRotation(NewRotation);
}

TPoint TTarnsgImage::IntGetPoint(const TFPoint& Pt)
{
    return FNav->IntGetPoint(Pt);
}

TTarnRealPoint TTarnsgImage::PointScreenToDrawing(const TPoint& inPoint)
{
    return FNav->PointScreenToDrawing(inPoint);
}

void TTarnsgImage::Invalidate()
{
    FNav->InvalidateDrawing();
    FHScrollBar->update();
    FVScrollBar->update();
    update();
}

void TTarnsgImage::BeginUpdate()
{
    // Calls nest: only the outermost one switches painting off, and two BeginUpdates need two
    // EndUpdates.
    if (fUpdateCount++ == 0)
        setUpdatesEnabled(false);
}

void TTarnsgImage::EndUpdate()
{
    // The check on zero keeps an unmatched EndUpdate from driving the count negative, which would
    // spoil the next pair.
    if (fUpdateCount > 0 && --fUpdateCount == 0) {
        setUpdatesEnabled(true);
        update();
    }
}

void TTarnsgImage::LoadFromFile(const std::string& AFileName, bool ADraw)
{
    FNav->BeginUpdate();
    SetScreenCursor(crAppStart);
    // Runs on every way out, including an exception from the reader, so the cursor and the
    // navigator's update count are restored.
    const TScopeExit restore([nav = FNav] {
        SetScreenCursor(crDefault);
        nav->EndUpdate();
    });
    // The old drawing and its name go first, and the new name is stored only once loading has
    // returned. After a failed load FullFileName is therefore empty.
    FNav->SetGraphic(nullptr);
    FullFileName.clear();
    FNav->LoadFromFile(AFileName);
    FullFileName = AFileName;
    // FImage is assigned only in DoPictureChange, so these settings depend on the picture change
    // having arrived during the load. It is null for a graphic that is not a TsgCADImage.
    if (FImage) {
        FImage->Stretch = false;
        FImage->IsShowLineWeight = true;
        FImage->UseWinEllipse = true;
        FImage->DrawMode = dmNormal;
        FImage->BackgroundColor = clWhite;
        FImage->DefaultColor = clBlack;
    }
    if (ADraw) {
        FNav->FitToSize();
        FNav->OpenVPort();
    }
}

void TTarnsgImage::DoPictureChange(TObject*)
{
    const std::shared_ptr<TGraphic>& graphic = FNav->Graphic();
    // A repeated event for the same graphic must stop here, or the search folders below would be
    // appended to its converter again.
    if (graphic == FGraphic)
        return;
    FGraphic = graphic;
    fPaintErrorShown = false;
    // A plain pointer into the graphic; FGraphic's shared ownership keeps it valid, so the two
    // must change together.
    FImage = dynamic_cast<TsgCADImage*>(graphic.get());
    if (!FImage)
        return;
    FImage->CustomDraw = false;
    TsgDXFConverter& db = FImage->Converter();
    // The resolvers and XRefSearchPath have to be set before the picture change; this is where a
    // drawing receives them.
    db.OnSHXResolve = CADSHXResolver;
    db.OnXRefResolve = CADXRefResolver;
    if (XRefSearchPath)
        for (const std::string& line : *XRefSearchPath)
            if (!line.empty())
                db.XRefSearchPaths.push_back(line);
}

void TTarnsgImage::OpenDrawing()
{
    // A graphic of another kind has no saved viewport to weigh and is simply fitted; with no
    // graphic nothing happens.
    if (!FImage) {
        if (FGraphic)
            FNav->FitToSize();
        return;
    }
    FImage->Stretch = false;
    TsgDXFVport* vport = FNav->VPort();
    double vh = vport ? vport->ViewHeight : 0;
    double aspect = vport ? vport->ViewAspectRatio : 0;
    if (VPortWorthOpening(FNav->Extents(), FNav->VPortRect(), vh, aspect) &&
        FImage->CurrentLayout().IsModel())
        FNav->OpenVPort();
    else
        FNav->FitToSize();
}

void TTarnsgImage::ApplyBar(QScrollBar* bar, const TScrollBarState& state)
{
    // setRange and setValue would otherwise emit change signals, as if the user had scrolled.
    const QSignalBlocker block(bar);
    // The class library's Max includes the page; a position runs to Max - PageSize + 1.
    bar->setRange(state.Min, std::max(state.Min, state.Max - state.PageSize + 1));
    bar->setPageStep(std::max(1, state.PageSize));
    bar->setSingleStep(state.SmallChange);
    // Set after the range because Qt clamps the value to it; a position of 500 would be cut down
    // under an old maximum of 300.
    bar->setValue(state.Position);
}

void TTarnsgImage::SetScrollsRange(TObject*)
{
    if (!(FNav->VportOpened || FNav->UsingFit))
        return;
    FNav->IncludeState(dnsSclollChanging);
    TScrollLayoutInput in;
    in.Picture = FNav->GetTarnPictureRect();
    in.Inversion = FNav->ptInversion;
    // The navigator's size already leaves out the bars now showing, which is why their visibility
    // is passed along: LayoutScrollBars adds or removes only the difference.
    in.Client = {0, 0, FNav->width(), FNav->height()};
    in.ShowScrollBars = FShowScrollBars;
    in.HBarVisible = FHScrollBar->isVisibleTo(this);
    in.VBarVisible = FVScrollBar->isVisibleTo(this);
    in.HBarHeight = fHBarHeight;
    in.VBarWidth = fVBarWidth;
    TScrollLayout out = LayoutScrollBars(in);
    FNav->ptInversion = out.Inversion;
    FHScrollVisible = out.HScrollVisible;
    FVScrollVisible = out.VScrollVisible;
    fHState = out.H;
    fVState = out.V;
    // Visibility comes before LayoutChildren, which reads it to size the navigator, and the bars
    // are filled after that.
    FHScrollBar->setVisible(out.H.Visible);
    FVScrollBar->setVisible(out.V.Visible);
    LayoutChildren();
    if (out.H.Visible)
        ApplyBar(FHScrollBar, out.H);
    if (out.V.Visible)
        ApplyBar(FVScrollBar, out.V);
    FNav->ExcludeState(dnsSclollChanging);
}

void TTarnsgImage::SetScrollsPosition(TObject*)
{
    if (!FNav->Graphic() || !(FNav->VportOpened || FNav->UsingFit))
        return;
    TRect r = FNav->GetTarnPictureRect();
    fHState.Position = HScrollPosition(r, FNav->ptInversion.X);
    // Uses the Max of the last range step, since this step refreshes positions only.
    fVState.Position = VScrollPosition(r, FNav->ptInversion.Y, fVState.Max);
    const QSignalBlocker hb(FHScrollBar);
    const QSignalBlocker vb(FVScrollBar);
    FHScrollBar->setValue(fHState.Position);
    FVScrollBar->setValue(fVState.Position);
}

void TTarnsgImage::UpdateScrollBars()
{
    SetScrollsPosition(FNav);
}

void TTarnsgImage::DoMousePan(int X0, int Y0, int X1, int Y1)
{
    TRect r = FNav->GetTarnPictureRect();
    TRect c{0, 0, FNav->width(), FNav->height()};
    // The need flags, not the bars' visibility, decide which axes may move, so panning also works
    // with ShowScrollBars off.
    TPoint d = LimitPan(X0, Y0, X1, Y1, r, c, FNav->ptInversion, FHScrollVisible, FVScrollVisible);
    if (d.X == 0 && d.Y == 0)
        return;
    FNav->BeginUpdate();
    FNav->MovePictureRect2D(d.X, d.Y);
    UpdateScrollBars();
    FNav->EndUpdate();
}

void TTarnsgImage::OnImagePaint(TObject* Sender)
{
    // The owner's painting is left out in one case only: Panning is set and
    // ShowTakeoffWhilePanning is off.
    if (OnPaint && !(Panning && !ShowTakeoffWhilePanning))
        OnPaint(FNav->Canvas(), {0, 0, FNav->width(), FNav->height()}, Sender);
}

void TTarnsgImage::MoveTowardsStart(bool horizontal, int n)
{
    TRect r = FNav->GetTarnPictureRect();
    TRect c{0, 0, FNav->width(), FNav->height()};
    int inversion = horizontal ? FNav->ptInversion.X : FNav->ptInversion.Y;
    // The picture's start edge (its end edge for an inverted axis) against the client's.
    int edge =
        horizontal ? (inversion >= 0 ? r.Left : r.Right) : (inversion >= 0 ? r.Top : r.Bottom);
    int client =
        horizontal ? (inversion >= 0 ? c.Left : c.Right) : (inversion >= 0 ? c.Top : c.Bottom);
    if (edge >= client)
        return;
    // Never moves past the client's edge: with the picture's left edge at -30, a request for 50
    // pixels moves it by 30.
    int step = std::min(n, client - edge);
    if (horizontal)
        FNav->MovePictureRect(step, 0);
    else
        FNav->MovePictureRect(0, step);
}

void TTarnsgImage::MoveTowardsEnd(bool horizontal, int n)
{
    TRect r = FNav->GetTarnPictureRect();
    TRect c{0, 0, FNav->width(), FNav->height()};
    int inversion = horizontal ? FNav->ptInversion.X : FNav->ptInversion.Y;
    int edge =
        horizontal ? (inversion >= 0 ? r.Right : r.Left) : (inversion >= 0 ? r.Bottom : r.Top);
    int client =
        horizontal ? (inversion >= 0 ? c.Right : c.Left) : (inversion >= 0 ? c.Bottom : c.Top);
    if (edge <= client)
        return;
    // The mirror of MoveTowardsStart, with negative moves: a right edge at 1000 against a client
    // of 400 wide leaves 600 to go, so a request for 60 moves the picture by -60.
    int step = std::min(n, edge - client);
    if (horizontal)
        FNav->MovePictureRect(-step, 0);
    else
        FNav->MovePictureRect(0, -step);
}

void TTarnsgImage::Track(bool horizontal, bool ending, int scrollPos)
{
    QScrollBar* bar = horizontal ? FHScrollBar : FVScrollBar;
    // -1 means that no thumb drag is under way on this axis; each bar has its own field.
    int& trackPos = horizontal ? FHTrackPos : FVTrackPos;
    auto moveFromTo = [&](int from, int to) {
        if (to < from)
            MoveTowardsStart(horizontal, from - to);
        else if (to > from)
            MoveTowardsEnd(horizontal, to - from);
    };
    if (!ending) {
        // Wheel zoom waits while the thumb is dragged.
        FNav->IncludeState(dnsZooming);
        // With continuous panning each event moves the picture by the step from the bar's old
        // value to the new position; the first event of a drag only marks it as begun.
        if (FNav->ContinuousPanning) {
            if (trackPos != -1)
                moveFromTo(bar->value(), scrollPos);
            trackPos = scrollPos;
        } else if (trackPos == -1) {
            // Remembers where the drag began, because the bar's value may follow the thumb later.
            // The picture moves once, on release: begun at 100 and released at 160, it goes 60
            // pixels towards the end.
            trackPos = bar->value();
        }
        return;
    }
    // Line and page steps also send scEndScroll, but with trackPos at -1 they cause no second move
    // here.
    if (trackPos != -1)
        moveFromTo(FNav->ContinuousPanning ? bar->value() : trackPos, scrollPos);
    trackPos = -1;
    FNav->ExcludeState(dnsZooming);
}

void TTarnsgImage::ScrollEvent(QScrollBar* Bar, TScrollCode ScrollCode, int& ScrollPos)
{
    // Set ahead of the checks below, so Panning follows the code even when the event is otherwise
    // ignored.
    Panning = ScrollCode != scEndScroll;
    if (FNav->HasState(dnsSclollChanging) || FNav->HasState(dnsMoving))
        return;
    bool horizontal = Bar == FHScrollBar;
    const TScrollBarState& state = horizontal ? fHState : fVState;
    // Any scroll event raised by the moves below returns at the check above instead of moving the
    // picture again.
    FNav->IncludeState(dnsSclollChanging);
    switch (ScrollCode) {
    case scPosition:
    case scTrack:
        Track(horizontal, false, ScrollPos);
        break;
    case scEndScroll:
        Track(horizontal, true, ScrollPos);
        Panning = false;
        break;
    case scLineUp:
    case scPageUp:
        if (Bar->value() > state.Min) {
            FNav->BeginUpdate();
            MoveTowardsStart(horizontal,
                             ScrollCode == scLineUp ? state.SmallChange : state.LargeChange);
            FNav->EndUpdate();
        }
        break;
    case scLineDown:
    case scPageDown:
        // Max includes the page, so this tests the value against the scrollable range: with a page
        // of 153 and Max 753, a step is taken at 599 but not at 600.
        if (Bar->value() + state.PageSize < state.Max) {
            FNav->BeginUpdate();
            MoveTowardsEnd(horizontal,
                           ScrollCode == scLineDown ? state.SmallChange : state.LargeChange);
            FNav->EndUpdate();
        }
        break;
    case scTop:
    case scBottom:
        break;
    }
    FNav->ExcludeState(dnsSclollChanging);
}

} // namespace tarn
