// The Options menu of the multi-drawing window (rubber band width, panning, auto-scroll) and
// its style handling: the style setters and simple style controls tied to the viewer, the
// rubber band and the drawing list's default style, style sets applied to the engine, and
// the overrides that repaint the viewer after the ancestors' handlers.

#include "takeoff/fAdvOSTakeoffMulti.h"

#include "display/takeoff/TarnAdvVectorViewer.h"
#include "platform/shell/HelpViewer.h"
#include "takeoff/TarnAdvDigif.h"
#include "ui/TarnAdvStylePalette.h"
#include "widgets/AdvStyleSet.h"

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>

#include <functional>

namespace tarn {

namespace {

// Runs its work when the watched object receives an event of the type; the work answers
// whether the event is taken (and goes no further).
class TMultiEventWatcher : public QObject {
public:
    TMultiEventWatcher(QObject* parent, QEvent::Type type, std::function<bool()> work)
        : QObject(parent), type_(type), work_(std::move(work))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == type_ && work_())
            return true;
        return QObject::eventFilter(watched, event);
    }

private:
    QEvent::Type type_;
    std::function<bool()> work_;
};

} // namespace

void TfrmAdvOSTakeoffMulti::CreateOptionsMenu()
{
    mnuRubberband = mnuOptions->addMenu("Rubberband Width");
    mnuRubberband->setObjectName("mnuRubberband");
    auto* widths = new QActionGroup(mnuRubberband);
    for (int width = 1; width <= 3; ++width) {
        QAction* item = mnuRubberband->addAction(QString::number(width));
        item->setCheckable(true);
        item->setData(width);
        widths->addAction(item);
        OnTriggered(item, [this, width] { RubberBand.SetLineWidth(width); });
    }
    connect(mnuRubberband, &QMenu::aboutToShow, this, [this] {
        const int width = RubberBand.LineWidth();
        const int checked = width == 2 || width == 3 ? width : 1;
        for (QAction* item : mnuRubberband->actions())
            item->setChecked(item->data().toInt() == checked);
    });

    mnuPanning = mnuOptions->addMenu("Panning");
    mnuPanning->setObjectName("mnuPanning");
    auto* panning = new QActionGroup(mnuPanning);
    for (const auto& [caption, tag] : {std::pair{"Continuous", 1}, std::pair{"Delayed", 0}}) {
        QAction* item = mnuPanning->addAction(caption);
        item->setCheckable(true);
        item->setData(tag);
        item->setChecked(tag == 1);
        panning->addAction(item);
        OnTriggered(item, [this, tag = tag] {
            LEADViewer->SetPanContDisplay(tag == 1);
            CADViewer()->SetPanContDisplay(tag == 1);
        });
    }
    mnuPanning->addSeparator();
    mnuPanning->addAction(actShowTakeoff);
    connect(mnuPanning, &QMenu::aboutToShow, this, [this] {
        const bool continuous = fSelectedViewer->PanContDisplay();
        for (QAction* item : mnuPanning->actions())
            if (item->isCheckable() && item->data().isValid())
                item->setChecked((item->data().toInt() == 1) == continuous);
    });

    mnuAutoScroll = mnuOptions->addAction("AutoScroll");
    mnuAutoScroll->setObjectName("mnuAutoScroll");
    mnuAutoScroll->setCheckable(true);
    mnuAutoScroll->setChecked(fEnableAutoScroll);
    OnTriggered(mnuAutoScroll, [this] { fEnableAutoScroll = !fEnableAutoScroll; });
    connect(mnuOptions, &QMenu::aboutToShow, this,
            [this] { Guarded([this] { OptionsMenuOpening(); }); });

    // A new cell asks for its style: the toolbar's.
    TarnDrawListOS1.OnGetStyle = [this](TObject*) { Guarded([this] { EngineStyleRequest(); }); };
    // Closing the colour box's list: the band goes and the viewer repaints during a run.
    cmbColor->view()->installEventFilter(new TMultiEventWatcher(this, QEvent::Hide, [this] {
        if (fTabletAction != taNone)
            Guarded([this] {
                BandOff();
                RepaintViewer();
            });
        return false;
    }));
    OnTriggered(actViewTakeoffSelection, [this] { actViewTakeoffSelectionExecute(); });
    // While "Zoom" is checked the viewer shows no pop-up.
    connect(actZoom, &QAction::triggered, this, [this] { Guarded([&] { ApplyViewerPopup(); }); });
}

