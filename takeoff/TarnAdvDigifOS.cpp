/*
 * Puts an on-screen takeoff window behind a controller, so callers can read and set the drawing,
 * view and snapping without holding the window itself. View requests go through Window(), a
 * checked cast of the pointer the base class holds, and give a fallback or do nothing when the
 * cast fails; cell and file lookups go to the drawing engine or its drawing list. Opening a
 * drawing loads it first and then may start a run in which the user accepts it. Setup copies the
 * current state into a dialog form and takes it back only after OK.
 */
#include "takeoff/TarnAdvDigifOS.h"

#include "Components/oem/TarnNumbers.h"
#include "Components/oem/TarnPaths.h"
#include "model/AdvDrawListOS.h"
#include "model/DrawingListOS.h"
#include "platform/qt/QtConvert.h"
#include "takeoff/dlg_AdvSetupOS_V4.h"
#include "takeoff/fAdvOSTakeoff_Base.h"
#include "ui/fAdvPrintPrvwOS.h"
#include "widgets/AdvStyleSet.h"
#include "widgets/FormStyler.h"

#include <QLabel>
#include <QLocale>

namespace tarn {

TTarnAdvCustomDigitizer_InterfaceOnScreen::TTarnAdvCustomDigitizer_InterfaceOnScreen() = default;
TTarnAdvCustomDigitizer_InterfaceOnScreen::~TTarnAdvCustomDigitizer_InterfaceOnScreen() = default;

// The cast gives nullptr both when no window is set and when the window is of the first level
// only, so one null test covers both cases. Nothing is cached, so the answer follows a later
// change of fFrmDigCtrl.
TfrmAdvOSTakeoff_Base* TTarnAdvCustomDigitizer_InterfaceOnScreen::Window() const
{
    return dynamic_cast<TfrmAdvOSTakeoff_Base*>(fFrmDigCtrl);
}

// The engine gets the exact value, while the label gets a text rounded for the default locale: 48
// shows as 48.00 where the decimal sign is a point. The adjusted factor is derived from the same
// value, so all three must be updated together here or they drift apart.
void TTarnAdvCustomDigitizer_InterfaceOnScreen::SetFactor(double value)
{
    TTarnAdvDrawListOS* engine = Engine();
    // Without an engine nothing changes, not even the label.
    if (engine == nullptr)
        return;
    engine->SetFactor(value);
    if (fFrmDigCtrl->lblFactor != nullptr)
        fFrmDigCtrl->lblFactor->setText(QLocale().toString(value, 'f', 2));
    fFrmDigCtrl->SetAdjFactor(AdjustedFactor(value));
}

void TTarnAdvCustomDigitizer_InterfaceOnScreen::SetSRC(const std::string& value)
{
    // Cleared before the base class gets the reference, so load messages are no longer held back
    // while it works on it.
    if (Window() != nullptr)
        Window()->SuppressLoadMessages = false;
    // Set ahead of the base call, so code reached from there already finds the new reference in
    // fSRC.
    fSRC = value;
    TTarnAdvCustomDigitizerInterfaceVB::SetSRC(value);
}

bool TTarnAdvCustomDigitizer_InterfaceOnScreen::DrawingLoaded() const
{
    return Window() != nullptr && Window()->GetDrawingLoaded();
}

bool TTarnAdvCustomDigitizer_InterfaceOnScreen::CADScaling() const
{
    return Window() != nullptr && Window()->GetCADScaling();
}

int TTarnAdvCustomDigitizer_InterfaceOnScreen::DPI() const
{
    // Only the horizontal resolution counts, rounded to a whole number: 199.6 gives 200. The
    // fallback is also 200, so a caller cannot tell from the number alone whether an engine was
    // there.
    return Engine() != nullptr ? static_cast<int>(Round(Engine()->XRes())) : 200;
}

std::string TTarnAdvCustomDigitizer_InterfaceOnScreen::FileName() const
{
    return Window() != nullptr ? Window()->GetFileName() : std::string();
}

int TTarnAdvCustomDigitizer_InterfaceOnScreen::Page() const
{
    return Window() != nullptr ? Window()->GetPageNo() : 0;
}

double TTarnAdvCustomDigitizer_InterfaceOnScreen::OrgX() const
{
    return Window() != nullptr ? Window()->OrgX() : 0.0;
}
void TTarnAdvCustomDigitizer_InterfaceOnScreen::SetOrgX(double value)
{
    // Without an on-screen window the value is dropped, not kept for a later window. The other
    // setters down to SetDefaultDrawingFilePath follow the same rule.
    if (Window() != nullptr)
        Window()->SetOrgX(value);
}
double TTarnAdvCustomDigitizer_InterfaceOnScreen::OrgY() const
{
    return Window() != nullptr ? Window()->OrgY() : 0.0;
}
void TTarnAdvCustomDigitizer_InterfaceOnScreen::SetOrgY(double value)
{
    if (Window() != nullptr)
        Window()->SetOrgY(value);
}
double TTarnAdvCustomDigitizer_InterfaceOnScreen::Zoom() const
{
    // 0.0 stands for a missing window, so a caller that divides by the zoom has to test for it
    // first.
    return Window() != nullptr ? Window()->Zoom() : 0.0;
}
void TTarnAdvCustomDigitizer_InterfaceOnScreen::SetZoom(double value)
{
    if (Window() != nullptr)
        Window()->SetZoom(value);
}
TPoint TTarnAdvCustomDigitizer_InterfaceOnScreen::ZoomOrigin() const
{
    return Window() != nullptr ? Window()->ZoomOrigin() : TPoint{};
}
void TTarnAdvCustomDigitizer_InterfaceOnScreen::SetZoomOrigin(const TPoint& value)
{
    if (Window() != nullptr)
        Window()->SetZoomOrigin(value);
}
int TTarnAdvCustomDigitizer_InterfaceOnScreen::Rotation() const
{
    return Window() != nullptr ? Window()->Rotation() : 0;
}
void TTarnAdvCustomDigitizer_InterfaceOnScreen::SetRotation(int value)
{
    if (Window() != nullptr)
        Window()->SetRotation(value);
}
int TTarnAdvCustomDigitizer_InterfaceOnScreen::SnapAngle() const
{
    return Window() != nullptr ? Window()->SnapAngle() : 0;
}
void TTarnAdvCustomDigitizer_InterfaceOnScreen::SetSnapAngle(int value)
{
    if (Window() != nullptr)
        Window()->SetSnapAngle(value);
}
int TTarnAdvCustomDigitizer_InterfaceOnScreen::SnapGrid() const
{
    return Window() != nullptr ? Window()->SnapGrid() : 0;
}
void TTarnAdvCustomDigitizer_InterfaceOnScreen::SetSnapGrid(int value)
{
    if (Window() != nullptr)
        Window()->SetSnapGrid(value);
}
bool TTarnAdvCustomDigitizer_InterfaceOnScreen::ScalePrompt() const
{
    // This flag has no setter beside it: in this class it changes through Digitize_Setup, once the
    // user confirms the dialog.
    return Window() != nullptr && Window()->ScalePrompt;
}
bool TTarnAdvCustomDigitizer_InterfaceOnScreen::ShowClosePrompt() const
{
    return Window() != nullptr && Window()->ShowClosePrompt;
}
void TTarnAdvCustomDigitizer_InterfaceOnScreen::SetShowClosePrompt(bool value)
{
    // Written straight to the field that Digitize_Setup loads into its form and writes back, so a
    // value set here is the one the dialog starts with.
    if (Window() != nullptr)
        Window()->ShowClosePrompt = value;
}
bool TTarnAdvCustomDigitizer_InterfaceOnScreen::AlwaysSaveChanges() const
{
    return Window() != nullptr && Window()->AlwaysSaveChanges;
}
void TTarnAdvCustomDigitizer_InterfaceOnScreen::SetAlwaysSaveChanges(bool value)
{
    if (Window() != nullptr)
        Window()->AlwaysSaveChanges = value;
}
std::string TTarnAdvCustomDigitizer_InterfaceOnScreen::DrawingFilePath() const
{
    return Window() != nullptr ? Window()->DrawingFilePath : std::string();
}
void TTarnAdvCustomDigitizer_InterfaceOnScreen::SetDrawingFilePath(const std::string& value)
{
    if (Window() != nullptr)
        Window()->DrawingFilePath = value;
}
std::string TTarnAdvCustomDigitizer_InterfaceOnScreen::DefaultDrawingFilePath() const
{
    return Window() != nullptr ? Window()->DefaultDrawingFilePath : std::string();
}
void TTarnAdvCustomDigitizer_InterfaceOnScreen::SetDefaultDrawingFilePath(const std::string& value)
{
    if (Window() != nullptr)
        Window()->DefaultDrawingFilePath = value;
}

// The engine fills the reference parameters. This lookup and the ones after it, down to
// getDrawing_Page, have no fallback value, so an engine must be in place before they are called.
void TTarnAdvCustomDigitizer_InterfaceOnScreen::get_CellInfo(
    const std::string& SRC, std::string& Scale, std::string& DwgFileName, std::string& CellType,
    TColor& LineColor, bool& NewCell, int& Drawing_Index)
{
    Engine()->get_CellInfo(SRC, Scale, DwgFileName, CellType, LineColor, NewCell, Drawing_Index);
}

void TTarnAdvCustomDigitizer_InterfaceOnScreen::get_ScaleInfo(const std::string& SRC,
                                                              std::string& Scale, int& Units,
                                                              double& Factor, bool& NewCell)
{
    Engine()->get_ScaleInfo(SRC, Scale, Units, Factor, NewCell);
}

bool TTarnAdvCustomDigitizer_InterfaceOnScreen::IsNewCell(const std::string& SRC)
{
    return Engine()->IsNewCell(SRC);
}

std::string TTarnAdvCustomDigitizer_InterfaceOnScreen::getFileNameExt(const std::string& SRC)
{
    return Engine()->ExtFileName(SRC);
}

std::string TTarnAdvCustomDigitizer_InterfaceOnScreen::getFullDrawingName(const std::string& SRC)
{
    return Engine()->getFullDrawingName(SRC);
}

void TTarnAdvCustomDigitizer_InterfaceOnScreen::getFileInfo(const std::string& SRC,
                                                            std::string& PrintFileName, int& Page,
                                                            int& Rotation)
{
    Engine()->getFileInfo(SRC, PrintFileName, Page, Rotation);
}

std::string TTarnAdvCustomDigitizer_InterfaceOnScreen::getDrawing_Page(int iDwg)
{
    return Engine()->getDrawing_Page(iDwg);
}

int TTarnAdvCustomDigitizer_InterfaceOnScreen::IsAlreadyOpened(const std::string& sFileName,
                                                               int iPage)
{
    TTarnDrawingListOS* list = DrawingList();
    if (list == nullptr)
        return -1;
    // The list is searched in two steps, folder first. For page 2 of a file A1.pdf the folder is
    // turned into a path index, and only then are name, page and that index looked up together.
    const int path = list->FindPath(ExtractFilePath(sFileName), -1);
    // Path index 0 is valid, so only a negative one ends the search. An unknown folder means the
    // file cannot be listed under it, and the name is not tried.
    return path < 0 ? -1 : list->IndexOf(ExtractFileName(sFileName), iPage, path);
}

bool TTarnAdvCustomDigitizer_InterfaceOnScreen::getDrawingListItemChange()
{
    // The base value of -1 and a type of 0 both read as no change. A level whose window tracks
    // file updates overrides DwgFileUpdateType, and this test then follows it.
    return DwgFileUpdateType() > 0;
}

void TTarnAdvCustomDigitizer_InterfaceOnScreen::SetFileNamePaged(const std::string& sFileName,
                                                                 int iPage)
{
    // An empty or placeholder name leaves the window's current file alone. Digitize_Scale_N relies
    // on this when it hands back a name it read from a window that may have had none.
    if (sFileName.empty() || sFileName == "(None)" || Window() == nullptr)
        return;
    Window()->setFileInfo(sFileName, iPage);
}

void TTarnAdvCustomDigitizer_InterfaceOnScreen::Append(const std::string& buffer,
                                                       const std::string& AppendCell)
{
    if (Engine() != nullptr)
        Engine()->Append(buffer, AppendCell);
}

void TTarnAdvCustomDigitizer_InterfaceOnScreen::LoadW(const std::u16string& buffer)
{
    // Without an engine the buffer is discarded, not queued for later.
    if (Engine() != nullptr)
        Engine()->LoadW(buffer);
}

std::string TTarnAdvCustomDigitizer_InterfaceOnScreen::compressDrawing()
{
    return Engine() != nullptr ? Engine()->compressDrawing() : std::string();
}

// The window's style-set component; its engine draws with it while styles are used.
TTarnAdvStyleSet* TTarnAdvCustomDigitizer_InterfaceOnScreen::StyleSetControl() const
{
    // A first-level window is enough here, so the pointer is used directly and not through
    // Window().
    return fFrmDigCtrl != nullptr ? &fFrmDigCtrl->StyleSetControl() : nullptr;
}

// Loading comes first and a failed load ends the call before the view is touched. A false result
// can therefore mean either that the file did not load or that the user did not accept it.
bool TTarnAdvCustomDigitizer_InterfaceOnScreen::Digitize_OpenDrawingFile(
    const std::string& sFileName, int iPage, bool ARotateDeskew)
{
    TfrmAdvOSTakeoff_Base* window = Window();
    // The rotation of a drawing the project holds is no first opening of it.
    if (window == nullptr || !window->LoadDrawingFile(sFileName, iPage, !ARotateDeskew))
        return false;
    RestoreFullSize();
    // With this setting on, a successful load already counts as accepted and no run starts,
    // whichever way ARotateDeskew is set.
    if (window->SuppressAcceptDrawing)
        return true;
    const int result =
        ARotateDeskew ? window->StartFunction(Caption + " (Rotate/Deskew Drawing)", taRotateDeskew)
                      : window->StartFunction(Caption + " (Open Drawing)", taNone);
    // Only 1 means accepted. Any other result gives false, but nothing here unloads the drawing
    // again.
    return result == 1;
}

int TTarnAdvCustomDigitizer_InterfaceOnScreen::Digitize_Scale()
{
    throw eInvalidCall("Entry Digitize_Scale has been replaced by Digitize_Scale_N");
}

void TTarnAdvCustomDigitizer_InterfaceOnScreen::PrintSetup()
{
    // The base class prepares its part first. What follows needs a preview that already exists, so
    // PrintInitiate has to run before this method.
    TTarnAdvCustomDigitizerInterfaceVB::PrintSetup();
    auto* preview = dynamic_cast<TfrmAdvPrintPrvwOS*>(frmPreview.get());
    TTarnAdvDrawListOS* engine = Engine();
    // A preview of another type keeps just the base class's preparation.
    if (preview == nullptr || engine == nullptr)
        return;
    preview->Engine().SetUnits(engine->Units());
    // The copy goes from the takeoff's drawing list into the preview's, so the preview engine
    // draws from its own list.
    engine->DrawingListOS().CopyDrawingInfo(preview->Engine().DrawingListOS());
    preview->SetStyleControl(engine->StyleControl());
}

// The form must exist before this runs: a derived level creates it, fills in its own fields and
// then calls here. The answer is 3 when the form or the window is missing, otherwise the dialog
// result of the base class.
int TTarnAdvCustomDigitizer_InterfaceOnScreen::Digitize_Setup()
{
    TdlgAdvOSSetup_V4* form = SetupForm();
    TfrmAdvOSTakeoff_Base* window = Window();
    if (form == nullptr || window == nullptr)
        return 3;
    form->SetAlwaysSave(window->AlwaysSaveChanges);
    // Some pairs differ in name: ShowSave on the form is ShowClosePrompt on the window, and
    // SuppressPrintScale is SuppressScaleMessage. Keep both directions matched when adding a
    // setting.
    form->SetShowSave(window->ShowClosePrompt);
    form->SetCursorStyle(window->CursorStyle());
    form->SetScalePrompt(window->ScalePrompt);
    form->SetMultiPreview(window->MultiPreview);
    form->SetSuppressAcrobat(window->SuppressAcrobat);
    form->SetSuppressAcceptDrawing(window->SuppressAcceptDrawing);
    form->SetSuppressPrintScale(window->SuppressScaleMessage);
    // The three CAD defaults live in this controller, not in the window, so they are available
    // without one.
    form->SetDefaultCADColor(DefaultCADColor);
    form->SetDefaultCADBonW(DefaultCADBonW);
    form->SetDefaultCADThickLines(DefaultCADThickLines);
    form->SetSnapAngle(window->SnapAngle());
    form->SetSnapGrid(window->SnapGrid());
    form->SetShowSnapToolbar(window->ShowSnapToolbar);
    // The theme goes one way: the form takes the window's style, and it is not read back below.
    form->SetTheme(window->FormStyler()->Style());
    // The base class runs the dialog here, so a field set on the form after this line would come
    // too late for the user to see.
    const int result = TTarnAdvCustomDigitizerInterfaceVB::Digitize_Setup();
    // Anything but OK leaves the window and the controller's defaults as they were.
    if (result != mrOk)
        return result;
    THourglassCursor hourglass;
    window->AlwaysSaveChanges = form->AlwaysSave();
    window->ShowClosePrompt = form->ShowSave();
    window->SetCursorStyle(form->CursorStyle());
    window->ShowSnapToolbar = form->ShowSnapToolbar();
    window->ScalePrompt = form->ScalePrompt();
    window->MultiPreview = form->MultiPreview();
    window->SuppressScaleMessage = form->SuppressPrintScale();
    window->SuppressAcrobat = form->SuppressAcrobat();
    window->SuppressAcceptDrawing = form->SuppressAcceptDrawing();
    DefaultCADColor = form->DefaultCADColor();
    DefaultCADBonW = form->DefaultCADBonW();
    DefaultCADThickLines = form->DefaultCADThickLines();
    window->SetSnapAngle(form->SnapAngle());
    window->SetSnapGrid(form->SnapGrid());
    DualScaleDefault = form->DualScaleDefault();
    return result;
}

} // namespace tarn
