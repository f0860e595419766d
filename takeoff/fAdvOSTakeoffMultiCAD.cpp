// The CAD side of the multi-drawing window: its CAD viewer, loading a CAD drawing through the
// open dialog, layouts, the CAD display options, external references, the CAD layers and the
// CAD settings. The CAD viewer's headers cannot share a translation unit with the raster
// viewer's, so this file is built on its own.

#include "takeoff/fAdvOSTakeoffMulti.h"

#include "Components/oem/TarnPaths.h"
#include "Components/oem/TarnStrings.h"
#include "display/cad/TarnAdvDXFViewer.h"
#include "display/layers/TarnLayerPanel_II.h"
#include "files/dlgShellOpenAdv.h"
#include "files/dlgXRefs.h"
#include "platform/shell/ScriptedAnswers.h"
#include "ui/ActionList.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QScopedValueRollback>
#include <QToolBar>

#include <tuple>

namespace tarn {

// Must run before the other CAD methods, as most of them use DXFViewer without a null check.
// pnlTakeoff needs its layout by then, because the viewer is added to it here. The viewer starts
// hidden and is registered with DrawingCache and the shared viewer connections.
void TfrmAdvOSTakeoffMulti::CreateCADViewer()
{
    DXFViewer = new TTarnAdvDXFViewer(pnlMain);
    DXFViewer->setParent(pnlTakeoff);
    pnlTakeoff->layout()->addWidget(DXFViewer);
    DXFViewer->setObjectName("DXFViewer");
    DXFViewer->SetUseRegistry(false);
    DXFViewer->SetTakeoffCursor(1781);
    // SetFont takes a non-const pointer, hence the cast. The pointer refers to this window's own
    // font object, not to a copy.
    DXFViewer->SetFont(const_cast<QFont*>(&font()));
    DXFViewer->SetSubWindowCaption("Sirvella XL");
    DXFViewer->SetShowElevation(false);
    DXFViewer->Initialize();
    DXFViewer->SetViewScrollBars(false);
    DXFViewer->hide();
    DrawingCache.SetCADViewer(DXFViewer);
    ConnectViewer(DXFViewer);
    // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so SelectLayout
    // can move the box without coming back through LayoutBoxSelect.
    connect(cmbLayout, &QComboBox::activated, this,
            [this](int index) { Guarded([this, index] { LayoutBoxSelect(index); }); });
}

TTarnCustomViewer* TfrmAdvOSTakeoffMulti::CADViewer() const
{
    return DXFViewer;
}

// Empty until the viewer exists. After a full load this is the display name, which LoadCADDrawing
// sets last.
std::string TfrmAdvOSTakeoffMulti::CADFileName() const
{
    return DXFViewer ? DXFViewer->FullFileName() : std::string();
}

int TfrmAdvOSTakeoffMulti::CADPage() const
{
    return DXFViewer ? DXFViewer->PageNo() : 0;
}

// Loads through the open dialog's buffer, hands the graphic to the viewer, then refills the layout
// box and picks a layout. False means that LoadCAD failed or a std::exception was thrown; the
// viewer type and selected viewer have already been switched to CAD by then and stay so.
bool TfrmAdvOSTakeoffMulti::LoadCADDrawing(const std::string& sDisplayName,
                                           const std::string& sLoadName, int iDisplayPage,
                                           int& iLoadPage, bool bReload)
{
    TTarnAdvDrawListN& engine = TarnDrawListOS1;
    TTarnDrawingListOS& list = engine.DrawingListOS();
    const TbsFileType kind = DrawingFileType(sLoadName);
    // The extension is lowercased first, so "PLAN.PLT" turns auto scale on just as "plan.plt"
    // does.
    fUseAutoScale = LowerCase(ExtractFileExt(sLoadName)) == ".plt" || kind == bsft_CAD2;
    list.SetViewerType(tv_CAD);
    SetSelectedViewer(DXFViewer);
    try {
        // A bsft_CAD2 file already in the viewer needs only a change of layout. This relies on the
        // layout box still being filled from the earlier load.
        if (kind == bsft_CAD2 && LowerCase(DXFViewer->FullFileName()) == LowerCase(sLoadName)) {
            SelectLayout(iLoadPage);
            fUseAutoScale = true;
            return true;
        }
        TDrawingBuffer& buffer = fOpenDialog->Buffer();
        {
            // The guard puts the old value back on every way out of this block, including the
            // failed load's return and an exception.
            const QScopedValueRollback ignore(fIgnoreSizeChange, true);
            // Only a reload passes on the search paths kept for this entry; a first load starts
            // with an empty string.
            buffer.SetXRefSearchPath(bReload ? list.getXRefSearchPaths(engine.DrawingIndex())
                                             : std::string());
            if (!buffer.LoadCAD(sLoadName, iLoadPage, bReload))
                return false;
            // The graphic is handed over unless the buffer did not reload and the viewer already
            // has the same name and page. With page 2 showing and page 3 asked for, it is handed
            // over.
            if (!(buffer.Reloaded() == false && DXFViewer->FullFileName() == sLoadName &&
                  DXFViewer->PageNo() == iLoadPage))
                DXFViewer->SetFileNamePaged(sLoadName, iLoadPage, buffer.CADGraphic());
            DXFViewer->SetCustomDraw(false);
            DXFViewer->SetRotation(0);
            cmbLayout->clear();
            // Empty layouts are skipped, so box items and drawing layouts can be numbered
            // differently: with layouts A, B (empty) and C, C is item 1 but layout 2. Each item
            // therefore carries its layout pointer as data.
            for (int i = 0; i < DXFViewer->LayoutCount(); ++i)
                if (TsgDXFLayout* layout = DXFViewer->getLayouts(i); layout && !layout->Empty())
                    cmbLayout->addItem(QString::fromStdString(layout->Name),
                                       QVariant::fromValue<void*>(layout));
            // Reads the box's items, so it has to follow the loop that fills them.
            RebuildLayoutMenu();
            // Must come before SelectLayout, which takes a hidden box as the sign that the page
            // number decides the layout.
            SetToolbarWidgetVisible(cmbLayout, kind != bsft_CAD2);
            SetToolbarWidgetVisible(lblLayout, kind != bsft_CAD2);
            SelectLayout(iLoadPage);
            DXFViewer->SetFullFileName(sDisplayName);
        }
        list.SetFirstOpen(false);
        ShowDrawingName();
        // Each path ends with a line break, so "refs" and "img" become "refs\r\nimg\r\n". A later
        // reload reads this string back; without a search list an empty string is stored.
        std::string paths;
        if (const std::vector<std::string>* search = buffer.XRefSearchPath())
            for (const std::string& path : *search)
                paths += path + "\r\n";
        list.setXRefSearchPaths(engine.DrawingIndex(), paths);
        SetCADGridFromPicture();
        (void)iDisplayPage;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

namespace {

// An item index outside the box yields an invalid QVariant, and so a null pointer.
TsgDXFLayout* LayoutOfItem(const QComboBox& box, int item)
{
    return static_cast<TsgDXFLayout*>(box.itemData(item).value<void*>());
}

// A control placed on a toolbar is shown through its action.
bool ToolbarWidgetHidden(QWidget* widget)
{
    if (auto* bar = qobject_cast<QToolBar*>(widget->parentWidget()))
        for (QAction* action : bar->actions())
            if (bar->widgetForAction(action) == widget)
                return !action->isVisible();
    return widget->isHidden();
}

} // namespace

// The menu's items carry the layout's index in the drawing as their tag.
void TfrmAdvOSTakeoffMulti::RebuildLayoutMenu()
{
    mnuSelectLayout->clear();
    // A QActionGroup is exclusive by default, so checking one layout unchecks the others.
    auto* group = new QActionGroup(mnuSelectLayout);
    for (int item = 0; item < cmbLayout->count(); ++item) {
        TsgDXFLayout* layout = LayoutOfItem(*cmbLayout, item);
        // Finds the layout's position in the drawing by comparing pointers, since the item number
        // does not count empty layouts.
        int index = 0;
        while (index < DXFViewer->LayoutCount() && DXFViewer->getLayouts(index) != layout)
            ++index;
        QAction* entry = mnuSelectLayout->addAction(cmbLayout->itemText(item));
        entry->setCheckable(true);
        SetActionTag(*entry, index);
        group->addAction(entry);
        connect(entry, &QAction::triggered, this, [this, layout] {
            Guarded([this, layout] {
                // The item is looked up when the entry is triggered. If the layout is no longer in
                // the box, findData gives -1 and LayoutBoxSelect does nothing.
                const int chosen = cmbLayout->findData(QVariant::fromValue<void*>(layout));
                cmbLayout->setCurrentIndex(chosen);
                LayoutBoxSelect(chosen);
            });
        });
    }
}

// Stores the box's item index, not the drawing's layout index; SelectLayout reads it back as such.
void TfrmAdvOSTakeoffMulti::LayoutBoxSelect(int item)
{
    TsgDXFLayout* layout = item >= 0 ? LayoutOfItem(*cmbLayout, item) : nullptr;
    if (!layout)
        return;
    DXFViewer->ChangeLayout(layout);
    TarnDrawListOS1.SetLayoutIndex(item);
}

// The layout box lists the drawing's layouts that are not empty; the entry keeps the box's
// item index. A DWF drawing (layout box hidden) shows the layout of its page.
void TfrmAdvOSTakeoffMulti::SelectLayout(int page)
{
    if (cmbLayout->count() == 0)
        return;
    const int before = cmbLayout->currentIndex();
    const bool hidden = ToolbarWidgetHidden(cmbLayout);
    int item = 0;
    if (hidden) {
        // Pages count from 1 and items from 0, so page 3 selects item 2.
        item = page - 1;
    } else if (TarnDrawListOS1.LayoutIndex() == -1) {
        // -1 means no layout is stored for the entry. The dialog's default is an index into the
        // drawing's layouts, so findData turns it into an item; an empty default layout is not in
        // the box and gives -1.
        const int layout = fOpenDialog ? fOpenDialog->DefaultLayout() : 0;
        if (layout >= 0 && layout < DXFViewer->LayoutCount())
            item = cmbLayout->findData(QVariant::fromValue<void*>(DXFViewer->getLayouts(layout)));
    } else {
        item = TarnDrawListOS1.LayoutIndex();
    }
    // Catches a failed lookup as well as an index that does not fit this drawing: a stored 4 in a
    // box of three items falls back to item 0.
    if (item < 0 || item >= cmbLayout->count())
        item = 0;
    cmbLayout->setCurrentIndex(item);
    TsgDXFLayout* layout = LayoutOfItem(*cmbLayout, item);
    if (layout && DXFViewer->CurrentLayout() != layout)
        DXFViewer->ChangeLayout(layout);
    TarnDrawListOS1.SetLayoutIndex(item);
    // Only a page change with the box hidden reapplies the entry's rotation, starting from 0.
    if (item != before && hidden) {
        DXFViewer->SetRotation(0);
        if (TarnDrawListOS1.Rotation() != 0)
            DXFViewer->doRotate(TarnDrawListOS1.Rotation(), clWhite);
    }
}

// The grid corners are the picture's screen corners converted to drawing coordinates, so the
// result depends on the layout and view in force at the call.
void TfrmAdvOSTakeoffMulti::SetCADGridFromPicture()
{
    const TRect r = DXFViewer->PictureRect();
    TarnDrawListOS1.GridStart = DXFViewer->PointScreenToDrawing({r.Left, r.Top});
    TarnDrawListOS1.GridEnd = DXFViewer->PointScreenToDrawing({r.Right, r.Bottom});
}

void TfrmAdvOSTakeoffMulti::RefitCADView()
{
    DXFViewer->RestoreToFullSize();
}

// The CAD viewer refuses ZoomAtScreen; it zooms at the stored origin (the picture's centre in
// screen pixels) through ZoomAt.
void TfrmAdvOSTakeoffMulti::ApplyStoredCADView()
{
    DXFViewer->ZoomAt(TarnDrawListOS1.ZoomOrigin().X, TarnDrawListOS1.ZoomOrigin().Y,
                      TarnDrawListOS1.Zoom());
}

// The entry's own display options (not a cell's) go to the CAD viewer and check their
// actions, so that what the pairs stored returns with the drawing; the hatch switch applies
// to DWG drawings only.
void TfrmAdvOSTakeoffMulti::ApplyCADDisplayOptions()
{
    const TTarnDrawingListOS& list = TarnDrawListOS1.DrawingListOS();
    const bool colors = list.ShowColors_Dwg();
    const bool thick = list.ShowThickLines_Dwg();
    const bool white = list.WhiteBackground_Dwg();
    DXFViewer->SetDisplayColor(colors);
    DXFViewer->SetDisplayWeighted(thick);
    DXFViewer->SetDisplayWhiteBackground(white);
    for (auto [on, off, value] : {std::tuple{actCADColor, actCADMono, colors},
                                  std::tuple{ACTCADThickLines, actCADThinLines, thick},
                                  std::tuple{actCADBonW, actCADWonB, white}}) {
        // With signals blocked, setting the check marks emits no toggled signal. The two actions
        // of a pair always get opposite states: colors true checks actCADColor and unchecks
        // actCADMono.
        const QSignalBlocker onBlock(on);
        const QSignalBlocker offBlock(off);
        on->setChecked(value);
        off->setChecked(!value);
    }
    SetHatchState(IsDwgFile(DXFViewer->FullFileName()), list.EnableHatches());
}

void TfrmAdvOSTakeoffMulti::actXRefsExecute()
{
    Tdlg_XRefs dialog(this);
    dialog.SetAppColor(FormStyler()->AppColor());
    dialog.SetTheme(Theme());
    dialog.SetDialogCaption("External References");
    dialog.SetINIFile(fSaver->IniName());
    dialog.SetUseINI(!fSaver->UseRegistry());
    dialog.HelpFile = HelpFile;
    dialog.HelpContext = 7130;
    // The dialog gets the address of the viewer's own collection, which must stay in place until
    // the modal run ends.
    dialog.XRefCollection = &DXFViewer->ExternalReferences();
    WhileBusy([&] { return ExecModal(dialog); });
}

void TfrmAdvOSTakeoffMulti::FreezeCADLayers(const std::string& frozen)
{
    DXFViewer->FreezeLayers(frozen);
}

std::string TfrmAdvOSTakeoffMulti::CADFrozenLayers() const
{
    return DXFViewer->CreateFrozenLayerString();
}

// Passes the entry's stored visible layers through the panel and writes the string back before the
// layer actions are updated and the viewer is redrawn.
void TfrmAdvOSTakeoffMulti::HandleCADLayers()
{
    LayerPanel->setProperty("helpContext", 3650);
    std::string visible = TarnDrawListOS1.LayersVisible();
    LayerPanel->HandleCADLayers(DXFViewer, visible, false, true);
    TarnDrawListOS1.SetLayersVisible(visible);
    EnableLayerActions();
    ShowLayerPanelArea();
    DXFViewer->Invalidate();
}

// The keys must match those in SaveCADSettings, or a saved choice will not be found again.
void TfrmAdvOSTakeoffMulti::RestoreCADSettings(TTarnSaver& saver)
{
    DXFViewer->SetEntitySnap(saver.restoreBool("CAD Snap Entity Point", true));
    DXFViewer->SetSelectEntity(saver.restoreInteger("CAD Entity Selection Type", 2));
    DXFViewer->SetSelectEntityEnable(saver.restoreBool("CAD Entity Selection", false));
}

void TfrmAdvOSTakeoffMulti::SaveCADSettings(TTarnSaver& saver)
{
    saver.saveBool("CAD Snap Entity Point", DXFViewer->EntitySnap());
    saver.saveInteger("CAD Entity Selection Type", DXFViewer->SelectEntity());
    saver.saveBool("CAD Entity Selection", DXFViewer->SelectEntityEnable());
}

} // namespace tarn
