// The on-screen manager's preview: the viewer area, showing the selected drawing through the
// host's open dialog, locating missing files, and saving a rotated or resized page as PNG.

#include "files/dlgAdvDwgMgr_OS.h"

#include "Components/oem/TarnPaths.h"
#include "Components/oem/TarnStrings.h"
#include "display/TarnCursors.h"
#include "display/TarnRubberband.h"
#include "display/TarnViewerMouseIF.h"
#include "display/cad/TarnAdvDXFViewer.h"
#include "display/layers/TarnLayerPanel_II.h"
#include "display/pdf/TarnVectorImage.h"
#include "display/takeoff/TarnAdvVectorViewer.h"
#include "files/DrawingFileChange.h"
#include "files/DwgMgrRules.h"
#include "files/dlgAdvNoFile.h"
#include "files/dlgAdvUpdateDrawing.h"
#include "files/dlgShellOpenAdv.h"
#include "model/AdvDrawListN.h"
#include "platform/cad/CadTables.h"
#include "platform/cad/TsgCADImage.h"
#include "platform/core/ScopeExit.h"
#include "platform/qt/QtConvert.h"
#include "platform/raster/RasterFile.h"
#include "platform/shell/HelpViewer.h"
#include "platform/shell/ScriptedAnswers.h"
#include "widgets/BoundedWait.h"
#include "widgets/KeptPanelWidth.h"
#include "widgets/TarnAdvOfficeCheckBox.h"
#include "widgets/TarnAdvOfficeRadioGroup.h"
#include "widgets/TarnAdvRoundingCombo.h"
#include "widgets/TarnAdvToolbar.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QTimer>

#include <QLineEdit>
#include <chrono>
#include <filesystem>
#include <optional>

namespace tarn {

namespace {

// The "not found" picture of the missing-file panel: a sheet with a question mark.
QPixmap DwgMgrNotFoundPicture()
{
    // The size equals that of imgNotFound. The sheet leaves 60 pixels on both sides, 60 + 100 + 60
    // = 220, and ends at 15 + 130 = 145, just above the caption strip that begins at 148.
    QPixmap picture(220, 170);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setPen(QPen(Qt::gray, 2));
    p.drawRect(60, 15, 100, 130);
    QFont font = p.font();
    font.setPixelSize(72);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(192, 0, 0));
    p.drawText(QRect(60, 15, 100, 130), Qt::AlignCenter, "?");
    font.setPixelSize(14);
    font.setBold(false);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 148, 220, 20), Qt::AlignCenter, "Drawing File Not Found");
    return picture;
}

} // namespace

// Builds the layer panel beside the viewer area. Both viewers and the missing-file panel share one
// grid cell, so which of them is seen depends only on which was raised last: SetSelectedViewer
// raises a viewer, LocateMissingFile the panel.
void TdlgAdvDwgMgr_OS::CreateViewerPanel(QWidget* parent)
{
    auto* row = new QHBoxLayout(parent);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* splLayers = new QSplitter(Qt::Horizontal, parent);
    splLayers->setObjectName("splLayers");
    row->addWidget(splLayers);
    LayerPanel = new TTarnLayerPanel_II(splLayers);
    LayerPanel->setMinimumWidth(120);
    LayerPanel->setProperty("helpContext", 4210);
    LayerPanel->setVisible(false);
    pnlViewer = new QWidget(splLayers);
    pnlViewer->setObjectName("pnlViewer");
    pnlViewer->setProperty("helpContext", 6190);
    // The layer panel was created first and is index 0 of the splitter. Index 1 is the viewer
    // area, which takes the extra width when the window grows.
    splLayers->setStretchFactor(1, 1);
    fLayerPanelWidth = new TKeptPanelWidth(splLayers, LayerPanel, 78);
    auto* stack = new QGridLayout(pnlViewer);
    stack->setContentsMargins(0, 0, 0, 0);
    LEADViewer = new TTarnAdvVectorViewer(pnlViewer);
    LEADViewer->setObjectName("LEADViewer");
    LEADViewer->setProperty("helpContext", 3530);
    DXFViewer = new TTarnAdvDXFViewer(pnlViewer);
    DXFViewer->setObjectName("DXFViewer");
    pnlNoFile = new QWidget(pnlViewer);
    pnlNoFile->setObjectName("pnlNoFile");
    pnlNoFile->setAutoFillBackground(true);
    auto* noFile = new QGridLayout(pnlNoFile);
    imgNotFound = new QLabel(pnlNoFile);
    imgNotFound->setFixedSize(220, 170);
    imgNotFound->setPixmap(DwgMgrNotFoundPicture());
    noFile->addWidget(imgNotFound, 0, 0, Qt::AlignCenter);
    for (QWidget* w :
         {static_cast<QWidget*>(LEADViewer), static_cast<QWidget*>(DXFViewer), pnlNoFile})
        stack->addWidget(w, 0, 0);
    LEADViewer->installEventFilter(this);
    DXFViewer->installEventFilter(this);
    LEADViewer->raise();
    for (TTarnCustomViewer* viewer :
         {static_cast<TTarnCustomViewer*>(LEADViewer), static_cast<TTarnCustomViewer*>(DXFViewer)})
        viewer->SetTakeoffCursor(crTarnTakeoff1);
}

