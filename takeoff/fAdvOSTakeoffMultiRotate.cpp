// The Drawing menu and toolbar of the multi-drawing window: turning the drawing by quarter
// turns, by a typed angle or by two points on a line that should be horizontal (deskew), the
// reset that reloads it, and saving a reworked raster drawing as a PNG file that then
// replaces the drawing in the project.

#include "takeoff/fAdvOSTakeoffMulti.h"

#include "Components/oem/TarnNumbers.h"
#include "Components/oem/TarnPaths.h"
#include "Components/oem/TarnStrings.h"
#include "display/TarnCustomViewer.h"
#include "display/takeoff/TarnAdvVectorViewer.h"
#include "files/dlgShellOpenAdv.h"
#include "model/PointList.h"
#include "platform/core/ScopeExit.h"
#include "platform/raster/RasterFile.h"
#include "platform/shell/ScriptedAnswers.h"
#include "takeoff/TakeoffDeskew.h"
#include "takeoff/TarnAdvDigif.h"
#include "takeoff/dlgAdvRotate.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QScopedValueRollback>
#include <QToolBar>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace tarn {

namespace {

constexpr int kDrawingHelpContext = 7180;
constexpr int kRotateDialogHelpContext = 5660;
constexpr TColor kRotateBackground = 0xFFFFFF;

// `turn` (hundredths of a degree) as the same turn within half a turn either way.
int WrappedTurn(int turn)
{
    return TTarnCustomViewer::addRotations(turn % 36000, 0);
}

} // namespace

void TfrmAdvOSTakeoffMulti::CreateDrawingActions()
{
    // The drawing's turns are no shortcuts of their own: not edited, not stored.
    const auto add = [this](const char* name, const char* caption, const char* hint) {
        QAction* a = AddAction(name, caption, 0, TagNotStored);
        a->setToolTip(hint);
        a->setStatusTip(hint);
        a->setProperty("category", "Drawing");
        a->setProperty("helpContext", kDrawingHelpContext);
        return a;
    };
    actRotCCW90 = add("actRotCCW90", "Counterclockwise 90", "Counterclockwise 90");
    actRotCW90 = add("actRotCW90", "Clockwise 90", "Clockwise 90");
    actRotCW180 = add("actRotCW180", "Clockwise 180", "Clockwise 180");
    actRotOther = add("actRotOther", "Other...", "Rotate by specified angle");
    actDeskew = add("actDeskew", "Deskew...", "Deskew Drawing");
    actRotReset = add("actRotReset", "Reset", "Reset All Rotations");
    OnTriggered(actRotCCW90, [this] { RotateDrawing(9000); });
    OnTriggered(actRotCW90, [this] { RotateDrawing(-9000); });
    OnTriggered(actRotCW180, [this] { RotateDrawing(18000); });
    OnTriggered(actRotOther, [this] { actRotOtherExecute(); });
    OnTriggered(actDeskew, [this] { actDeskewExecute(); });
    OnTriggered(actRotReset, [this] { actRotResetExecute(); });

    atbDrawing = addToolBar("Drawing");
    atbDrawing->setObjectName("atbDrawing");
    atbDrawing->setProperty("helpContext", kDrawingHelpContext);
    for (QAction* a : {actRotCCW90, actRotCW90, actRotCW180, actRotOther, actDeskew, actRotReset})
        atbDrawing->addAction(a);
    atbDrawing->hide();

    mnuDrawing = new QMenu("Drawing", this);
    mnuDrawing->setObjectName("mnuDrawing");
    mnuMain->insertMenu(mnuOptions->menuAction(), mnuDrawing);
    mnuRotate = mnuDrawing->addMenu("&Rotate");
    mnuRotate->setObjectName("mnuRotate");
    for (QAction* action : {actRotCCW90, actRotCW90, actRotCW180, actRotOther})
        mnuRotate->addAction(action);
    mnuRotate->addSeparator();
    mnuRotate->addAction(actRotReset);
    // The menu item has its own enabled state: the toolbar's Deskew button follows the action.
    mnuDeskew = mnuDrawing->addAction("&Deskew...");
    mnuDeskew->setObjectName("mnuDeskew");
    connect(mnuDeskew, &QAction::triggered, actDeskew, &QAction::trigger);
    for (const char* caption : {"Modify Palette...", "Restore Palette"})
        mnuDrawing->addAction(caption)->setVisible(false);
    connect(mnuDrawing, &QMenu::aboutToShow, this,
            [this] { Guarded([this] { UpdateDrawingActions(true); }); });

    OnTriggered(actFileSave, [this] { actFileSaveExecute(); });
    OnTriggered(actFileSaveAs, [this] { SaveDrawingAs(); });
    dlgSaveDrawing = new QFileDialog(this);
    dlgSaveDrawing->setObjectName("dlgSaveDrawing");
    dlgSaveDrawing->setWindowTitle("Save As");
    dlgSaveDrawing->setAcceptMode(QFileDialog::AcceptSave);
    dlgSaveDrawing->setFileMode(QFileDialog::AnyFile);
    dlgSaveDrawing->setNameFilter("Portable Network Graphics (*.png)");
    dlgSaveDrawing->setDefaultSuffix("png");
    dlgSaveDrawing->setOption(QFileDialog::DontUseNativeDialog);

    LEADViewer->OnResetDrawing = [this](bool& result, TObject*) { LEADViewerResetDrawing(result); };
    CreatePrintActions();
}