// A toolbar too narrow for its items opens the rest in a pop-up from its extension button;
// under the help cursor the button shows the toolbars' topic instead. Each toolbar is
// watched once, also those made after the menus.
void TfrmAdvOSTakeoffMulti::WatchToolbarExtensions()
{
    for (QToolBar* bar : findChildren<QToolBar*>()) {
        auto* extension = bar->findChild<QToolButton*>("qt_toolbar_ext_button");
        if (extension == nullptr || extension->property("helpWatched").toBool())
            continue;
        extension->setProperty("helpWatched", true);
        extension->installEventFilter(
            new TMultiEventWatcher(extension, QEvent::MouseButtonPress, [this] {
                if (!HelpCursor())
                    return false;
                SetHelpCursor(false);
                HelpViewer().ShowTopic(HelpFile, 6760);
                return true;
            }));
    }
}

void TfrmAdvOSTakeoffMulti::OptionsMenuOpening()
{
    // The entity options' strictness matters only where entities are: CAD and vector PDF.
    for (QAction* item : mnuOptions->actions())
        if (item->menu() != nullptr && item->text() == "Entity Selection")
            item->setEnabled(mnuCAD->menuAction()->isVisible() ||
                             mnuVector->menuAction()->isVisible());
    mnuAutoScroll->setChecked(fEnableAutoScroll);
}

// The Style menu of either kind has nothing to choose while no takeoff is measured.
void TfrmAdvOSTakeoffMulti::MainMenuPopup()
{
    TfrmAdvOSTakeoff_Base::MainMenuPopup();
    const TTabletAction a = fTabletAction;
    const bool styles =
        a != taNone && a != taScale && a != taPrint && a != taDeskew && a != taRotateDeskew;
    mnuStyle->setEnabled(styles);
    mnuSimpleStyle->setEnabled(styles);
}

void TfrmAdvOSTakeoffMulti::ApplyViewerPopup()
{
    QMenu* popup = nullptr;
    if (!actZoom->isChecked())
        popup = TarnDrawListOS1.EditObject() && apmViewEdit ? apmViewEdit : popView;
    fSelectedViewer->SetViewPopupMenu(popup);
}

// --- Style setters and the simple style controls --------------------------------------------

void TfrmAdvOSTakeoffMulti::RepaintDuringRun()
{
    if (fTabletAction != taNone)
        RepaintViewer();
}

// A style change erases the rubber band first and shows on the viewer during a run.
void TfrmAdvOSTakeoffMulti::StyleChangeOnViewer(const std::function<void()>& change)
{
    BandOff();
    change();
    RepaintDuringRun();
}

void TfrmAdvOSTakeoffMulti::SetLineColor(TColor value)
{
    if (fbtnBusy)
        return;
    StyleChangeOnViewer([&] {
        TfrmAdvOSTakeoff_Base::SetLineColor(value);
        RubberBand.SetLineColor(value);
    });
}

void TfrmAdvOSTakeoffMulti::SetLineStyle(TPenStyle value)
{
    StyleChangeOnViewer([&] { TfrmAdvOSTakeoff_Base::SetLineStyle(value); });
}

void TfrmAdvOSTakeoffMulti::SetPointStyle(TVeskPointStyle value)
{
    StyleChangeOnViewer([&] { TfrmAdvOSTakeoff_Base::SetPointStyle(value); });
}

void TfrmAdvOSTakeoffMulti::SetFillStyle(int value)
{
    StyleChangeOnViewer([&] { TfrmAdvOSTakeoff_Base::SetFillStyle(value); });
}

void TfrmAdvOSTakeoffMulti::SetLineWidth(int value)
{
    StyleChangeOnViewer([&] { TfrmAdvOSTakeoff_Base::SetLineWidth(value); });
}

// Each simple style change also becomes the drawing list's default (saved as "Last Line
// Color" and the other four while styles are not used).
void TfrmAdvOSTakeoffMulti::ChangeLineColor(TColor color)
{
    TfrmAdvOSTakeoff_Base::ChangeLineColor(color);
    TarnDrawListOS1.DrawingListOS().SetDefaultLineColor(TarnDrawListOS1.LineColor());
}