// Wires the viewers, the mouse interface and the layer panel to this window. It needs the widgets
// made by CreateViewerPanel, and the raw pointers captured here must stay valid as long as the
// handlers do.
void TdlgAdvDwgMgr_OS::ConnectViewers()
{
    for (TTarnCustomViewer* viewer : {static_cast<TTarnCustomViewer*>(LEADViewer),
                                      static_cast<TTarnCustomViewer*>(DXFViewer)}) {
        // The annotations are drawn inside the viewer's paint: an error is shown after it,
        // once for the drawing shown.
        viewer->OnDraw = [this, viewer](TObject*) {
            // Both viewers have this handler, but the annotations belong to the drawing shown, so
            // a paint of the other viewer draws none. TakeComments resets fAnnotationErrorShown,
            // which lets the next drawing report its own error.
            if (viewer == fSelectedViewer)
                RunPaintHandler(
                    *this, fAnnotationErrorShown, [this] { DrawAnnotations(); },
                    [this](const std::string& message) { ShowHandlerError(message); });
        };
        viewer->OnStatusChange = [this](TObject*) { ViewerStatusChange(); };
    }
    DXFViewer->OnSizeChange = [this](TObject*) { ViewerStatusChange(); };
    MouseIF->OnMousePoint = [this](int Button, TShiftState, int X, int Y, bool, TObject*) {
        if (Button == 1)
            Guarded([this, X, Y] { ViewerLeftPoint(X, Y); });
    };
    MouseIF->OnMouseMove = [this](TShiftState, int X, int Y, TObject*) {
        Guarded([this, X, Y] { ViewerMouseMove(X, Y); });
    };
    // The layer panel reads and writes the layer texts of the list's current entry. The list's
    // drawing index must therefore stand on the drawing shown whenever the panel is used.
    LayerPanel->OnGetLayerVisibility = [this](std::string& text, TObject*) {
        text = fList->LayersVisible();
    };
    LayerPanel->OnUpdateLayerVisibility = [this](const std::string& text, TObject*) {
        fList->SetLayersVisible(text);
    };
    LayerPanel->OnGetLayerFreeze = [this](std::string& text, TObject*) {
        text = fList->LayersFrozen();
    };
    LayerPanel->OnUpdateLayerFreeze = [this](const std::string& text, TObject*) {
        fList->SetLayersFrozen(text);
    };
    // Only the raster and PDF viewer is repainted from here; with the CAD viewer selected these
    // clicks do nothing in this window.
    auto repaintRaster = [this] {
        if (fSelectedViewer == static_cast<TTarnCustomViewer*>(LEADViewer))
            LEADViewer->InvalidateControl();
    };
    LayerPanel->OnInvalidateSnapMatrix = [this](TObject*) {
        if (fSelectedViewer == static_cast<TTarnCustomViewer*>(LEADViewer))
            LEADViewer->SetSnapMatrixValid(false);
    };
    LayerPanel->OnLayerClick = [repaintRaster](int, bool, TObject*) { repaintRaster(); };
    LayerPanel->OnShowAllClick = [repaintRaster](TObject*) { repaintRaster(); };
    LayerPanel->OnShowNoneClick = [repaintRaster](TObject*) { repaintRaster(); };
    LayerPanel->OnCloseClick = [this](TObject*) {
        // setChecked does not emit triggered, so the panel is brought in line by the call that
        // follows.
        Action("actShowLayers")->setChecked(false);
        UpdateLayerPanel();
    };
    // The panel's own help button asks for its topic directly, without the help cursor.
    LayerPanel->OnHelpClick = [this](TObject*) {
        if (!HelpFile.empty())
            HelpViewer().ShowTopic(HelpFile, LayerPanel->property("helpContext").toInt());
    };
    connect(pcMain, &QTabWidget::currentChanged, this, [this] {
        // Page changes made while the window is hidden load nothing.
        if (pcMain->currentWidget() == tsDrawings && isVisible())
            Guarded([this] { EnterDrawingsPage(); });
    });
}

void TdlgAdvDwgMgr_OS::SetOpenDialog(TdlgShellOpenAdv* value)
{
    // LEADViewer shows the image inside the dialog's buffer and does not get one of its own. The
    // dialog must outlive that use, or null must be set first; without a dialog the three loaders
    // return false.
    fOpenDialog = value;
    LEADViewer->SetLEADImage(value ? &value->Buffer().LeadImage() : nullptr);
}

// ---- Comments -----------------------------------------------------------------------------