// The Drawing menu only for runs without a takeoff, the toolbar also for rotate/deskew runs;
// the menu only while the raster viewer shows the drawing.
void TfrmAdvOSTakeoffMulti::ShowDrawingTools()
{
    const bool menu = fTabletAction == taNone;
    mnuDrawing->menuAction()->setVisible(menu && !SelectedIsCAD());
    atbDrawing->setVisible(fTabletAction == taNone || fTabletAction == taRotateDeskew);
    UpdateDrawingActions(false);
}

// Rotation is refused for DWF drawings and vector PDF pages; "Other..." and Deskew need a
// raster drawing on the raster viewer. On opening the menu, its Rotate and Deskew items also
// need a window without a takeoff and without a zoom or pan tool.
void TfrmAdvOSTakeoffMulti::UpdateDrawingActions(bool menuOpening)
{
    const bool rasterShown = !SelectedIsCAD() && LEADViewer->isVisibleTo(this);
    const bool rotate = fFileType != bsft_CAD2 && !(rasterShown && IsVectorPage());
    for (QAction* action : {actRotCCW90, actRotCW90, actRotCW180, actRotReset})
        action->setEnabled(rotate);
    const bool other = rotate && fSelectedViewer->DrawingLoaded() && !SelectedIsCAD();
    actRotOther->setEnabled(other);
    actDeskew->setEnabled(other);
    const bool idle = !menuOpening || (fTabletAction == taNone && fMouseAction == osm_None);
    mnuRotate->menuAction()->setEnabled(rotate && idle);
    mnuDeskew->setEnabled(other && idle);
}

// --- Rotation -------------------------------------------------------------------------------

void TfrmAdvOSTakeoffMulti::RotateDrawing(int angle)
{
    if (angle == 0 || fbtnBusy)
        return;
    const QScopedValueRollback busy(fbtnBusy, true);
    const THourglassCursor hourglass;
    const TScopeExit prompt([this] { SetPrompt(""); });
    SetPrompt("Rotating Image");
    const TTarnRealPoint before = fSelectedViewer->DrawingExtents();
    // A page shown again is its file's page turned once by the whole stored angle; turned
    // again by a free angle, a page so turned would grow twice and no longer be that page.
    // It is read again and turned once by the sum instead.
    const int turned = fSelectedViewer->Rotation();
    const bool once = !fShowingStoredTurn && !SelectedIsCAD() && turned % 9000 != 0 &&
                      angle % 9000 != 0 && RereadPage();
    // A read that failed freed the page: nothing is left to turn, and the drawing keeps the
    // turn it has.
    if (!once && !SelectedIsCAD() && LEADViewer->DrawingLoadError())
        return;
    fSelectedViewer->doRotate(WrappedTurn(once ? turned + angle : angle), kRotateBackground);
    // The raster page is turned again from its stored angle, which the imaging library takes
    // only within one whole turn.
    if (!SelectedIsCAD())
        LEADViewer->SetRotation(WrappedTurn(LEADViewer->Rotation()));
    if (!fShowingStoredTurn)
        CarryTakeoff(angle, before);
    doRestoretoFullSize();
    fSelectedViewer->Invalidate();
    if (fTabletAction != taRotateDeskew && OnAfterRotate)
        OnAfterRotate(nullptr);
    TakeViewerRotation();
}

