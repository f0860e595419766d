/*
 * Lets a host run measurements and prints in a takeoff window, change its settings and exchange
 * them with a setup dialog. Calls are forwarded along one path: the controller holds the window,
 * the window gives its drawing engine, and a null on the way is generally answered with a fixed
 * value. A count, length or area goes through Request and RunDigitizeFunction into the window's
 * StartFunction, and its figure is read back only after result 1. Without a dual scale, SetScale
 * and SetFactor also drive the vertical side.
 */
#include "takeoff/TarnAdvDigif.h"

#include "model/AdvDrawListOS.h"
#include "model/DrawingListOS.h"
#include "takeoff/dlg_AdvSetupOS_V4.h"
#include "takeoff/fAdvDigCtrl_vb.h"
#include "ui/fAdvPrintPrvw.h"
#include "widgets/AdvStyleSet.h"

#include <QAction>
#include <QMenu>
#include <QString>

namespace tarn {

// --- TTarnAdvCustomDigitizerInterface ----------------------------------------------------

TTarnAdvCustomDigitizerInterface::TTarnAdvCustomDigitizerInterface() = default;

// The font is only let go, not deleted, because the controller merely borrows it, as it does the
// window.
TTarnAdvCustomDigitizerInterface::~TTarnAdvCustomDigitizerInterface()
{
    fFont = nullptr;
}

void TTarnAdvCustomDigitizerInterface::Loaded()
{
    if (Caption.empty())
        Caption = "Digitizer Control ";
}

// Asks the window on every call instead of keeping a pointer, so a window exchanged through
// SetFrmDigCtrl counts at once. A non-null engine also proves that fFrmDigCtrl is non-null, which
// is why several methods test only the engine before they use the window.
TTarnAdvDrawListOS* TTarnAdvCustomDigitizerInterface::Engine() const
{
    return fFrmDigCtrl != nullptr ? fFrmDigCtrl->DrawList() : nullptr;
}

std::string TTarnAdvCustomDigitizerInterface::Scale() const
{
    return Engine() != nullptr ? Engine()->Scale() : std::string();
}

// The name is stored first and the factor follows from it only if the units' table has that name.
// A free text such as "my scale" that matches no row is therefore kept as the scale while the
// factor stays as it was.
void TTarnAdvCustomDigitizerInterface::SetScale(const std::string& value)
{
    TTarnAdvDrawListOS* engine = Engine();
    if (engine == nullptr)
        return;
    engine->SetScale(value);
    if (!engine->DualScale())
        engine->SetYScale(value);
    double factor = 0;
    // Goes through the virtual SetFactor, so the window's divided factors change together with the
    // engine's and a derived class can step in.
    if (PresetFactor(value, factor))
        SetFactor(factor);
}

std::string TTarnAdvCustomDigitizerInterface::ScaleY() const
{
    return Engine() != nullptr ? Engine()->YScale() : std::string();
}

void TTarnAdvCustomDigitizerInterface::SetScaleY(const std::string& value)
{
    TTarnAdvDrawListOS* engine = Engine();
    if (engine == nullptr)
        return;
    engine->SetYScale(value);
    double factor = 0;
    // An empty name clears the vertical scale without a table lookup and leaves the vertical
    // factor alone. For a name that is found, SetFactorY still does nothing unless the dual scale
    // is on.
    if (!value.empty() && PresetFactor(value, factor))
        SetFactorY(factor);
}

// Needs an engine: callers must have checked it, since the units are read without a test. The
// first row with the name wins, and factor is left untouched when the answer is false.
bool TTarnAdvCustomDigitizerInterface::PresetFactor(const std::string& name, double& factor) const
{
    for (const TScaleInfo& row : ScaleTableForUnits(Engine()->Units()))
        if (row.Scale == name) {
            factor = row.Factor;
            return true;
        }
    return false;
}

// Also needs an engine. With units 2 a factor of 48 becomes 48 / 100 = 0.48; with any other units
// value it becomes 48 / 12 = 4.
double TTarnAdvCustomDigitizerInterface::AdjustedFactor(double value) const
{
    return Engine()->Units() == 2 ? value / 100 : value / 12;
}

bool TTarnAdvCustomDigitizerInterface::DualScale() const
{
    return Engine() != nullptr && Engine()->DualScale();
}

// Changes only the switch and assigns no scale or factor itself. Turn it on before calling
// SetFactorY, which ignores its value while the switch is off.
void TTarnAdvCustomDigitizerInterface::SetDualScale(bool value)
{
    if (Engine() != nullptr)
        Engine()->SetDualScale(value);
}

double TTarnAdvCustomDigitizerInterface::ScaleSkew() const
{
    return Engine() != nullptr ? Engine()->ScaleSkew() : 0.0;
}

void TTarnAdvCustomDigitizerInterface::SetScaleSkew(double value)
{
    if (Engine() != nullptr)
        Engine()->SetScaleSkew(value);
}

double TTarnAdvCustomDigitizerInterface::Factor() const
{
    return Engine() != nullptr ? Engine()->Factor() : 1.0;
}

// The engine receives the real factor and the window the divided one: 96 with units 1 is stored as
// 96 in the engine and as 8 in the window. Without a dual scale the window's vertical factor gets
// the same 8, while the engine's FactorY is not assigned here.
void TTarnAdvCustomDigitizerInterface::SetFactor(double value)
{
    TTarnAdvDrawListOS* engine = Engine();
    if (engine == nullptr)
        return;
    engine->SetFactor(value);
    fFrmDigCtrl->SetAdjFactor(AdjustedFactor(value));
    if (!engine->DualScale())
        fFrmDigCtrl->SetAdjFactorY(AdjustedFactor(value));
}

double TTarnAdvCustomDigitizerInterface::FactorY() const
{
    return Engine() != nullptr ? Engine()->FactorY() : 1.0;
}

// The counterpart for the vertical side: with units 2 and a dual scale, 50 reaches the engine as
// 50 and the window as 0.5. The horizontal factor is not touched.
void TTarnAdvCustomDigitizerInterface::SetFactorY(double value)
{
    TTarnAdvDrawListOS* engine = Engine();
    if (engine == nullptr || !engine->DualScale())
        return;
    engine->SetFactorY(value);
    fFrmDigCtrl->SetAdjFactorY(AdjustedFactor(value));
}

int TTarnAdvCustomDigitizerInterface::Units() const
{
    return Engine() != nullptr ? Engine()->Units() : 1;
}

// Window and engine each hold the units, so both must be told. No factor is assigned here, and
// SetFactor and SetFactorY divide by the units valid at the time of their call; set the units
// before the factors.
void TTarnAdvCustomDigitizerInterface::SetUnits(int value)
{
    if (Engine() == nullptr)
        return;
    fFrmDigCtrl->SetUnits(value);
    Engine()->SetUnits(value);
}

int TTarnAdvCustomDigitizerInterface::Rounding() const
{
    return Engine() != nullptr ? Engine()->Rounding() : 0;
}

void TTarnAdvCustomDigitizerInterface::SetRounding(int value)
{
    if (Engine() != nullptr)
        Engine()->SetRounding(value);
}

std::string TTarnAdvCustomDigitizerInterface::Job() const
{
    return Engine() != nullptr ? Engine()->Job : std::string();
}
// The text lives in the engine alone. Without a window the value is dropped, and the getter goes
// on answering an empty string; the other sheet texts below work the same way.
void TTarnAdvCustomDigitizerInterface::SetJob(const std::string& value)
{
    if (Engine() != nullptr)
        Engine()->Job = value;
}
std::string TTarnAdvCustomDigitizerInterface::Location() const
{
    return Engine() != nullptr ? Engine()->Location : std::string();
}
void TTarnAdvCustomDigitizerInterface::SetLocation(const std::string& value)
{
    if (Engine() != nullptr)
        Engine()->Location = value;
}
std::string TTarnAdvCustomDigitizerInterface::Measurement() const
{
    return Engine() != nullptr ? Engine()->Measurement : std::string();
}
void TTarnAdvCustomDigitizerInterface::SetMeasurement(const std::string& value)
{
    if (Engine() != nullptr)
        Engine()->Measurement = value;
}
std::string TTarnAdvCustomDigitizerInterface::AppProgram() const
{
    return Engine() != nullptr ? Engine()->AppProgram : std::string();
}
void TTarnAdvCustomDigitizerInterface::SetAppProgram(const std::string& value)
{
    if (Engine() != nullptr)
        Engine()->AppProgram = value;
}
std::string TTarnAdvCustomDigitizerInterface::SheetDescription() const
{
    return Engine() != nullptr ? Engine()->SheetDescription() : std::string();
}
void TTarnAdvCustomDigitizerInterface::SetSheetDescription(const std::string& value)
{
    if (Engine() != nullptr)
        Engine()->SetSheetDescription(value);
}

std::string TTarnAdvCustomDigitizerInterface::SRC() const
{
    return Engine() != nullptr ? Engine()->SRC() : std::string();
}

void TTarnAdvCustomDigitizerInterface::SetSRC(const std::string& value)
{
    if (Engine() != nullptr)
        Engine()->SetSRC(value);
    if (OnSheetChange)
        OnSheetChange(this);
}

// The argument is not used; the call only serves to refresh. The divisor follows the window's own
// units here: an engine factor of 120 gives 1.2 for units 2 and 10 otherwise. The vertical factor
// is not part of the refresh.
void TTarnAdvCustomDigitizerInterface::SetSheet(const std::string&)
{
    if (Engine() != nullptr)
        fFrmDigCtrl->SetAdjFactor(fFrmDigCtrl->Units() == 2 ? Engine()->Factor() / 100
                                                            : Engine()->Factor() / 12);
    if (OnSheetChange)
        OnSheetChange(this);
}

TColor TTarnAdvCustomDigitizerInterface::LineColor() const
{
    return Engine() != nullptr ? Engine()->LineColor() : TColor(0);
}

// Written through the window but read back from the engine by LineColor, so the window's setter is
// the link between the two.
void TTarnAdvCustomDigitizerInterface::SetLineColor(TColor value)
{
    if (Engine() != nullptr)
        fFrmDigCtrl->SetLineColor(value);
}

TTMSStyle TTarnAdvCustomDigitizerInterface::Style() const
{
    return fFrmDigCtrl != nullptr ? fFrmDigCtrl->Theme() : tsCustom;
}

void TTarnAdvCustomDigitizerInterface::SetStyle(TTMSStyle value)
{
    if (fFrmDigCtrl != nullptr)
        fFrmDigCtrl->SetTheme(value);
}

TAdvFormStyler* TTarnAdvCustomDigitizerInterface::FormStyler() const
{
    return fFrmDigCtrl != nullptr ? fFrmDigCtrl->FormStyler() : nullptr;
}

uintptr_t TTarnAdvCustomDigitizerInterface::Handle() const
{
    return fFrmDigCtrl != nullptr ? static_cast<uintptr_t>(fFrmDigCtrl->winId()) : 0;
}

bool TTarnAdvCustomDigitizerInterface::ShowHint() const
{
    return fFrmDigCtrl != nullptr ? fFrmDigCtrl->ShowHint() : fShowHint;
}

// The controller's copy is kept even without a window, because RunDigitizeFunction and
// Digitize_ChangeScale hand it over again before they start.
void TTarnAdvCustomDigitizerInterface::SetShowHint(bool value)
{
    fShowHint = value;
    if (fFrmDigCtrl != nullptr)
        fFrmDigCtrl->SetShowHint(value);
}

std::string TTarnAdvCustomDigitizerInterface::InternalStyleFile() const
{
    return fFrmDigCtrl != nullptr ? fFrmDigCtrl->InternalStyleFile() : std::string();
}

void TTarnAdvCustomDigitizerInterface::SetInternalStyleFile(const std::string& value)
{
    if (fFrmDigCtrl != nullptr)
        fFrmDigCtrl->SetInternalStyleFile(value);
}

bool TTarnAdvCustomDigitizerInterface::OnlyShowTitleNew() const
{
    return fFrmDigCtrl != nullptr && fFrmDigCtrl->OnlyShowTitleNew;
}

void TTarnAdvCustomDigitizerInterface::SetOnlyShowTitleNew(bool value)
{
    if (fFrmDigCtrl != nullptr)
        fFrmDigCtrl->OnlyShowTitleNew = value;
}

// Only remembers the key at this level; the override in the derived class also passes it to the
// window's saver.
void TTarnAdvCustomDigitizerInterface::SetRegKey(const std::string& value)
{
    fRegKey = value;
}

// The window hears of the file only if it is attached at this moment. SetFrmDigCtrl does not
// repeat stored settings, so attach the window before setting the file, the section or the
// registry switch.
void TTarnAdvCustomDigitizerInterface::SetINIFile(const std::string& value)
{
    fINIFile = value;
    if (fFrmDigCtrl != nullptr)
        fFrmDigCtrl->SetINIFile(value);
}

void TTarnAdvCustomDigitizerInterface::SetINISection(const std::string& value)
{
    fINISection = value;
    if (fFrmDigCtrl != nullptr)
        fFrmDigCtrl->SetINISection(value);
}

void TTarnAdvCustomDigitizerInterface::SetUseRegistry(bool value)
{
    fUseRegistry = value;
    if (fFrmDigCtrl != nullptr)
        fFrmDigCtrl->SetUseRegistry(value);
}

// Gate for RunDigitizeFunction, which uses the window without a further test once this answers
// true. An override may refuse more cases but must still answer false when there is no window.
bool TTarnAdvCustomDigitizerInterface::Digitize_Test()
{
    return fFrmDigCtrl != nullptr;
}

// Help file and hint setting are pushed before the start, so the run works with the controller's
// present values. The suffix is appended as it is: the default caption with "(Count)" reads
// "Digitizer Control (Count)" thanks to the caption's trailing blank.
int TTarnAdvCustomDigitizerInterface::RunDigitizeFunction(const std::string& ASuffix,
                                                          TTabletAction AAction)
{
    if (!Digitize_Test())
        return 3;
    fFrmDigCtrl->HelpFile = fHelpFile;
    fFrmDigCtrl->SetShowHint(fShowHint);
    return fFrmDigCtrl->StartFunction(Caption + ASuffix, AAction);
}

int TTarnAdvCustomDigitizerInterface::Request(const std::string& suffix, TTabletAction action,
                                              double& value)
{
    const int result = RunDigitizeFunction(suffix, action);
    // On any other result the caller's variable is not written, so a cancelled run leaves the old
    // figure in place.
    if (result != 1)
        return result;
    switch (action) {
    case taCount:
        value = fFrmDigCtrl->digCount();
        break;
    case taArea:
        value = fFrmDigCtrl->digArea();
        break;
    // Section and continuous lengths both end here, since the window reports either one through
    // digLength.
    default:
        value = fFrmDigCtrl->digLength();
        break;
    }
    return result;
}

int TTarnAdvCustomDigitizerInterface::Digitize_Count(double& nCount)
{
    return Request("(Count)", taCount, nCount);
}

int TTarnAdvCustomDigitizerInterface::Digitize_SecLength(double& nLength)
{
    return Request("(Section Length)", taSecLine, nLength);
}

int TTarnAdvCustomDigitizerInterface::Digitize_ContLength(double& nLength)
{
    return Request("(Continuous Length)", taContLine, nLength);
}

int TTarnAdvCustomDigitizerInterface::Digitize_Area(double& nArea)
{
    return Request("(Area)", taArea, nArea);
}

// Starts the window directly instead of through RunDigitizeFunction, so the help file and hint
// setting are not handed over for a print.
int TTarnAdvCustomDigitizerInterface::Digitize_Print(const std::vector<std::string>* sPrintCells)
{
    if (fFrmDigCtrl == nullptr || Engine() == nullptr)
        return 3;
    // A null list empties the engine's cells, so those of an earlier print do not carry over into
    // this one.
    Engine()->PrintCells = sPrintCells != nullptr ? *sPrintCells : std::vector<std::string>();
    return fFrmDigCtrl->StartFunction(Caption + "(Print)", taPrint);
}

double TTarnAdvCustomDigitizerInterface::Digitize_ChangeScale()
{
    if (fFrmDigCtrl != nullptr) {
        fFrmDigCtrl->SetShowHint(fShowHint);
        return fFrmDigCtrl->ReScale();
    }
    // Without a window the user is told through the message event. The answer is kept in
    // FMessageResult, but the call returns 0 whatever it is.
    FMessageResult =
        Message("ChangeScale", "Digitize Test failed.", mtInformation, {mbOK}, mbRetry);
    return 0;
}

int TTarnAdvCustomDigitizerInterface::Message(const std::string& caption, const std::string& text,
                                              TMsgDlgType type, TMsgDlgButtons buttons,
                                              TMsgDlgBtn defaultButton)
{
    // The handler finds the last stored answer as the starting value. If it sets nothing, or no
    // handler is assigned, that earlier answer is returned again; it is 0 until one has been
    // stored.
    int result = FMessageResult;
    if (OnMessageEvent)
        OnMessageEvent(caption, text, type, buttons, 0, defaultButton, result, this);
    return result;
}

void TTarnAdvCustomDigitizerInterface::ClearCells()
{
    if (Engine() != nullptr)
        Engine()->ClearCellLists();
}

// SetFactor(0) has to follow SetScale, because SetScale assigns a factor itself when the name is
// in the units' table. The engine is emptied last, after the scale, description and factor have
// been reset.
void TTarnAdvCustomDigitizerInterface::NewDrawing()
{
    if (fFrmDigCtrl == nullptr)
        return;
    SetScale("");
    SetSheetDescription("");
    SetFactor(0);
    if (Engine() != nullptr)
        Engine()->Empty();
}

void TTarnAdvCustomDigitizerInterface::Restore()
{
    if (fFrmDigCtrl != nullptr)
        fFrmDigCtrl->RestoreSettings();
}

// --- TTarnAdvCustomDigitizerInterfaceVB --------------------------------------------------

TTarnAdvCustomDigitizerInterfaceVB::TTarnAdvCustomDigitizerInterfaceVB() = default;
// Defined here and not in the header because frmPreview is a unique_ptr to a class the header only
// forward-declares, and deleting it needs the complete class.
TTarnAdvCustomDigitizerInterfaceVB::~TTarnAdvCustomDigitizerInterfaceVB() = default;

std::string TTarnAdvCustomDigitizerInterfaceVB::StyleFile() const
{
    return fFrmDigCtrl != nullptr ? fFrmDigCtrl->StyleFile() : std::string();
}

// No copy is kept in the controller: without a window the value is lost and StyleFile stays empty.
// The same holds for the styles, selection colour, rounding and fast mode setters that follow.
void TTarnAdvCustomDigitizerInterfaceVB::SetStyleFile(const std::string& value)
{
    if (fFrmDigCtrl != nullptr)
        fFrmDigCtrl->SetStyleFile(value);
}

bool TTarnAdvCustomDigitizerInterfaceVB::UseStyles() const
{
    return fFrmDigCtrl != nullptr && fFrmDigCtrl->UseStyles();
}
void TTarnAdvCustomDigitizerInterfaceVB::SetUseStyles(bool value)
{
    if (fFrmDigCtrl != nullptr)
        fFrmDigCtrl->SetUseStyles(value);
}
TColor TTarnAdvCustomDigitizerInterfaceVB::SelectionColor() const
{
    return fFrmDigCtrl != nullptr ? fFrmDigCtrl->SelectionColor() : TColor(0x00FFFF00);
}
void TTarnAdvCustomDigitizerInterfaceVB::SetSelectionColor(TColor value)
{
    if (fFrmDigCtrl != nullptr)
        fFrmDigCtrl->SetSelectionColor(value);
}
bool TTarnAdvCustomDigitizerInterfaceVB::RoundUp() const
{
    return fFrmDigCtrl != nullptr && fFrmDigCtrl->RoundUp();
}
void TTarnAdvCustomDigitizerInterfaceVB::SetRoundUp(bool value)
{
    if (fFrmDigCtrl != nullptr)
        fFrmDigCtrl->SetRoundUp(value);
}
bool TTarnAdvCustomDigitizerInterfaceVB::AllCells() const
{
    return fFrmDigCtrl->AllCells();
}
void TTarnAdvCustomDigitizerInterfaceVB::SetAllCells(bool value)
{
    fFrmDigCtrl->SetAllCells(value);
}
bool TTarnAdvCustomDigitizerInterfaceVB::FastMode() const
{
    return fFrmDigCtrl != nullptr && fFrmDigCtrl->FastMode;
}
void TTarnAdvCustomDigitizerInterfaceVB::SetFastMode(bool value)
{
    if (fFrmDigCtrl != nullptr)
        fFrmDigCtrl->FastMode = value;
}
int TTarnAdvCustomDigitizerInterfaceVB::Version() const
{
    return Engine() != nullptr ? Engine()->Version : 0;
}
void TTarnAdvCustomDigitizerInterfaceVB::SetVersion(int value)
{
    if (Engine() != nullptr)
        Engine()->Version = value;
}

std::string TTarnAdvCustomDigitizerInterfaceVB::HelpFile() const
{
    return fFrmDigCtrl != nullptr ? fFrmDigCtrl->HelpFile : fHelpFile;
}

void TTarnAdvCustomDigitizerInterfaceVB::SetHelpFile(const std::string& value)
{
    fHelpFile = value;
    if (fFrmDigCtrl != nullptr)
        fFrmDigCtrl->HelpFile = value;
}

void TTarnAdvCustomDigitizerInterfaceVB::SetStyleSet(const std::string& value)
{
    fStyleSet = value;
}

// The key is joined without a separator: "Jobs" gives "JobsControl Form", so a key meant as a path
// must end with its own separator.
void TTarnAdvCustomDigitizerInterfaceVB::SetButtonKey(const std::string& value)
{
    fBtnKey = value;
    if (fFrmDigCtrl != nullptr)
        fFrmDigCtrl->Saver().SetRegKey(value + "Control Form");
}

// Writes the same saver key as SetButtonKey, so with a window attached the later of the two calls
// decides where the saver keeps its settings.
void TTarnAdvCustomDigitizerInterfaceVB::SetRegKey(const std::string& value)
{
    TTarnAdvCustomDigitizerInterface::SetRegKey(value);
    if (fFrmDigCtrl != nullptr)
        fFrmDigCtrl->Saver().SetRegKey(value);
}

TTarnDrawingListOS* TTarnAdvCustomDigitizerInterfaceVB::DrawingList() const
{
    return Engine() != nullptr ? &Engine()->DrawingListOS() : nullptr;
}

std::string TTarnAdvCustomDigitizerInterfaceVB::DrawingData() const
{
    return Engine() != nullptr ? Engine()->DrawingData() : std::string();
}

// The -1 tells a missing window apart from a project that has no drawings yet.
int TTarnAdvCustomDigitizerInterfaceVB::DrawingCount() const
{
    return DrawingList() != nullptr ? DrawingList()->Count() : -1;
}

void TTarnAdvCustomDigitizerInterfaceVB::SetDrawingCount(int) {}

int TTarnAdvCustomDigitizerInterfaceVB::DrawingIndex() const
{
    return DrawingList() != nullptr ? DrawingList()->GetDrawingIndex() : 0;
}

void TTarnAdvCustomDigitizerInterfaceVB::SetDrawingIndex(int value)
{
    if (DrawingList() != nullptr)
        DrawingList()->SetDrawingIndex(value);
}

TNotifyEvent TTarnAdvCustomDigitizerInterfaceVB::OnHelpContents() const
{
    return fFrmDigCtrl != nullptr ? fFrmDigCtrl->OnHelpContents : TNotifyEvent();
}
// Help handlers are stored in the window, not here. One that is assigned before the window is
// attached is dropped, and this applies to all four help events.
void TTarnAdvCustomDigitizerInterfaceVB::SetOnHelpContents(TNotifyEvent value)
{
    if (fFrmDigCtrl != nullptr)
        fFrmDigCtrl->OnHelpContents = std::move(value);
}
TNotifyEvent TTarnAdvCustomDigitizerInterfaceVB::OnHelpIndex() const
{
    return fFrmDigCtrl != nullptr ? fFrmDigCtrl->OnHelpIndex : TNotifyEvent();
}
void TTarnAdvCustomDigitizerInterfaceVB::SetOnHelpIndex(TNotifyEvent value)
{
    if (fFrmDigCtrl != nullptr)
        fFrmDigCtrl->OnHelpIndex = std::move(value);
}
TNotifyEvent TTarnAdvCustomDigitizerInterfaceVB::OnHelpAbout() const
{
    return fFrmDigCtrl != nullptr ? fFrmDigCtrl->OnHelpAbout : TNotifyEvent();
}
void TTarnAdvCustomDigitizerInterfaceVB::SetOnHelpAbout(TNotifyEvent value)
{
    if (fFrmDigCtrl != nullptr)
        fFrmDigCtrl->OnHelpAbout = std::move(value);
}
TNotifyEvent TTarnAdvCustomDigitizerInterfaceVB::OnHelpDigitizerInfo() const
{
    return fFrmDigCtrl != nullptr ? fFrmDigCtrl->OnHelpDigitizerInfo : TNotifyEvent();
}
void TTarnAdvCustomDigitizerInterfaceVB::SetOnHelpDigitizerInfo(TNotifyEvent value)
{
    if (fFrmDigCtrl != nullptr)
        fFrmDigCtrl->OnHelpDigitizerInfo = std::move(value);
}

// The bytes are read as UTF-8, which is what QString::fromStdString expects; text in another
// encoding has to be converted before it comes here.
void TTarnAdvCustomDigitizerInterfaceVB::Load(const std::string& buffer)
{
    LoadW(QString::fromStdString(buffer).toStdU16String());
}

// Empties the whole engine, whereas InitDrawingData below empties only the engine's drawing list.
void TTarnAdvCustomDigitizerInterfaceVB::Clear()
{
    if (Engine() != nullptr)
        Engine()->Empty();
}

int TTarnAdvCustomDigitizerInterfaceVB::getCellCount(int DrawingNo) const
{
    return DrawingList() != nullptr ? DrawingList()->getCellCount(DrawingNo) : 0;
}

bool TTarnAdvCustomDigitizerInterfaceVB::getHidden(int iDwg) const
{
    return DrawingList() != nullptr && DrawingList()->getHidden(iDwg);
}

std::string TTarnAdvCustomDigitizerInterfaceVB::getDrawingNameExt(const std::string& SRC)
{
    return Engine() != nullptr ? Engine()->ExtFileName(SRC) : std::string();
}

void TTarnAdvCustomDigitizerInterfaceVB::InitDrawingData()
{
    if (DrawingList() != nullptr)
        DrawingList()->Empty();
}

// The version argument is accepted for the interface but has no influence on how the text is read.
void TTarnAdvCustomDigitizerInterfaceVB::LoadDrawingInfo(const std::string& DrawingInfo, int)
{
    if (DrawingList() != nullptr)
        DrawingList()->LoadDrawingInfo(DrawingInfo);
}

// Prepares the preview in two steps: it is cleared first, then takes over the engine's axes,
// units, scales and factors. Without an engine it stays cleared and nothing is copied. Because of
// the clearing, call this before the first PrintAppend.
void TTarnAdvCustomDigitizerInterfaceVB::PrintSetup()
{
    if (frmPreview == nullptr)
        throw eInvalidCall("Preview form not created");
    TfrmAdvPrintPrvw& preview = *frmPreview;
    preview.PrintClear();
    TTarnAdvDrawListOS* engine = Engine();
    if (engine == nullptr)
        return;
    // Both axes are dereferenced, so the engine must already have them when a print is set up.
    preview.SetXAxis(*engine->XAxis());
    preview.SetYAxis(*engine->YAxis());
    preview.PrintUnits = engine->Units();
    preview.PrintDualScale = engine->DualScale();
    preview.PrintScale = engine->Scale();
    preview.PrintScaleY = engine->YScale();
    preview.SetPrintFactor(engine->Factor());
    preview.SetPrintFactorY(engine->FactorY());
    preview.SetUseStyles(fFrmDigCtrl->UseStyles());
}

void TTarnAdvCustomDigitizerInterfaceVB::PrintAppend(const std::string& buffer,
                                                     const std::string& AppendCell)
{
    // A cell sent without a preview is skipped silently, unlike PrintSetup, which throws in that
    // case.
    if (frmPreview != nullptr)
        frmPreview->PrintAppend(buffer, AppendCell);
}

// May be called repeatedly, since resetting an empty pointer does nothing. Afterwards Preview
// answers null and PrintSetup throws until a new preview is made.
void TTarnAdvCustomDigitizerInterfaceVB::PrintTerminate()
{
    frmPreview.reset();
}

TdlgAdvOSSetup_V4* TTarnAdvCustomDigitizerInterfaceVB::SetupForm() const
{
    return fSetupDialog != nullptr ? fSetupDialog->SetupForm() : nullptr;
}

void TTarnAdvCustomDigitizerInterfaceVB::ChangeStyleFile(const std::string& fileName,
                                                         TStyleStringList*& setList)
{
    TTarnAdvStyleSet* styles = StyleSetControl();
    // Acts only on a real change of path, so choosing the current file again does not ask the host
    // for a mapping or assign the paths anew.
    if (fFrmDigCtrl != nullptr && fFrmDigCtrl->StyleFile() != fileName) {
        std::string mapped;
        if (OnMapRedirect)
            OnMapRedirect(fileName, mapped, this);
        fFrmDigCtrl->SetStyleFile(fileName);
        // The window's style sets are read from one path: the mapped form where the host gave
        // one, else the file itself (an empty path would leave only the built-in styles).
        SetInternalStyleFile(mapped.empty() ? fileName : mapped);
    }
    // The list is handed out even if the path did not change. It points into the style component,
    // which keeps ownership, so the caller must not delete it.
    if (styles != nullptr)
        setList = &styles->SetList();
}

// Works in three stages: fill the form from the window, the style component and the controller,
// run it modally, then copy the values back after mrOk. The level above must have created
// fSetupDialog first; without its form or without a window the answer is 3 and nothing is shown. A
// new setting generally needs a line in both the filling and the copying stage.
int TTarnAdvCustomDigitizerInterfaceVB::Digitize_Setup()
{
    TdlgAdvOSSetup_V4* form = SetupForm();
    if (form == nullptr || fFrmDigCtrl == nullptr)
        return 3;
    TfrmAdvDigCtrl_VB& window = *fFrmDigCtrl;
    TTarnAdvStyleSet* styles = StyleSetControl();
    fSetupDialog->HelpFile = fHelpFile;
    // The dialog shares the INI name and registry choice of the window's saver but uses a section
    // of its own, which keeps its entries apart from the window's.
    fSetupDialog->SetINIFile(window.Saver().IniName());
    fSetupDialog->SetINISection("Setup");
    fSetupDialog->SetUseRegistry(window.Saver().UseRegistry());
    fSetupDialog->ShowHints = window.ShowHint();
    form->SetInstallPath(InstallPath);
    const std::string styleFile = styles != nullptr ? styles->StyleFile : std::string();
    form->SetStyleFile(styleFile);
    form->SetInternalStyleFile(styleFile);
    form->SetUseStyles(window.UseStyles());
    form->SetTakeoffCurrent(window.TakeoffCurrent());
    form->SetShowAll(window.AllCells());
    form->SetShowRoundingToolbar(window.ShowRoundingToolbar());
    // The form receives the address of the component's own list, not a copy made here. That is why
    // a dialog closed without OK is followed by LoadStyleSets.
    if (styles != nullptr) {
        form->SetImages(styles->Images);
        form->SetStyleImages(styles->StyleImages);
        form->SetSetList(&styles->SetList());
    }
    form->SetFastMode(window.FastMode);
    form->SetAutoUpdate(EnableAutoUpdate);
    form->SetAutomaticV5Conversion(AutoConvert);
    form->SetShareStyles(window.ShareStyles);
    form->SetAllowWriting(window.AllowWriting);
    form->SetShowStylePanel(window.ShowStylePalette);
    form->SetAutoHideStylePanel(window.AutoHideStylePalette);
    // Runs while the dialog is still open, so a newly chosen style file reaches the window at once
    // and not only after OK.
    form->OnChangeStyleFile = [this](const std::string& file, TStyleStringList*& list, TObject*) {
        ChangeStyleFile(file, list);
    };
    form->OnEditMenuShortcuts = [this](TObject*) {
        if (fFrmDigCtrl != nullptr && fFrmDigCtrl->mnuEditShortcuts != nullptr)
            fFrmDigCtrl->mnuEditShortcuts->trigger();
    };
    // Metafile printing is switched off here and again after OK, so the dialog cannot turn it on.
    form->SetPrintMetaFiles(false);
    form->SetPrintStyle_2nd(window.PrintStyle_2nd);
    form->SetCompressPDF(window.CompressPDF);
    form->SetOnlyShowTitleNew(window.OnlyShowTitleNew);
    form->SetReportTitle1(ReportTitle1);
    form->SetReportTitle2(ReportTitle2);
    form->SetReportTitle3(ReportTitle3);
    form->SetDefaultTheme(DefaultTheme);
    form->SetSetupTheme(SetupTheme);
    form->SetDefaultUnits(DefaultUnits);
    form->SetDefaultLengthRounding(DefaultLengthRounding);
    form->SetDefaultRoundUp(DefaultRoundUp);
    form->SetDualScaleDefault(DualScaleDefault);
    form->SetUseDualScaleDefault(UseDualScaleDefault);
    form->SetSelectionColor(window.SelectionColor());

    const int result = fSetupDialog->Execute_Int();
    if (result != mrOk) {
        // Edits made in the dialog are dropped.
        if (styles != nullptr)
            styles->LoadStyleSets();
        return result;
    }
    // Created after the modal run so that the dialog keeps its normal cursor; it covers the
    // write-back and the save, and ends on return.
    THourglassCursor hourglass;
    // The component needs the chosen file before SaveStyleSets is reached at the end.
    if (styles != nullptr)
        styles->StyleFile = form->StyleFile();
    // Applies only when styles go from on to off, and gives the drawing list fixed drawing
    // defaults in their place. The test compares with the window's old state, so it must stand
    // before SetUseStyles; if styles were already off, the list's defaults are left alone.
    if (!form->UseStyles() && window.UseStyles() && DrawingList() != nullptr) {
        TTarnDrawingListOS& list = *DrawingList();
        list.SetDefaultLineColor(0x00FF0000);
        list.SetDefaultLineWidth(2);
        list.SetDefaultLineStyle(psSolid);
        list.SetDefaultFillStyle(5);
        list.SetDefaultPointStyle(veskpsCross);
    }
    window.SetUseStyles(form->UseStyles());
    window.ShareStyles = form->ShareStyles();
    window.AllowWriting = form->AllowWriting();
    // The share options re-apply the style rule: the style sets' own flags (which decide
    // whether the save below may write the file) and Edit Styles.
    window.SetUseStyles(form->UseStyles());
    window.ShowStylePalette = form->ShowStylePanel();
    window.SetTakeoffCurrent(form->TakeoffCurrent());
    window.SetAllCells(form->ShowAll());
    window.FastMode = form->FastMode();
    EnableAutoUpdate = form->AutoUpdate();
    AutoConvert = form->AutomaticV5Conversion();
    window.AutoHideStylePalette = form->AutoHideStylePanel();
    window.SetShowRoundingToolbar(form->ShowRoundingToolbar());
    window.PrintMetaFiles = false;
    window.PrintStyle_2nd = form->PrintStyle_2nd();
    window.CompressPDF = form->CompressPDF();
    window.OnlyShowTitleNew = form->OnlyShowTitleNew();
    // Titles and project defaults are members of the controller, so they survive a change of
    // window, unlike the settings written to the window around them.
    ReportTitle1 = form->ReportTitle1();
    ReportTitle2 = form->ReportTitle2();
    ReportTitle3 = form->ReportTitle3();
    DefaultLengthRounding = form->DefaultLengthRounding();
    DefaultRoundUp = form->DefaultRoundUp();
    UseDualScaleDefault = form->UseDualScaleDefault();
    DefaultUnits = form->DefaultUnits();
    SetupTheme = form->SetupTheme();
    window.SetSelectionColor(form->SelectionColor());
    // Saves only if styles remain in use and the form reports a change. It comes last, when the
    // file name and the share options are already in place.
    if (styles != nullptr && form->UseStyles() && form->StylesChanged())
        styles->SaveStyleSets();
    return result;
}

} // namespace tarn