void TdlgAdvDwgMgr_OS::TakeComments(int drawing)
{
    // Both flags belong to one drawing and start afresh with each.
    fCommentsUnreadable = false;
    fAnnotationErrorShown = false;
    try {
        Annotation1.SetText(fList->getDrawingComments(drawing));
    } catch (const std::exception& e) {
        // Comments that cannot be read stay in the entry as they are.
        Annotation1.Clear();
        // Keeps StorePendingComments from writing the emptied annotations over the text that could
        // not be read.
        fCommentsUnreadable = true;
        ShowMessage("Annotations",
                    std::string("The drawing's annotations cannot be read: ") + e.what(), mtError,
                    TMsgDlgButtons{mbOK});
    }
}

void TdlgAdvDwgMgr_OS::StorePendingComments()
{
    // A pending number of -1 means that no drawing was shown. The upper test covers a list that
    // has become shorter since.
    if (fPendingDrawing < 0 || fPendingDrawing >= fList->Count() || fCommentsUnreadable)
        return;
    fList->setDrawingComments(fPendingDrawing, Annotation1.Text());
}

// ---- Showing a drawing --------------------------------------------------------------------

void TdlgAdvDwgMgr_OS::ShowSelectedDrawing(bool Reload)
{
    // Leaves the former drawing, then shows the selected one. Leaving stores its comments and may
    // save its page; showing picks a loader by file type and ends in FinishShow. Reload forces a
    // new load of the drawing already shown.
    fSelectedCount = SelectedCount();
    const bool one = fSelectedCount == 1;
    for (TTarnAdvToolbar* bar : {atbAnnotate, atbCAD, atbVectorPDF})
        bar->setEnabled(one);
    MouseIF->SetPopupMenu(one ? popDrawing : nullptr);
    for (TTarnCustomViewer* viewer :
         {static_cast<TTarnCustomViewer*>(LEADViewer), static_cast<TTarnCustomViewer*>(DXFViewer)})
        viewer->SetViewPopupMenu(one ? popDrawing : nullptr);
    fShown = true;
    // Must come before the viewer is deselected and before the list index moves:
    // SaveDrawingChanges acts only while LEADViewer is selected and the pending drawing is the
    // list's current one.
    if (fPendingDrawing >= 0) {
        StorePendingComments();
        if (!fSkipSave)
            SaveDrawingChanges(fPendingDrawing);
    }
    // Kept for the case below where the same drawing is selected again and its viewer can simply
    // be put back.
    TTarnCustomViewer* old = fSelectedViewer;
    SetSelectedViewer(nullptr);
    // The request to skip saving holds for one call, and is used up even if the show ends at the
    // next test.
    fSkipSave = false;
    if (fInhibitChanges || fList->Count() == 0) {
        UpdateLayerPanel();
        return;
    }
    if (CurrentItem() < 0)
        return;
    const TScopedScreenCursor hourglass(crHourGlass);
    // Filling the controls below may report changes that lead back here; while the flag is set,
    // such a nested call stops before it loads anything.
    const QScopedValueRollback suppress(fInhibitChanges, true);
    // Repainting of the drawings' tabs held back until the preview is in place.
    const bool repaint = tsDrawings->updatesEnabled();
    tsDrawings->setUpdatesEnabled(false);
    const TScopeExit repaintAgain([this, repaint] { tsDrawings->setUpdatesEnabled(repaint); });
    const int i = ItemDrawing(CurrentItem());
    fDrawingIndex = i;
    // The loaders and the property controls read the list's current entry, so the index has to
    // move before any of them runs.
    fList->SetDrawingIndex(i);
    EnableAnnotationActions(false);
    ShowDrawingProperties(false);
    // The same drawing without Reload is still in its viewer, so nothing is read again.
    if (i == fPendingDrawing && !Reload) {
        SetSelectedViewer(old);
        EnableAnnotationActions(true);
        ShowDrawingProperties(true);
        return;
    }
    fPendingDrawing = i;
    // The drawing's own comments from now on, so that a failed show stores them back
    // unchanged and the missing-file panel shows no other drawing's annotations.
    TakeComments(i);
    if (!std::filesystem::exists(fList->FileName()) && !LocateMissingFile()) {
        UpdateLayerPanel();
        return;
    }
    // The preview shows the drawing fitted; its warnings are for the window that opens it.
    TDrawingBuffer* const quiet = fOpenDialog ? &fOpenDialog->Buffer() : nullptr;
    const bool warnIncomplete = quiet && quiet->WarnIncomplete;
    if (quiet)
        quiet->WarnIncomplete = false;
    // Puts the former setting back on each way out, failed loads included, because the buffer is
    // shared with the open dialog.
    const TScopeExit warnAgain([quiet, warnIncomplete] {
        if (quiet)
            quiet->WarnIncomplete = warnIncomplete;
    });
    // Stays false for a file type without a loader and for a failed load. No viewer is selected
    // then, as it was cleared above.
    bool loaded = false;
    switch (DrawingFileType(fList->FileName())) {
    case bsft_LEAD:
        loaded = LoadRaster(Reload);
        break;
    case bsft_PDF:
        loaded = LoadPdf(Reload);
        break;
    case bsft_CAD:
    case bsft_CAD2:
        loaded = LoadCad();
        break;
    default:
        break;
    }
    if (loaded)
        FinishShow();
}