// The engine takes the viewer's rotation and turned size (not while the stored turn is shown
// again on an entry that keeps its size), and the grid spans the drawing.
void TfrmAdvOSTakeoffMulti::TakeViewerRotation()
{
    TTarnAdvDrawListN& engine = TarnDrawListOS1;
    engine.SetRotation(fSelectedViewer->Rotation());
    if (!fShowingStoredTurn || fStoredTurnTakesSize) {
        const TTarnRealPoint extents = fSelectedViewer->DrawingExtents();
        engine.SetSizeX(static_cast<int>(Round(extents.X)));
        engine.SetSizeY(static_cast<int>(Round(extents.Y)));
    }
    SetGridFromViewer();
    // A copy the drawing cache keeps of this page shows it as it was before the turn.
    const std::string file = fSelectedViewer->FullFileName();
    const int page = fSelectedViewer->PageNo();
    if (!SelectedIsCAD() && DrawingCache.IsInCache(file, page) >= 0)
        DrawingCache.RemoveEntry(file, page);
}

void TfrmAdvOSTakeoffMulti::CarryTakeoff(int turn, TTarnRealPoint before)
{
    TTarnAdvDrawListN& engine = TarnDrawListOS1;
    const int drawing = engine.DrawingIndex();
    if (turn == 0 || drawing < 0)
        return;
    engine.DrawingListOS().MapDrawingPoints(
        drawing, {SelectedIsCAD() ? CADTurnMap(turn)
                                  : PageTurnMap(turn, before, fSelectedViewer->DrawingExtents()),
                  engine.ExtentControl()});
    TakeOpenFigure();
}

// The shown raster page read again from its file, unturned.
bool TfrmAdvOSTakeoffMulti::RereadPage()
{
    bool reread = false;
    LEADViewerResetDrawing(reread);
    if (reread)
        LEADViewer->SetRotation(0);
    return reread;
}

void TfrmAdvOSTakeoffMulti::actRotOtherExecute()
{
    TdlgAdvRotate dialog(this);
    dialog.SetINIFile(Saver().IniName());
    dialog.SetUseINI(!Saver().UseRegistry());
    dialog.HelpFile = HelpFile;
    dialog.HelpContext = kRotateDialogHelpContext;
    dialog.SetTheme(Theme());
    dialog.setFont(font());
    if (WhileBusy([&] { return ExecModal(dialog); }) == mrOk)
        RotateDrawing(dialog.Rotation());
}

void TfrmAdvOSTakeoffMulti::actRotResetExecute()
{
    // The takeoff turns back with the drawing.
    const int turned = fSelectedViewer->Rotation();
    const TTarnRealPoint before = fSelectedViewer->DrawingExtents();
    fSelectedViewer->ResetDrawing();
    // The page could not be read again: the drawing stays turned as it was, with its takeoff.
    if (fSelectedViewer->DrawingLoadError()) {
        fSelectedViewer->SetRotation(turned);
        return;
    }
    if (fSelectedViewer->Rotation() == 0)
        CarryTakeoff(-turned, before);
    TakeViewerRotation();
    fSelectedViewer->Invalidate();
}