void TfrmAdvOSTakeoffMulti::ChangeLineStyle(int style)
{
    TfrmAdvOSTakeoff_Base::ChangeLineStyle(style);
    TarnDrawListOS1.DrawingListOS().SetDefaultLineStyle(TarnDrawListOS1.LineStyle());
}

void TfrmAdvOSTakeoffMulti::ChangePointStyle(int style)
{
    TfrmAdvOSTakeoff_Base::ChangePointStyle(style);
    TarnDrawListOS1.DrawingListOS().SetDefaultPointStyle(TarnDrawListOS1.PointStyle());
}

void TfrmAdvOSTakeoffMulti::ChangeFillStyle(int style)
{
    TfrmAdvOSTakeoff_Base::ChangeFillStyle(style);
    TarnDrawListOS1.DrawingListOS().SetDefaultFillStyle(TarnDrawListOS1.FillStyle());
}

void TfrmAdvOSTakeoffMulti::ChangeLineWidth(int width)
{
    TfrmAdvOSTakeoff_Base::ChangeLineWidth(width);
    TarnDrawListOS1.DrawingListOS().SetDefaultLineWidth(TarnDrawListOS1.LineWidth());
}

// The engine asks for the style of a cell it has just made: the selected style with style
// sets, else the simple controls' choices (a control without a choice leaves its value).
void TfrmAdvOSTakeoffMulti::EngineStyleRequest()
{
    if (UseStyles()) {
        ApplySelectedStyle();
        return;
    }
    TTarnAdvDrawListN& engine = TarnDrawListOS1;
    if (cmbColor->currentIndex() >= 0)
        engine.SetLineColor(static_cast<TColor>(cmbColor->currentData().toInt()));
    engine.SetLineWidth(seWidth->value());
    if (cmbLineStyle->currentIndex() >= 0)
        engine.SetLineStyle(static_cast<TPenStyle>(cmbLineStyle->currentIndex()));
    if (cmbPointStyle->currentIndex() >= 0)
        engine.SetPointStyle(static_cast<TVeskPointStyle>(cmbPointStyle->currentIndex()));
    if (cmbFill->currentIndex() >= 0)
        engine.SetFillStyle(cmbFill->currentIndex());
}

// --- Style sets ------------------------------------------------------------------------------

int TfrmAdvOSTakeoffMulti::Style() const
{
    return TarnDrawListOS1.Style();
}

void TfrmAdvOSTakeoffMulti::SetStyle(int index)
{
    if (index == TarnDrawListOS1.Style())
        return;
    TarnDrawListOS1.SetStyle(index);
    SelectStyle(index);
    ApplySelectedStyle();
}

// The ancestors pick the selected style (the style tree's node); the engine takes its look
// and index, and the rubber band its colour.
void TfrmAdvOSTakeoffMulti::ApplySelectedStyle()
{
    TfrmAdvOSTakeoff_Base::ApplySelectedStyle();
    TTarnAdvDrawListN& engine = TarnDrawListOS1;
    if (fSelectedStyle >= 0) {
        TTarnAdvStyleSet& set = StyleSetControl();
        set.SetStyleIndex(fSelectedStyle);
        engine.SetFillStyle(set.FillStyle());
        engine.SetLineColor(set.LineColor());
        engine.SetLineStyle(set.LineStyle());
        engine.SetLineWidth(set.LineWidth());
        engine.SetPointStyle(set.PointStyle());
        engine.SetStyle(set.StyleIndex());
        if (AdvStylePalette != nullptr)
            AdvStylePalette->SetSelectedStyle(set.StyleIndex());
    }
    BandOff();
    RubberBand.SetLineColor(
        fTabletAction == taScale || fTabletAction == taDeskew ? TColor(255) : engine.LineColor());
    RepaintDuringRun();
}

// A click on the palette under the help cursor shows the palette's topic and chooses
// nothing.
bool TfrmAdvOSTakeoffMulti::PaletteHelpClick()
{
    if (!HelpCursor())
        return false;
    SetHelpCursor(false);
    const QVariant topic = AdvStylePalette->property("helpContext");
    HelpViewer().ShowTopic(HelpFile, topic.isValid() ? topic.toInt() : HelpContext);
    return true;
}