// Returns true only after the entry has been given another path, so that the caller can go on
// loading. A refusal in the first dialog puts the missing-file panel on top.
bool TdlgAdvDwgMgr_OS::LocateMissingFile()
{
    TdlgAdvNoFile noFile(this);
    noFile.SetTheme(Style());
    noFile.SetINIFile(GetINIFile());
    noFile.SetUseINI(true);
    noFile.HelpFile = HelpFile;
    noFile.setFont(font());
    noFile.SetFileName(fList->FileName());
    noFile.SetShowBlank(false);
    if (ExecModal(noFile) != 1) {
        pnlNoFile->raise();
        return false;
    }
    if (!OnBrowseDrawingFile)
        return false;
    // The handler may change name, page and result; a result of 0 means that nothing was chosen.
    std::string name = fList->FileName();
    int page = fList->Page();
    int result = 0;
    OnBrowseDrawingFile(name, page, result, true, true, this);
    if (result == 0)
        return false;
    // The same file name and page suggest a file that only changed its folder, so the user is
    // asked how far the new path applies. If "plan.pdf" page 2 is found elsewhere as "Plan.PDF"
    // page 2, the question comes, as case does not count. Another name or page is taken with type
    // 0 and no question.
    if (LowerCase(ExtractFileName(name)) == LowerCase(fList->getDrawingFileName(fPendingDrawing)) &&
        page == fList->Page()) {
        TdlgAdvUpdateDrawing update(this);
        update.setFont(font());
        update.SetTheme(Style());
        update.SetINIFile(GetINIFile());
        update.HelpFile = HelpFile;
        update.SetAllDrawings(fList->PathCount() == 1);
        if (ExecModal(update) != 1)
            return false;
        fList->UpdateDrawingPaths(name, page, update.updateType());
    } else {
        fList->UpdateDrawingPaths(name, page, 0);
    }
    // The loaders read file name and page from the current entry, so the index is set to the
    // pending drawing before they run.
    fList->SetDrawingIndex(fPendingDrawing);
    if (fOpenDialog)
        fOpenDialog->Buffer().SetLoadedPage(-1);
    return true;
}

// Reads the page into the buffer's image, settles its resolution and hands it to LEADViewer. Until
// that is done the viewer is marked as failed, so each early return leaves it in that state.
bool TdlgAdvDwgMgr_OS::LoadRaster(bool Reload)
{
    if (!fOpenDialog)
        return false;
    TDrawingBuffer& buffer = fOpenDialog->Buffer();
    LEADViewer->SetDrawingLoaded(false);
    // Failed until the image is in place.
    LEADViewer->SetDrawingLoadError(true);
    if (!buffer.LoadLead(fList->FileName(), fList->Page()))
        return false;
    LEADViewer->SetRotation(Reload ? fList->Rotation() : 0);
    TTarnVectorImage& image = buffer.LeadImage();
    if (EntryTakesFileExtent(fList->FirstOpen(), fList->DpiX())) {
        // A drawing never shown takes what its file gives.
        LEADViewer->SetRotation(0);
        // The handler may change m, and what it leaves is stored in the entry; without a handler
        // that is -1. Resolution and size are read afterwards, so they describe the image as the
        // handler left it.
        double m = -1.0;
        if (OnResizeTif)
            OnResizeTif(m, this);
        fList->SetAcrobat_Multiplier(m);
        fList->SetDpiX(image.BitmapXRes());
        fList->SetDpiY(image.BitmapYRes());
        fList->SetSizeX(image.BitmapWidth());
        fList->SetSizeY(image.BitmapHeight());
    } else if (buffer.Reloaded()) {
        // The entry is what the drawing's takeoff was measured on: the file is shown at its
        // resolution, unturned until the show turns it, and told when it no longer fits.
        LEADViewer->SetRotation(0);
        // The extent is taken before OnResizeTif can change the image. TellIfFileChanged then
        // receives both, the file as read and the image as shown.
        const TDrawingExtent read = ImageExtent(image);
        double m = fList->Acrobat_Multiplier();
        // A replaced multiplier serves this show only: the entry keeps its own, and the last
        // argument of the message call tells that the image was resized for it.
        const std::optional<double> kept = ReplacedRasterMultiplier(m, fList->DpiX(), read.Dpi);
        if (kept)
            m = *kept;
        if (OnResizeTif)
            OnResizeTif(m, this);
        TellIfFileChanged(read, ImageExtent(image), kept.has_value());
    }
    LEADViewer->SetLEADImage(&image);
    // Set last, once the image is in place, because the wait in FinishShow ends as soon as the
    // viewer reports loaded.
    LEADViewer->SetDrawingLoaded(true);
    image.SetMaxZoom(DwgMgrMaxZoom(image.BitmapWidth(), image.BitmapHeight()));
    buffer.SetLEADBufferContents(fo_LEAD);
    return true;
}