// The shown drawing is read again, at the size its entry keeps (so that its takeoff still
// fits): a raster page by its page, a vector PDF page at the dialog's resolution. A drawing
// shown from the drawing cache was not read by the open dialog, which may have read another
// one since: that drawing is read by its entry's file, page, kind and resolution.
void TfrmAdvOSTakeoffMulti::LEADViewerResetDrawing(bool& result)
{
    result = false;
    if (!fOpenDialog)
        return;
    TDrawingBuffer& buffer = fOpenDialog->Buffer();
    const TTarnAdvDrawListN& engine = TarnDrawListOS1;
    const std::string shown = engine.FullDrawingFileName();
    const bool other = !shown.empty() && buffer.LoadedDrawing() != shown;
    TTarnOpenType kind = buffer.LastOpen();
    if (other) {
        if (engine.ViewerType() == tv_Raster)
            kind = fo_LEAD;
        else if (engine.ViewerType() == tv_Vector)
            kind = fo_Vector;
        else
            return;
    }
    switch (kind) {
    case fo_LEAD: {
        const std::string name = other ? shown : buffer.LoadedFileLEAD();
        const int page = other ? std::max(engine.Page(), 1) : buffer.LoadedPageLEAD();
        const bool entryTakesFile = EntryTakesFile();
        buffer.SetLoadedFileLEAD("");
        result = buffer.LoadLead(name, page);
        // Read again as on its opening: at the entry's resolution, which its takeoff was
        // measured on, whatever the file now holds (the opening told that already).
        if (result)
            FitPageToEntry(name, DrawingFileType(name) == bsft_PDF, entryTakesFile, false);
        break;
    }
    case fo_Vector: {
        const std::string name = other ? shown : buffer.LoadedFileVector();
        const int page = other ? engine.Page() : buffer.LoadedPageVector();
        const int dpi = other || !EntryTakesFile() ? engine.DpiX() : buffer.DPI();
        buffer.SetLoadedFileVector("");
        result = buffer.LoadVector(name, page, dpi) == 1;
        break;
    }
    case fo_Acrobat: {
        const std::string name = buffer.LoadedFilePDF();
        const int page = buffer.LoadedPagePDF();
        buffer.SetLoadedFilePDF("");
        result = buffer.LoadPDF(name, page);
        break;
    }
    default:
        return;
    }
    // The read marked the viewer as loading: it ends loaded, or with a load error, so that no
    // wait for the drawing runs on and nothing turns a page the failed read freed.
    if (result) {
        LEADViewer->UpdateDrawingBitmap();
        LEADViewer->SetDrawingLoaded(true);
    } else {
        LEADViewer->SetDrawingLoaded(false);
        LEADViewer->SetDrawingLoadError(true);
    }
}

// --- Deskew ---------------------------------------------------------------------------------

void TfrmAdvOSTakeoffMulti::actDeskewExecute()
{
    const int answer = ShowMessage("Align Drawing",
                                   "Digitize two points on a horizontal line. A large distance "
                                   "between the points results in the best alignment.",
                                   mtConfirmation, mbOKCancel);
    if (answer != mrOk)
        return;
    TTarnAdvDrawListN& engine = TarnDrawListOS1;
    KeepRunForDeskew();
    // The two points go to the shown drawing's own entry without a cell, so that the turn is
    // written to that drawing.
    engine.SelectDrawingNoCellEntry();
    if (TTarnPointList* points = engine.CurrentList())
        points->Clear();
    // The input's end gives the viewer back the entity options it has now.
    FSnapToEntityPoint = fSelectedViewer->EntitySnap();
    FSelectEntity = fSelectedViewer->SelectEntityEnable();
    fScaleState = 1;
    fTabletAction = taDeskew;
    SetPrompt("Digitize first point on horizontal line.");
    SetMouseAction(osm_Draw);
    RestoreTakeoffCursor();
    OpenTabletContext();
    StartPointInput();
}

void TfrmAdvOSTakeoffMulti::DeskewFromPoints(const RXYCoord& first, const RXYCoord& second)
{
    if (const std::optional<int> angle = DeskewAngle(first, second))
        RotateDrawing(*angle);
}

// --- Saving a reworked raster drawing -------------------------------------------------------

bool TfrmAdvOSTakeoffMulti::CanSaveDrawing()
{
    if (fTabletAction != taNone || SelectedIsCAD() || !fOpenDialog)
        return false;
    const QFileInfo file(QString::fromStdString(fOpenDialog->Buffer().LoadedDrawing()));
    return file.exists() && file.isWritable();
}

