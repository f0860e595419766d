// The CAD and Vector PDF menus of the multi-drawing window and the entity options: the CAD
// display pairs (colour, line weights, background), hatches, external references, the entity
// selection and snap switches with their strictness, and the 90 degree snap. Settings that
// belong to a drawing go into the drawing's entry of the drawing list.

#include "takeoff/fAdvOSTakeoffMulti.h"

#include "Components/oem/TarnPaths.h"
#include "Components/oem/TarnStrings.h"
#include "display/cad/TarnAdvDXFViewer.h"
#include "display/layers/LayerSeries.h"
#include "display/takeoff/TarnAdvVectorViewer.h"
#include "ui/ActionList.h"
#include "ui/ShortCutKeys.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>

#include <tuple>

namespace tarn {

namespace {

// The display pairs: the odd tag is the side that switches the option on.
struct TCADPair {
    // Both sides are pointers to members, so the table holds no window's actions itself; a method
    // gets the action of its own window with this->*pair.On.
    QAction* TfrmAdvOSTakeoffMulti::*On;
    QAction* TfrmAdvOSTakeoffMulti::*Off;
    // Besides naming the help topic, this number is the key by which CADPairExecute picks the
    // setting to change. A new value for 4880 or 4890 must be changed there too, or that pair
    // falls into the last branch and switches the background.
    int HelpContext;
};
constexpr TCADPair kCADPairs[] = {
    {&TfrmAdvOSTakeoffMulti::actCADColor, &TfrmAdvOSTakeoffMulti::actCADMono, 4880},
    {&TfrmAdvOSTakeoffMulti::ACTCADThickLines, &TfrmAdvOSTakeoffMulti::actCADThinLines, 4890},
    {&TfrmAdvOSTakeoffMulti::actCADBonW, &TfrmAdvOSTakeoffMulti::actCADWonB, 4900}};
// CADPairExecute tests the parity alone: 1001 % 2 is 1 and means on, 1000 % 2 is 0 and means off.
constexpr int kOnTag = 1001;
constexpr int kOffTag = 1000;
constexpr int kHatchShownImage = 51;
constexpr int kHatchHiddenImage = 52;

} // namespace

void TfrmAdvOSTakeoffMulti::SetActionHint(QAction* action, const QString& hint)
{
    action->setToolTip(hint);
    action->setStatusTip(hint);
}

bool TfrmAdvOSTakeoffMulti::IsDwgFile(const std::string& fileName)
{
    // The extension is compared with its dot and without regard to case, so "PLAN.DWG" passes and
    // a name without an extension does not.
    return SameText(ExtractFileExt(fileName), ".dwg");
}

// Sets up the actions first and the menus after them. The menu lists further down copy the action
// pointers, so an action has to exist before the list that names it is built.
void TfrmAdvOSTakeoffMulti::CreateCADOptions()
{
    for (const TCADPair& pair : kCADPairs)
        for (QAction* a : {this->*pair.On, this->*pair.Off}) {
            a->setCheckable(true);
            SetActionTag(*a, a == this->*pair.On ? kOnTag : kOffTag);
            a->setProperty("helpContext", pair.HelpContext);
            // The action is captured by value because the loop variable is gone when the handler
            // runs. CADPairExecute needs it to find the pair and the side that fired.
            OnTriggered(a, [this, a] { CADPairExecute(a); });
        }

    actCADShowHatches = AddAction("actCADShowHatches", "Show Hatches", 0, 0, true);
    QAction* hatches = actCADShowHatches;
    hatches->setProperty("helpContext", 7280);
    OnTriggered(hatches, [this, hatches] { SetHatchState(true, hatches->isChecked()); });
    {
        // Puts the action alone into the "hatches shown" state; neither the viewer nor the engine
        // is told here. The caption names what the next click will do, hence "Hide" while hatches
        // are shown.
        const QSignalBlocker block(hatches);
        hatches->setChecked(true);
        hatches->setText("Hide Hatches");
        SetActionHint(hatches, "Hide Hatches");
        hatches->setProperty("imageIndex", kHatchShownImage);
    }
    actXRefs = AddAction("actXRefs", "External References...", 0, 0);
    actXRefs->setProperty("helpContext", 7130);
    OnTriggered(actXRefs, [this] { actXRefsExecute(); });

    QAction* select = actSelectEntity;
    SetActionHint(select, "Enable/disable select entity");
    select->setProperty("helpContext", 6680);
    OnTriggered(select, [this] { EntityOptionExecute(true); });
    QAction* snap = actSnapEntityPoint;
    SetActionHint(snap, "Enable/disable snap to entity point");
    snap->setProperty("helpContext", 4590);
    OnTriggered(snap, [this] { EntityOptionExecute(false); });
    actSnap90 = AddAction("actSnap90", "90 Degree Snap", scAlt | '9', 0);
    OnTriggered(actSnap90, [this] { actSnap90Execute(); });

    CreateLayerActions();

    mnuCAD->clear();
    mnuSelectLayout = mnuCAD->addMenu("Select layout");
    mnuSelectLayout->setObjectName("mnuSelectLayout");
    // The check follows the layout box each time the menu opens. Items are matched by position, so
    // the menu must list the layouts in the order of cmbLayout; with no current layout the index
    // is -1 and nothing is checked.
    connect(mnuSelectLayout, &QMenu::aboutToShow, this, [this] {
        const QList<QAction*> items = mnuSelectLayout->actions();
        for (qsizetype i = 0; i < items.size(); ++i)
            items[i]->setChecked(i == cmbLayout->currentIndex());
    });
    const std::vector<std::vector<QAction*>> cadSections{
        {actSnapEntityPoint, actSelectEntity},
        {actLayers, actViewLayerList, actSelectLayers, actHideEmpty},
        {actCADColor, actCADMono},
        {ACTCADThickLines, actCADThinLines},
        {actCADBonW, actCADWonB},
        {actXRefs, actCADShowHatches}};
    for (const std::vector<QAction*>& section : cadSections) {
        // The separator comes before its section, so the first one also sets the layout submenu
        // apart from the switches.
        mnuCAD->addSeparator();
        for (QAction* action : section)
            mnuCAD->addAction(action);
    }
    connect(mnuCAD, &QMenu::aboutToShow, this, [this] { Guarded([this] { CADMenuPopup(); }); });

    // This menu takes the same action objects as the CAD menu. A check or an enabled state set for
    // one menu therefore shows in the other as well.
    mnuVector->clear();
    mnuVector->addAction(snap);
    mnuVector->addAction(select);
    mnuVector->addSeparator();
    for (QAction* action : {actLayers, actViewLayerList, actSelectLayers})
        mnuVector->addAction(action);

    // Between "Rubberband Width" and "Panning" in the Options menu.
    mnuEntitySelection = new QMenu("Entity Selection", mnuOptions);
    mnuOptions->insertMenu(mnuPanning->menuAction(), mnuEntitySelection);
    mnuEntitySelection->setObjectName("mnuEntitySelection");
    // Tags 1 and 2 are the strictness values handed to the viewers as they are. Tag 0 stands for
    // no fixed value: ApplyEntitySelectionMode works one out from the current takeoff.
    for (auto [name, caption, tag] :
         {std::tuple{"mnuRelaxed", "Relaxed", 1}, std::tuple{"mnuStrict", "Strict", 2},
          std::tuple{"mnuRecommended", "Recommended", 0}}) {
        QAction* item = mnuEntitySelection->addAction(caption);
        item->setObjectName(name);
        item->setCheckable(true);
        item->setChecked(tag == 0);
        SetActionTag(*item, tag);
        connect(item, &QAction::triggered, this, [this, item, tag] {
            // The items never check themselves: the check is the menu's to set when it opens.
            {
                // Qt has already flipped a checkable item when triggered arrives, so negating the
                // check once more brings back the state from before the click.
                const QSignalBlocker block(item);
                item->setChecked(!item->isChecked());
            }
            Guarded([this, tag] {
                if (tag == 0) {
                    ApplyEntitySelectionMode();
                    return;
                }
                // A fixed strictness goes to both viewers, whereas the recommended one is set on
                // the selected viewer alone.
                LEADViewer->SetSelectEntity(tag);
                DXFViewer->SetSelectEntity(tag);
            });
        });
    }
    connect(mnuEntitySelection, &QMenu::aboutToShow, this,
            [this] { Guarded([&] { EntitySelectionMenuPopup(); }); });
    // The visibility of the two drawing menus can change between openings, so the submenu is
    // judged anew each time: one visible menu of the two is enough to enable it.
    connect(mnuOptions, &QMenu::aboutToShow, this, [this] {
        mnuEntitySelection->setEnabled(mnuCAD->menuAction()->isVisible() ||
                                       mnuVector->menuAction()->isVisible());
    });
}

// --- The CAD menu ----------------------------------------------------------------------------

void TfrmAdvOSTakeoffMulti::CADMenuPopup()
{
    const std::string file = CADFileName();
    // The layout submenu disappears for drawings of the kind bsft_CAD2 and is shown for the other
    // kinds.
    mnuSelectLayout->menuAction()->setVisible(DrawingFileType(file) != bsft_CAD2);
    // External references and the hatch switch are offered for .dwg files; for another CAD format
    // both stay in the menu but are greyed.
    const bool dwg = IsDwgFile(file);
    actXRefs->setEnabled(dwg);
    actCADShowHatches->setEnabled(dwg);
}

// The new state comes from the tag of the fired action and not from its check. Clicking the side
// that is already on makes Qt uncheck it; with tag 1001 `on` is still true, so the check is put
// back and the same setting is applied again.
void TfrmAdvOSTakeoffMulti::CADPairExecute(QAction* fired)
{
    BandOff();
    const bool on = ActionTag(*fired) % 2 == 1;
    for (const TCADPair& pair : kCADPairs) {
        QAction* onAction = this->*pair.On;
        QAction* offAction = this->*pair.Off;
        if (fired != onAction && fired != offAction)
            continue;
        {
            // Both checks are set by hand with signals held back, so that exactly one side of the
            // pair ends up checked and no toggled signal goes out on the way.
            const QSignalBlocker onBlock(onAction);
            const QSignalBlocker offBlock(offAction);
            onAction->setChecked(on);
            offAction->setChecked(!on);
        }
        TTarnAdvDrawListN& engine = TarnDrawListOS1;
        if (pair.HelpContext == 4880) {
            // The viewer changes what is on screen and the engine receives the same value; a
            // setting given to one of them alone would let the two drift apart.
            DXFViewer->SetDisplayColor(on);
            engine.SetShowColors(on);
        } else if (pair.HelpContext == 4890) {
            DXFViewer->SetDisplayWeighted(on);
            engine.SetShowThickLines(on);
        } else {
            RunWithoutPaint(CADViewer(), [&] {
                DXFViewer->SetDisplayWhiteBackground(on);
                engine.SetWhiteBackground(on);
            });
        }
    }
}

// Hatches are hidden in a single case, enabled with checked false. The combinations (true, true),
// (false, true) and (false, false) all leave them shown, while caption and image follow `checked`
// alone.
void TfrmAdvOSTakeoffMulti::SetHatchState(bool enabled, bool checked)
{
    QAction* hatches = actCADShowHatches;
    hatches->setEnabled(enabled);
    {
        const QSignalBlocker block(hatches);
        hatches->setChecked(checked);
    }
    // A disabled switch leaves every hatch shown.
    DXFViewer->SetEnableHatches(!enabled || checked);
    // The engine gets the value read back from the viewer rather than a second calculation, so
    // both hold the same answer.
    TarnDrawListOS1.SetEnableHatches(DXFViewer->EnableHatches());
    const QString caption = checked ? "Hide Hatches" : "Show Hatches";
    hatches->setText(caption);
    SetActionHint(hatches, caption);
    hatches->setProperty("imageIndex", checked ? kHatchShownImage : kHatchHiddenImage);
}

// --- Entity options ------------------------------------------------------------------------

// "Select Entity" (`selection`) and "Snap to Entity Pt." exclude each other: the one switched
// on turns the other off. The viewer takes the fired action's new state (the action has
// toggled before its handler runs).
void TfrmAdvOSTakeoffMulti::EntityOptionExecute(bool selection)
{
    QAction* fired = selection ? actSelectEntity : actSnapEntityPoint;
    QAction* other = selection ? actSnapEntityPoint : actSelectEntity;
    TTarnCustomViewer& viewer = *fSelectedViewer;
    // These two helpers map the flag to a viewer property, true to entity selection and false to
    // entity snap, so the code below can treat the fired option and its opposite alike.
    const auto isOn = [&viewer](bool select) {
        return select ? viewer.SelectEntityEnable() : viewer.EntitySnap();
    };
    const auto setOn = [&viewer](bool select, bool on) {
        if (select)
            viewer.SetSelectEntityEnable(on);
        else
            viewer.SetEntitySnap(on);
    };
    // While changes are inhibited the click must have no effect. The action has toggled already,
    // so its check is set back to what the viewer reports.
    if (fInhibitChanges) {
        const QSignalBlocker block(fired);
        fired->setChecked(isOn(selection));
        return;
    }
    BandOff();
    setOn(selection, fired->isChecked());
    // The viewer is asked again instead of trusting the action's check: the opposite option is
    // switched off only if the viewer really took the new setting.
    if (isOn(selection)) {
        ApplyEntitySelectionMode();
        setOn(!selection, false);
        const QSignalBlocker block(other);
        other->setChecked(false);
    }
    // Angle and grid snap give way to an entity option. Switching one on disables their boxes and
    // menus, and switching it off enables them again.
    EnableSnapControls(!isOn(selection));
    UpdateStatusPanels();
}

void TfrmAdvOSTakeoffMulti::EnableSnapControls(bool enabled)
{
    cmbSnapAngle->setEnabled(enabled);
    cmbSnapGrid->setEnabled(enabled);
    mnuSnapAngle->setEnabled(enabled);
    mnuSnapGrid->setEnabled(enabled);
}

void TfrmAdvOSTakeoffMulti::ApplyEntitySelectionMode()
{
    int strictness = 0;
    // The items are looked up by object name among the menu's children, and the result is used
    // without a null test, so the names given in CreateCADOptions must stay the same.
    // "Recommended" is tested first and gives 2 while counting and 1 for other takeoffs.
    if (mnuEntitySelection->findChild<QAction*>("mnuRecommended")->isChecked())
        strictness = fTabletAction == taCount ? 2 : 1;
    else if (mnuEntitySelection->findChild<QAction*>("mnuStrict")->isChecked())
        strictness = 2;
    fSelectedViewer->SetSelectEntity(strictness);
}

void TfrmAdvOSTakeoffMulti::EntitySelectionMenuPopup()
{
    if (mnuEntitySelection->findChild<QAction*>("mnuRecommended")->isChecked())
        return;
    // Brings the two checks in line with the viewer's strictness. A value other than 1 or 2 leaves
    // them as they were.
    const int strictness = fSelectedViewer->SelectEntity();
    if (strictness == 2 || strictness == 1) {
        mnuEntitySelection->findChild<QAction*>("mnuStrict")->setChecked(strictness == 2);
        mnuEntitySelection->findChild<QAction*>("mnuRelaxed")->setChecked(strictness == 1);
    }
}

// An angle or a grid chosen takes the place of the entity snap in the menu; the viewer keeps
// its own snap setting.
void TfrmAdvOSTakeoffMulti::SnapAngleChanged()
{
    TfrmAdvOSTakeoff_Base::SnapAngleChanged();
    // Read after the base handler has run. A value of 0, which actSnap90Execute uses to switch the
    // angle off, leaves the entity snap check alone.
    if (SnapAngle() > 0) {
        const QSignalBlocker block(actSnapEntityPoint);
        actSnapEntityPoint->setChecked(false);
    }
}

void TfrmAdvOSTakeoffMulti::SnapGridChanged()
{
    TfrmAdvOSTakeoff_Base::SnapGridChanged();
    if (SnapGrid() > 0) {
        const QSignalBlocker block(actSnapEntityPoint);
        actSnapEntityPoint->setChecked(false);
    }
}

void TfrmAdvOSTakeoffMulti::actSnap90Execute()
{
    // The snap angle is held as a code and not in degrees, 3 being 90 degrees. The action toggles
    // between 3 and 0 and does not remember an earlier angle: starting from 1, the first call
    // gives 3 and the next one 0.
    constexpr int ninety = 3;
    SetSnapAngle(SnapAngle() == ninety ? 0 : ninety);
}

} // namespace tarn