// Loads a PDF page either as vectors or as a raster image, depending on the entry's viewer type.
// An entry never shown takes its resolution and size from the page; any other keeps its own and is
// compared with the file.
bool TdlgAdvDwgMgr_OS::LoadPdf(bool Reload)
{
    if (!fOpenDialog)
        return false;
    TDrawingBuffer& buffer = fOpenDialog->Buffer();
    TTarnVectorImage& image = buffer.LeadImage();
    const std::string file = fList->FileName();
    const int page = fList->Page();
    // A drawing never shown (or whose entry holds no resolution) takes what its file gives.
    // Any other is shown at its entry's resolution, and its file is told when it no longer
    // fits. (A vector page keeps the multiplier -1 whenever it is shown, so the multiplier
    // tells nothing here.)
    const bool unshown = EntryTakesFileExtent(fList->FirstOpen(), fList->DpiX());
    LEADViewer->SetDrawingLoaded(false);
    LEADViewer->SetDrawingLoadError(true);
    LEADViewer->SetRotation(Reload ? fList->Rotation() : 0);
    fOpenDialog->SetEnableAcrobat(buffer.AcrobatEnabled() && UseAcrobat);
    buffer.SetAcrobatMultiplier(fList->Acrobat_Multiplier());
    TTarnViewerType type = fList->ViewerType();
    TDrawingExtent read;
    switch (type) {
    case tv_Default:
    case tv_Vector:
    case tv_RasterPDF:
    case tv_Acrobat:
        // Acrobat is never present here: its drawings take the vector way and are fitted,
        // without the question about Acrobat.
        image.SetDoNotParse(false);
        // With -1 no resolution is demanded. An entry at 300 dpi that was shown before asks for
        // 300 again, so measurements taken on it keep their scale.
        if (buffer.LoadVector(file, page, unshown || fList->DpiX() <= 0 ? -1 : fList->DpiX()) != 1)
            return false;
        type = tv_Vector;
        read = ImageExtent(image);
        break;
    default:
        buffer.SetUsePDFEngine(false);
        if (!buffer.LoadLead(file, page))
            return false;
        type = tv_Raster;
        // Noted before ResizeTIF, since afterwards the image no longer shows what the file gave.
        read = ImageExtent(image);
        // Brings the page back to the entry's resolution. With 300 dpi in the entry, 150 dpi in
        // the file and a multiplier of 1.5, m is 300 / 150 * 1.5 = 3. The test on BitmapXRes
        // prevents a division by zero, and a multiplier of 0 or less leaves the page as read.
        if (fList->Acrobat_Multiplier() > 0 && !unshown && image.BitmapXRes() > 0) {
            double m = static_cast<double>(fList->DpiX()) / image.BitmapXRes() *
                       fList->Acrobat_Multiplier();
            buffer.ResizeTIF(m, false);
        }
        break;
    }
    LEADViewer->SetViewerType(type);
    if (unshown) {
        fList->SetAcrobat_Multiplier(buffer.AcrobatMultiplier());
        fList->SetDpiX(image.BitmapXRes());
        fList->SetDpiY(image.BitmapYRes());
        fList->SetSizeX(image.BitmapWidth());
        fList->SetSizeY(image.BitmapHeight());
    } else if (buffer.Reloaded()) {
        TellIfFileChanged(read, ImageExtent(image), false);
    }
    // An image the buffer still held has been through these steps and keeps its state. A vector
    // page needs no change of depth; a raster page that cannot be changed to 8 bits ends the load.
    if (buffer.Reloaded()) {
        LEADViewer->SetRotation(0);
        image.QueryNewPalette();
        if (type != tv_Vector && !image.ChangeTo8Bit())
            return false;
    }
    LEADViewer->SetLEADImage(&image);
    LEADViewer->SetDrawingLoaded(true);
    if (type == tv_Raster)
        image.SetMaxZoom(DwgMgrMaxZoom(image.BitmapWidth(), image.BitmapHeight()));
    // Stores the type really used, so an entry marked tv_Acrobat becomes tv_Vector.
    // SetSelectedViewer reads it later to decide on the vector toolbar.
    fList->SetViewerType(type);
    if (type == tv_Vector)
        LoadPDFLayers(page);
    return true;
}

// Compares three extents: the entry's, the file's as read and the image's as shown.
// DrawingChangedMessage returns no text when they still agree, and then nothing is said. The entry
// itself is not changed.
void TdlgAdvDwgMgr_OS::TellIfFileChanged(const TDrawingExtent& read, const TDrawingExtent& shown,
                                         bool resized)
{
    const TDrawingExtent entry{fList->DpiX(), fList->SizeX(), fList->SizeY()};
    if (const std::optional<std::string> text = DrawingChangedMessage(
            fList->FileName(), entry, fList->Rotation(), read, shown, resized))
        ShowMessage(kDrawingChangedCaption, *text, mtWarning, TMsgDlgButtons{mbOK});
}