bool TfrmAdvOSTakeoffMulti::WritePNG(const std::string& fileName, int flags)
{
    TTarnVectorImage& image = fOpenDialog->Buffer().LeadImage();
    namespace fs = std::filesystem;
    const fs::path target(fileName);
    const fs::path temporary =
        target.parent_path() / ("." + target.filename().string() + ".saving");
    std::error_code ignored;
    if (!image.Save(temporary.string(), rffPng, image.BitmapBits(), 0, flags)) {
        fs::remove(temporary, ignored);
        return false;
    }
    std::error_code moved;
    fs::rename(temporary, target, moved);
    if (moved) {
        fs::remove(temporary, ignored);
        return false;
    }
    return true;
}

bool TfrmAdvOSTakeoffMulti::SaveDialog(std::string& sFileName)
{
    const THourglassCursor hourglass;
    TDrawingBuffer& buffer = fOpenDialog->Buffer();
    TTarnVectorImage& image = buffer.LeadImage();
    TTarnAdvDrawListN& engine = TarnDrawListOS1;
    const std::string oldName = sFileName;
    const int page = LEADViewer->PageNo();
    fOpenDialog->SetTheme(Theme());
    if (image.InfoTotalPages() > 1)
        sFileName = PageFileName(sFileName, page);
    if (const double m = engine.Acrobat_Multiplier(); m == 1 || m == -1) {
        double multiplier = -1;
        buffer.ResizeTIF(multiplier, false);
        engine.SetAcrobat_Multiplier(multiplier);
    }

    const std::string proposed = ChangeFileExt(sFileName, ".png");
    dlgSaveDrawing->setDirectory(QString::fromStdString(ExtractFilePath(proposed)));
    dlgSaveDrawing->selectFile(QString::fromStdString(ExtractFileName(proposed)));
    if (WhileBusy([&] { return ExecModal(*dlgSaveDrawing); }) != QDialog::Accepted ||
        dlgSaveDrawing->selectedFiles().isEmpty())
        return true;
    const std::string chosen = dlgSaveDrawing->selectedFiles().front().toStdString();
    // The PNG writer's flags: none (its one flag appends pages, which PNG files cannot hold).
    if (!WritePNG(chosen, 0)) {
        ShowMessage("Save Drawing",
                    "The drawing could not be saved as " + chosen + ".\n\n" + image.ErrorMsg(),
                    mtError, {mbOK});
        return false;
    }

    LEADViewer->SetDpiX(image.BitmapXRes());
    LEADViewer->SetDpiY(image.BitmapYRes());
    buffer.ConvertToRaster(chosen, 1);
    engine.SetAcrobat_Multiplier(1);
    engine.SetRotation(0);
    engine.ReplaceDrawingFileInfo(oldName, chosen, page, 1, tv_Raster);
    LEADViewer->SetFullFileName(chosen);
    LEADViewer->SetPageNo(1);
    image.UpdateFileInfo(chosen, 1, 1);
    ShowDrawingName();
    engine.setDrawingFileInfo(chosen, 1, LEADViewer->DpiX(), LEADViewer->DpiY(),
                              LEADViewer->SizeX(), LEADViewer->SizeY());
    LEADViewer->SetRotation(0);
    fHaveSaved = true;
    actFileSave->setEnabled(true);
    sFileName = chosen;
    return true;
}

bool TfrmAdvOSTakeoffMulti::SaveDrawingAs()
{
    if (!fOpenDialog)
        return false;
    std::string name = fOpenDialog->Buffer().LoadedDrawing();
    return SaveDialog(name);
}

// Before the first save in this window "Save..." asks for the name; afterwards it writes the
// same file again.
void TfrmAdvOSTakeoffMulti::actFileSaveExecute()
{
    if (!fHaveSaved) {
        SaveDrawingAs();
        return;
    }
    const THourglassCursor hourglass;
    TDrawingBuffer& buffer = fOpenDialog->Buffer();
    const std::string name = buffer.LoadedDrawing();
    if (!WritePNG(name, 0)) {
        ShowMessage("Save Drawing",
                    "The drawing could not be saved as " + name + ".\n\n" +
                        buffer.LeadImage().ErrorMsg(),
                    mtError, {mbOK});
        return;
    }
    buffer.ConvertToRaster(name, 1);
    LEADViewer->SetRotation(0);
}

} // namespace tarn