void TfrmAdvOSTakeoffMulti::PaletteStyleSelect(int styleIndex)
{
    if (!PaletteHelpClick())
        TfrmAdvOSTakeoff_Base::PaletteStyleSelect(styleIndex);
}

void TfrmAdvOSTakeoffMulti::PaletteGroupSelect()
{
    if (!PaletteHelpClick())
        TfrmAdvOSTakeoff_Base::PaletteGroupSelect();
}

// After the style-set editor (whatever its answer) the selected style is applied again,
// under the wait cursor.
void TfrmAdvOSTakeoffMulti::actChangeStylesExecute()
{
    TfrmAdvOSTakeoff_Base::actChangeStylesExecute();
    const THourglassCursor hourglass;
    ApplySelectedStyle();
}

void TfrmAdvOSTakeoffMulti::RefreshAfterStyleChange()
{
    BandOff();
    RepaintViewer();
}

void TfrmAdvOSTakeoffMulti::SetUseStyles(bool value)
{
    TarnDrawListOS1.UseStyles = value;
    TfrmAdvOSTakeoff_Base::SetUseStyles(value);
    UpdateStylePalette();
}

// --- Other overrides of this level ---------------------------------------------------------

void TfrmAdvOSTakeoffMulti::SetSelectionColor(TColor value)
{
    TfrmAdvOSTakeoff_Base::SetSelectionColor(value);
    DrawingComments.SelectionColor = value;
}

void TfrmAdvOSTakeoffMulti::SetAllCells(bool value)
{
    TfrmAdvOSTakeoff_Base::SetAllCells(value);
    RepaintViewer();
}

void TfrmAdvOSTakeoffMulti::SetINIFile(const std::string& fileName)
{
    TfrmAdvOSTakeoff_Base::SetINIFile(fileName);
    LEADViewer->SetININame(fileName);
    CADViewer()->SetININame(fileName);
    BusyDialog1.SetINIFile(fileName);
}

void TfrmAdvOSTakeoffMulti::SetUseRegistry(bool value)
{
    TfrmAdvOSTakeoff_Base::SetUseRegistry(value);
    LEADViewer->SetUseRegistry(value);
    CADViewer()->SetUseRegistry(value);
}

// The scale-entry, angle and grid boxes take the border colours of the count edit.
void TfrmAdvOSTakeoffMulti::FormStylerChange()
{
    TfrmAdvOSTakeoff_Base::FormStylerChange();
    for (QWidget* box : std::initializer_list<QWidget*>{cmbSnapAngle, cmbSnapGrid, Edit4}) {
        QPalette palette = box->palette();
        for (QPalette::ColorRole role : {QPalette::Mid, QPalette::Dark, QPalette::Shadow})
            palette.setColor(role, Edit1->palette().color(role));
        box->setPalette(palette);
    }
}

void TfrmAdvOSTakeoffMulti::actDeleteLastExecute()
{
    TfrmAdvOSTakeoff_Base::actDeleteLastExecute();
    RepaintViewer();
}

void TfrmAdvOSTakeoffMulti::actDeleteAllExecute()
{
    TfrmAdvOSTakeoff_Base::actDeleteAllExecute();
    RepaintViewer();
}

void TfrmAdvOSTakeoffMulti::actNegativeExecute()
{
    TfrmAdvOSTakeoff_Base::actNegativeExecute();
    ResetMouseAction();
}

// All and Current leave the display of the selected cells; Selection shows them instead of
// every cell.
void TfrmAdvOSTakeoffMulti::actViewTakeoffAllExecute()
{
    TfrmAdvOSTakeoff_Base::actViewTakeoffAllExecute();
    TarnDrawListOS1.SelectedCells = false;
    BandOff();
    RepaintViewer();
}

void TfrmAdvOSTakeoffMulti::actViewTakeoffCurrentExecute()
{
    TfrmAdvOSTakeoff_Base::actViewTakeoffCurrentExecute();
    TarnDrawListOS1.SelectedCells = false;
    BandOff();
    RepaintViewer();
}

void TfrmAdvOSTakeoffMulti::actViewTakeoffSelectionExecute()
{
    TarnDrawListOS1.SelectedCells = true;
    TarnDrawListOS1.SetAllCells(false);
    BandOff();
    RepaintViewer();
}

} // namespace tarn