// Loads a CAD file or a paged drawing into DXFViewer, resets the display, selects the layout or
// page and then applies the entry's flags. There is no Reload argument, since the buffer tells
// through Reloaded whether it read the file again.
bool TdlgAdvDwgMgr_OS::LoadCad()
{
    if (!fOpenDialog)
        return false;
    TDrawingBuffer& buffer = fOpenDialog->Buffer();
    const std::string file = fList->FileName();
    const TbsFileType kind = DrawingFileType(file);
    // Has to be set before LoadCAD, which needs the paths to find external references while
    // reading.
    buffer.SetXRefSearchPath(fList->getXRefSearchPaths(fPendingDrawing));
    if (!buffer.LoadCAD(file, fList->Page(), true))
        return false;
    DXFViewer->BeginUpdate();
    // Pairs with BeginUpdate on each way out, so the viewer is not left in its update state.
    const TScopeExit endUpdate([viewer = DXFViewer] { viewer->EndUpdate(); });
    DXFViewer->SetFileNamePaged(file, fList->Page(), buffer.CADGraphic());
    // A fresh start for every drawing: line weights, exact ellipses, colours as drawn, a
    // white background with black as the default colour; the entry's flags follow below.
    DXFViewer->SetDisplayWeighted(true);
    DXFViewer->SetDisplayColor(true);
    DXFViewer->SetDisplayWhiteBackground(true);
    if (TsgCADImage* cadImage = DXFViewer->CADImage())
        cadImage->UseWinEllipse = true;
    for (int l = 0; l < DXFViewer->LayerCount(); ++l)
        DXFViewer->setLayerVisible(l, true);
    SetHatchState(fList->EnableHatches());
    DXFViewer->SetEnableHatches(fList->EnableHatches());
    const bool layouts = kind != bsft_CAD2;
    lblLayouts->setVisible(layouts);
    cmbLayouts->setVisible(layouts);
    cmbLayouts->clear();
    // Empty layouts are left out of the combo box and of this vector alike, so one index serves
    // both. If the second of three layouts is empty, row 1 stands for the third.
    std::vector<TsgDXFLayout*> listed;
    for (int l = 0; l < DXFViewer->LayoutCount(); ++l) {
        TsgDXFLayout* layout = DXFViewer->getLayouts(l);
        if (layout && !layout->Empty()) {
            cmbLayouts->addItem(ToQString(layout->Name));
            listed.push_back(layout);
        }
    }
    // For bsft_CAD2 the choice is the loaded page, counted from 1: page 3 gives index 2. For other
    // CAD files the entry's layout replaces it below.
    int item = buffer.LoadedPageCAD() - 1;
    if (layouts) {
        // -1 means that no layout was chosen yet; the file's default is then stored in the entry
        // and used from now on.
        if (fList->LayoutIndex() == -1)
            fList->SetLayoutIndex(buffer.DefaultLayout());
        item = fList->LayoutIndex();
    }
    cmbLayouts->setCurrentIndex(item);
    // The stored index may not exist in the file at hand; the viewer then keeps the layout it has.
    if (item >= 0 && item < static_cast<int>(listed.size()))
        DXFViewer->ChangeLayout(listed[static_cast<size_t>(item)]);
    DXFViewer->SetDrawingLoaded(true);
    LoadCADLayers();
    // These must follow the fresh start above, which would otherwise overwrite the entry's own
    // display flags.
    DXFViewer->SetDisplayColor(fList->ShowColors_Dwg());
    DXFViewer->SetDisplayWeighted(fList->ShowThickLines_Dwg());
    DXFViewer->SetDisplayWhiteBackground(fList->WhiteBackground_Dwg());
    // A newly read drawing is unturned; FinishShow then applies the entry's rotation.
    if (buffer.Reloaded())
        DXFViewer->SetRotation(0);
    return true;
}

