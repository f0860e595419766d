// The CAD side of the multi-drawing window: its CAD viewer, loading a CAD drawing through the
// open dialog, layouts, the CAD display options and the CAD settings. The CAD viewer's headers
// cannot share a translation unit with the raster viewer's, so this file is built on its own.

#include "takeoff/fAdvOSTakeoffMulti.h"

#include "Components/oem/TarnPaths.h"
#include "Components/oem/TarnStrings.h"
#include "display/cad/TarnAdvDXFViewer.h"
#include "display/layers/TarnLayerPanel_II.h"
#include "files/dlgShellOpenAdv.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QScopedValueRollback>
#include <QToolBar>

namespace tarn {

void TfrmAdvOSTakeoffMulti::CreateCADViewer()
{
    DXFViewer = new TTarnAdvDXFViewer(pnlMain);
    DXFViewer->setParent(pnlTakeoff);
    pnlTakeoff->layout()->addWidget(DXFViewer);
    DXFViewer->setObjectName("DXFViewer");
    DXFViewer->SetUseRegistry(false);
    DXFViewer->SetTakeoffCursor(1781);
    DXFViewer->SetFont(const_cast<QFont*>(&font()));
    DXFViewer->SetSubWindowCaption("Sirvella XL");
    DXFViewer->SetShowElevation(false);
    DXFViewer->Initialize();
    DXFViewer->SetViewScrollBars(false);
    DXFViewer->hide();
    DrawingCache.SetCADViewer(DXFViewer);
    ConnectViewer(DXFViewer);
    connect(cmbLayout, &QComboBox::activated, this, [this](int index) {
        Guarded([this, index] {
            auto* layout = static_cast<TsgDXFLayout*>(cmbLayout->itemData(index).value<void*>());
            for (int i = 0; i < DXFViewer->LayoutCount(); ++i)
                if (DXFViewer->getLayouts(i) == layout)
                    SelectLayout(i);
        });
    });
}

TTarnCustomViewer* TfrmAdvOSTakeoffMulti::CADViewer() const
{
    return DXFViewer;
}

std::string TfrmAdvOSTakeoffMulti::CADFileName() const
{
    return DXFViewer ? DXFViewer->FullFileName() : std::string();
}

int TfrmAdvOSTakeoffMulti::CADPage() const
{
    return DXFViewer ? DXFViewer->PageNo() : 0;
}

bool TfrmAdvOSTakeoffMulti::LoadCADDrawing(const std::string& sDisplayName,
                                           const std::string& sLoadName, int iDisplayPage,
                                           int& iLoadPage, bool bReload)
{
    TTarnAdvDrawListN& engine = TarnDrawListOS1;
    TTarnDrawingListOS& list = engine.DrawingListOS();
    const TbsFileType kind = DrawingFileType(sLoadName);
    fUseAutoScale = LowerCase(ExtractFileExt(sLoadName)) == ".plt" || kind == bsft_CAD2;
    list.SetViewerType(tv_CAD);
    SetSelectedViewer(DXFViewer);
    try {
        if (kind == bsft_CAD2 && LowerCase(DXFViewer->FullFileName()) == LowerCase(sLoadName)) {
            SelectLayout(iLoadPage);
            fUseAutoScale = true;
            return true;
        }
        TDrawingBuffer& buffer = fOpenDialog->Buffer();
        {
            const QScopedValueRollback ignore(fIgnoreSizeChange, true);
            buffer.SetXRefSearchPath(bReload ? list.getXRefSearchPaths(engine.DrawingIndex())
                                             : std::string());
            if (!buffer.LoadCAD(sLoadName, iLoadPage, bReload))
                return false;
            if (!(buffer.Reloaded() == false && DXFViewer->FullFileName() == sLoadName &&
                  DXFViewer->PageNo() == iLoadPage))
                DXFViewer->SetFileNamePaged(sLoadName, iLoadPage, buffer.CADGraphic());
            DXFViewer->SetCustomDraw(false);
            DXFViewer->SetRotation(0);
            cmbLayout->clear();
            for (int i = 0; i < DXFViewer->LayoutCount(); ++i)
                if (TsgDXFLayout* layout = DXFViewer->getLayouts(i); layout && !layout->Empty())
                    cmbLayout->addItem(QString::fromStdString(layout->Name),
                                       QVariant::fromValue<void*>(layout));
            cmbLayout->setVisible(kind != bsft_CAD2);
            lblLayout->setVisible(kind != bsft_CAD2);
            SelectLayout(iLoadPage);
            DXFViewer->SetFullFileName(sDisplayName);
        }
        list.SetFirstOpen(false);
        ShowDrawingName();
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

void TfrmAdvOSTakeoffMulti::SelectLayout(int layoutIndex)
{
    if (layoutIndex < 0 || layoutIndex >= DXFViewer->LayoutCount())
        return;
    TsgDXFLayout* layout = DXFViewer->getLayouts(layoutIndex);
    if (DXFViewer->CurrentLayout() != layout)
        DXFViewer->ChangeLayout(layout);
    const int item = cmbLayout->findData(QVariant::fromValue<void*>(layout));
    if (item >= 0)
        cmbLayout->setCurrentIndex(item);
    TarnDrawListOS1.SetLayoutIndex(layoutIndex);
}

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

void TfrmAdvOSTakeoffMulti::ApplyStoredCADView()
{
    DXFViewer->ZoomAtScreen(TarnDrawListOS1.ZoomOrigin().X, TarnDrawListOS1.ZoomOrigin().Y,
                            TarnDrawListOS1.Zoom());
}

void TfrmAdvOSTakeoffMulti::ApplyCADDisplayOptions()
{
    const TTarnAdvDrawListN& engine = TarnDrawListOS1;
    DXFViewer->SetDisplayColor(engine.ShowColors());
    DXFViewer->SetDisplayWeighted(engine.ShowThickLines());
    DXFViewer->SetDisplayWhiteBackground(engine.WhiteBackground());
    const bool dwg = SameText(ExtractFileExt(DXFViewer->FullFileName()), ".dwg");
    DXFViewer->SetEnableHatches(dwg && engine.EnableHatches());
}

void TfrmAdvOSTakeoffMulti::FreezeCADLayers(const std::string& frozen)
{
    DXFViewer->FreezeLayers(frozen);
}

std::string TfrmAdvOSTakeoffMulti::CADFrozenLayers() const
{
    return DXFViewer->CreateFrozenLayerString();
}

void TfrmAdvOSTakeoffMulti::HandleCADLayers()
{
    std::string visible = TarnDrawListOS1.LayersVisible();
    LayerPanel->HandleCADLayers(DXFViewer, visible, false, true);
    TarnDrawListOS1.SetLayersVisible(visible);
}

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