// Last step of a successful load: waits for the viewer, selects and fits it, turns it to the
// entry's rotation and opens the controls. Only here does a drawing count as shown.
void TdlgAdvDwgMgr_OS::FinishShow()
{
    const std::string file = fList->FileName();
    const TbsFileType kind = DrawingFileType(file);
    TTarnCustomViewer* viewer = kind == bsft_CAD || kind == bsft_CAD2
                                    ? static_cast<TTarnCustomViewer*>(DXFViewer)
                                    : static_cast<TTarnCustomViewer*>(LEADViewer);
    // A viewer load ends when the viewer reports loaded or a load error, or with the window.
    // One that never reports is given up after DrawingWaitSeconds, as a load that failed:
    // the manager shows no drawing and takes the next one.
    TBoundedWait wait([this, viewer] { return ViewerLoadEnded(*viewer) || !isVisible(); });
    if (wait.Run(std::chrono::seconds(DrawingWaitSeconds)) == TWaitEnd::TimedOut) {
        // Marks the load as ended for later tests. No viewer was selected yet, so the window stays
        // without a drawing.
        viewer->SetDrawingLoadError(true);
        ShowMessage("Open Drawing", DrawingWaitGivenUpText(file, DrawingWaitSeconds), mtError,
                    TMsgDlgButtons{mbOK});
        UpdateLayerPanel();
        return;
    }
    SetSelectedViewer(viewer);
    FitViewer(viewer);
    // Only the turn still missing is made, so a viewer that already stands at the entry's rotation
    // is not turned a second time.
    if (viewer->Rotation() != fList->Rotation())
        viewer->doRotate(DwgMgrRotationTurn(fList->Rotation(), viewer->Rotation()), 16777215);
    viewer->SetDpiX(fList->DpiX());
    viewer->SetDpiY(fList->DpiY());
    edPath->setToolTip(ToQString(ExtractFilePath(file)));
    lbDrawings->setToolTip(ToQString(fList->getDrawing_Page(fPendingDrawing)));
    cbHidden->setEnabled(true);
    TakeComments(fPendingDrawing);
    EnableAnnotationActions(true);
    ShowDrawingProperties(true);
    // Cleared only after success: a first show that fails takes the file's own resolution and size
    // on the next try.
    fList->SetFirstOpen(false);
    // Takeoff cells were measured on the drawing as it is, so its controls are opened only while
    // there are none.
    EnableDrawingControls(CellCountOf(fPendingDrawing) == 0);
    UpdateLayerPanel();
}

// An error ends the wait just as success does; otherwise a failed load would hold the window until
// the time limit.
bool TdlgAdvDwgMgr_OS::ViewerLoadEnded(const TTarnCustomViewer& viewer) const
{
    return viewer.DrawingLoaded() || viewer.DrawingLoadError();
}

void TdlgAdvDwgMgr_OS::FitViewer(TTarnCustomViewer* viewer)
{
    // A viewer on a page not shown (the window hidden, or the Project page in front) has no
    // size of its own yet: it is fitted when it shows.
    if (!viewer->isVisible()) {
        fRestoreOnShow = true;
        return;
    }
    viewer->RestoreToFullSize();
    // Remembered so that ViewerResized can tell a fitted view from one the user has zoomed.
    fFittedScale = viewer->Scale();
    // The toolbars, the layer panel and the CAD group shown for this drawing resize the
    // viewer only once the layouts have run: fit again then.
    QPointer<TTarnCustomViewer> fitted(viewer);
    // A delay of 0 runs the call once the pending events are handled. The timer is tied to this
    // window and goes with it, and the QPointer turns null if the viewer is destroyed first.
    QTimer::singleShot(0, this, [this, fitted] {
        if (fitted)
            Guarded([&] { ViewerResized(fitted); });
    });
}

void TdlgAdvDwgMgr_OS::FitViewerOnShow()
{
    if (!fRestoreOnShow || !fSelectedViewer)
        return;
    // Cleared before the call, because FitViewer sets the flag again if the viewer is still not
    // visible; the other order would lose that request.
    fRestoreOnShow = false;
    FitViewer(fSelectedViewer);
}

void TdlgAdvDwgMgr_OS::ViewerResized(TTarnCustomViewer* viewer)
{
    // The layer panel and the toolbars of a new drawing change the viewer's size after the
    // fit: a view the user has not zoomed since is fitted again.
    if (viewer != fSelectedViewer || !isVisible() || viewer->Scale() != fFittedScale)
        return;
    // Reached only while the scale equals the one set by the last fit. Fitted at 0.25 and zoomed
    // to 0.5 by the user, the view is left alone.
    viewer->RestoreToFullSize();
    fFittedScale = viewer->Scale();
}

// Makes V the viewer in use, or none when null. Toolbars and property controls are updated even if
// V stays the same, as they also depend on the current entry: a vector PDF and a raster image
// share LEADViewer but not the vector toolbar.
void TdlgAdvDwgMgr_OS::SetSelectedViewer(TTarnCustomViewer* V)
{
    const bool cad = V != nullptr && V == static_cast<TTarnCustomViewer*>(DXFViewer);
    gbCAD->setVisible(cad);
    atbCAD->setVisible(cad);
    atbVectorPDF->setVisible(V != nullptr && V == static_cast<TTarnCustomViewer*>(LEADViewer) &&
                             fList->ViewerType() == tv_Vector && LEADViewer->IsVector());
    ArrangeDrawingsToolbars();
    Action("actShowLayers")->setEnabled(true);
    Action("actLayers")->setEnabled(!Action("actShowLayers")->isChecked());
    for (QWidget* w : {static_cast<QWidget*>(lblRounding), static_cast<QWidget*>(cmbRounding),
                       static_cast<QWidget*>(cbRoundUp), static_cast<QWidget*>(rgUnits),
                       static_cast<QWidget*>(cbDualScale)})
        w->setVisible(V != nullptr);
    // Setting the viewer again is avoided when the panel already has it.
    if (LayerPanel->Viewer() != V)
        LayerPanel->SetViewer(V);
    if (V == fSelectedViewer)
        return;
    // A null V stops here, so DrawList and MouseIF keep the settings of the last viewer until the
    // next one is chosen.
    fSelectedViewer = V;
    if (!V)
        return;
    V->raise();
    V->setAllTools(0, 1, 3, 0);
    V->SetViewScrollBars(Action("actScrollBars")->isChecked());
    DrawList->SetIsCAD(cad);
    MouseIF->SetViewer(V);
}

// ---- Saving a reworked page -----------------------------------------------------------------

void TdlgAdvDwgMgr_OS::SaveDrawingChanges(int DrawingNo)
{
    // File name, rotation and multiplier are read from the current entry, so DrawingNo must be
    // that entry. CAD drawings are left out by the viewer test, and a disabled Rotate action means
    // that the page must not be replaced.
    if (fSelectedViewer != static_cast<TTarnCustomViewer*>(LEADViewer) ||
        !Action("actRotateDrawing")->isEnabled() || DrawingNo != fList->DrawingNo())
        return;
    const TbsFileType kind = DrawingFileType(fList->FileName());
    bool changed = false;
    if (kind == bsft_LEAD)
        changed = fList->Rotation() != 0 || std::abs(fList->Acrobat_Multiplier()) != 1;
    else if (kind == bsft_PDF)
        changed = fList->Rotation() != 0;
    if (!changed)
        return;
    if (ShowClosePrompt) {
        bool alwaysSave = AlwaysSaveChanges;
        bool showAgain = ShowClosePrompt;
        // Without a handler the answer is No and nothing is written.
        const int answer =
            OnSaveDrawingPrompt ? OnSaveDrawingPrompt(alwaysSave, showAgain, this) : mrNo;
        const bool saved = answer == mrYes && SavePageAsPng(DrawingNo);
        // The choices from the prompt are taken over after No or a save that returned true; a
        // cancelled prompt or a failed save leaves both settings as they were.
        if (answer == mrNo || saved) {
            ShowClosePrompt = showAgain;
            AlwaysSaveChanges = alwaysSave;
        }
    } else if (AlwaysSaveChanges) {
        SavePageAsPng(DrawingNo);
    }
}

// Writes the reworked page to a PNG and makes the entry and the buffer use that file from then on.
// The original file is not changed unless the user picks its name.
bool TdlgAdvDwgMgr_OS::SavePageAsPng(int DrawingNo)
{
    if (!fOpenDialog)
        return false;
    TDrawingBuffer& buffer = fOpenDialog->Buffer();
    std::string name = DwgMgrPngName(fList->getDrawingAndPath(DrawingNo), fList->getPage(DrawingNo),
                                     buffer.MultiplePage());
    const TScopedScreenCursor hourglass(crHourGlass);
    {
        // The save dialog starts in the proposed name's folder with that name.
        QFileDialog dialog(this);
        dialog.setObjectName("dlgSaveDrawing");
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setDefaultSuffix("png");
        dialog.setNameFilter("Portable Network Graphics (*.png)");
        dialog.setDirectory(ToQString(ExtractFilePath(name)));
        dialog.selectFile(ToQString(ExtractFileName(name)));
        // Leaving the file dialog returns true, so SaveDrawingChanges keeps the prompt's choices;
        // false is for a missing open dialog or a failed write.
        if (ExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return true;
        name = FromQString(dialog.selectedFiles().front());
    }
    TTarnVectorImage& image = buffer.LeadImage();
    // The page's own depth; PNG at the writer's default compression and without flags (the
    // raster layer's flag 1 appends a page, which PNG files do not have).
    if (!image.Save(name, rffPng, image.BitmapBits(), 0, 0))
        return false;
    // Runs only after a successful write, since from here on the drawing refers to the new file. A
    // PNG holds one page, hence page 1 and the raster type, whatever the source was.
    buffer.ConvertToRaster(name, 1);
    fList->SetDrawingIndex(DrawingNo);
    fList->ReplaceDrawingFileInfo(name, 1, tv_Raster);
    fList->UpdateAfterSave(image.BitmapWidth(), image.BitmapHeight(), image.BitmapXRes(),
                           image.BitmapYRes(), tv_Raster, 1, 0);
    // The saved pixels already include the turn, so a remaining rotation would turn the page
    // twice.
    LEADViewer->SetRotation(0);
    // Only the text of the matching row changes, so the selection stays untouched. A drawing
    // without a row, such as a hidden one, simply finds no match.
    for (int row = 0; row < lbDrawings->count(); ++row)
        if (ItemDrawing(row) == DrawingNo)
            lbDrawings->item(row)->setText(ToQString(fList->getDrawing_Page(DrawingNo)));
    return true;
}

} // namespace tarn
