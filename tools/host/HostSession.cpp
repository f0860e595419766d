#include "tools/host/HostSession.h"

#include "Components/oem/TarnStrings.h"
#include "files/JamShellList.h"
#include "files/dlgShellOpenAdv.h"
#include "platform/qt/QtConvert.h"
#include "platform/shell/ScriptedAnswers.h"
#include "takeoff/dlgAdvScaleDist.h"
#include "takeoff/dlgAdvScale_base.h"
#include "takeoff/fAdvOSTakeoffMulti.h"
#include "tools/host/HostValues.h"
#include "ui/ShortCutKeys.h"
#include "ui/TarnAdvFloatEdit.h"
#include "ui/fAdvPrintPrvw.h"

#include <QAction>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QKeySequence>
#include <stdexcept>

namespace tarn {

namespace {

constexpr const char* kTakeoffMembers[] = {"digitize_Count", "digitize_ContLen", "digitize_SecLen",
                                           "digitize_Area"};

// The open dialog lists a folder while its modal loop runs; the file is chosen once listed.
bool SessionChooseFile(TdlgShellOpenAdv& dialog, const std::string& file)
{
    const QString path = QFileInfo(ToQString(file)).absoluteFilePath();
    dialog.GoToFolder(FromQString(QFileInfo(path).absolutePath()));
    const QDeadlineTimer deadline(10000);
    while (!dialog.JamShellList1->SelectPath(path)) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Enters `value` into the dialog the way a person would; false when the dialog takes none.
bool SessionEnterValue(QDialog& dialog, const std::string& value)
{
    if (auto* open = dynamic_cast<TdlgShellOpenAdv*>(&dialog))
        return SessionChooseFile(*open, value);
    if (auto* preview = dynamic_cast<TfrmAdvPrintPrvw*>(&dialog)) {
        preview->PrintPage(true, value);
        return true;
    }
    double number = 0;
    if (auto* scale = dynamic_cast<TdlgAdvScale_base*>(&dialog);
        scale != nullptr && ParseScriptNumber(value, number)) {
        scale->ApplyFactor(number, false);
        return true;
    }
    if (auto* distance = dynamic_cast<TdlgAdvScaleDist*>(&dialog)) {
        distance->edDistance->setText(ToQString(value));
        return true;
    }
    return false;
}

} // namespace

bool IsTakeoffMember(const std::string& member)
{
    for (const char* name : kTakeoffMembers)
        if (SameText(member, name))
            return true;
    return false;
}

THostSession::THostSession(const std::string& installFolder, const std::string& hostVersion)
    : control_(installFolder, hostVersion)
{
}

void THostSession::OpenWorkbook(const std::string& file)
{
    workbook_.Open(control_, file);
    workbookFile_ = file;
    currentRef_.clear();
}

void THostSession::SaveWorkbook(const std::string& file)
{
    const std::string target = file.empty() ? workbookFile_ : file;
    if (target.empty())
        throw EHostWorkbookError("The workbook has no file name yet");
    workbook_.Save(control_, target);
    workbookFile_ = target;
}

void THostSession::SelectCell(const std::string& ref)
{
    const int32_t shown = control_.Get("AbsoluteDrawingIndex").lVal;
    control_.Set("SRC", {TVariant::Str(ref)});
    currentRef_ = ref;
    // A cell without takeoff belongs to no drawing yet: it takes the one the project shows,
    // as the add-in's drawing choice gives it.
    if (shown < 0 || control_.Get("NewCell").boolVal == VARIANT_FALSE ||
        control_.Get("VisibleDrawingIndex").lVal >= 0)
        return;
    int32_t visible = 0;
    for (int32_t i = 0; i < shown; ++i)
        if (control_.Get("Hidden", {TVariant::I4(i)}).boolVal == VARIANT_FALSE)
            ++visible;
    control_.Set("VisibleDrawingIndex", {TVariant::I4(visible)});
}

int THostSession::Takeoff(const std::string& member)
{
    THostCell* cell = workbook_.Find(currentRef_);
    const double start = cell != nullptr ? cell->Quantity : 0;
    const THostCallResult call = control_.Invoke(member, DISPATCH_METHOD, {TVariant::R8(start)});
    if (!call.Succeeded())
        throw std::runtime_error(member + ": " + call.FailureText());
    AfterCall(member, DISPATCH_METHOD, {TVariant::R8(start)}, call);
    return call.Value.lVal;
}

void THostSession::AfterCall(const std::string& member, uint16_t flags,
                             const std::vector<TVariant>& args, const THostCallResult& call)
{
    if (!call.Succeeded())
        return;
    if ((flags & DISPATCH_PROPERTYPUT) && SameText(member, "SRC") && args.size() == 1 &&
        args[0].Deref().vt == VT_BSTR) {
        currentRef_ = FromBSTR(args[0].Deref().bstrVal);
        return;
    }
    if ((flags & DISPATCH_METHOD) && IsTakeoffMember(member) && call.Value.vt == VT_I4 &&
        call.Value.lVal == 1 && !currentRef_.empty() && call.InOut.size() == 1)
        StoreTakeoff(currentRef_, call.InOut[0].second.Deref().dblVal);
}

void THostSession::StoreTakeoff(const std::string& ref, double quantity)
{
    THostCell& cell = workbook_.Cell(ref);
    cell.Quantity = quantity;
    cell.Takeoff = FromBSTR(control_.Get("DrawingData").Deref().bstrVal);
}

THostCellDisplay THostSession::Display(const THostCell& cell)
{
    const THostCallResult call = control_.Invoke(
        "IsSirvellaCell", DISPATCH_METHOD,
        {TVariant::Str(cell.Takeoff), TVariant::I4(0), TVariant::Str(std::string()),
         TVariant::Str(std::string()), TVariant::Str(std::string()), TVariant::Bool(false)});
    if (!call.Succeeded() || call.Value.boolVal == VARIANT_FALSE || call.InOut.size() != 5)
        return {};
    const auto text = [&](size_t i) { return FromBSTR(call.InOut[i].second.Deref().bstrVal); };
    return {text(3), text(1), text(2)};
}

int THostSession::Print()
{
    const std::string ref = currentRef_;
    control_.Call("Print_Initiate");
    control_.Call("Print_Setup");
    for (const THostCell& cell : workbook_.Cells)
        if (!cell.Takeoff.empty()) {
            SelectCell(cell.Ref);
            control_.Call("Print_Append", {TVariant::Str(cell.Takeoff)});
        }
    if (!ref.empty())
        SelectCell(ref);
    return control_.Call("digitize_Print").lVal;
}

void THostSession::QueueTakeoff(const std::vector<TTarnRealPoint>& points,
                                const std::vector<std::string>& keys)
{
    std::vector<TShortCut> shortCuts;
    for (const std::string& key : keys) {
        const TShortCut shortCut = KeySequenceToShortCut(
            QKeySequence::fromString(ToQString(key), QKeySequence::PortableText));
        if (shortCut == 0)
            throw std::invalid_argument("not a key: " + key);
        shortCuts.push_back(shortCut);
    }
    TfrmAdvOSTakeoffMulti& window = control_.TakeoffWindow();
    for (const TTarnRealPoint& point : points)
        steps_.Add([&window, point] {
            window.ButtonEvent(ba_Point, point);
            window.ButtonEvent(ba_NoAction, point);
        });
    for (const TShortCut shortCut : shortCuts)
        steps_.Add([&window, shortCut] {
            // The window's action of that shortcut, as the key would reach it; a key no
            // action takes goes to the window itself.
            for (QAction* action : window.Actions())
                if (ActionShortCut(*action) == shortCut && action->isEnabled()) {
                    action->trigger();
                    return;
                }
            const QKeySequence sequence = ShortCutToKeySequence(shortCut);
            const QKeyCombination combination = sequence[0];
            QKeyEvent press(QEvent::KeyPress, combination.key(), combination.keyboardModifiers());
            QCoreApplication::sendEvent(&window, &press);
        });
    steps_.Start([&window] { return window.Running() && window.isVisible(); });
}

void THostSession::QueueAnswer(int result, const std::string& caption, const std::string& value)
{
    TScriptedAnswers::Instance().Push({caption, [result, value](QDialog& dialog) {
                                           if (!value.empty() && !SessionEnterValue(dialog, value))
                                               return static_cast<int>(mrCancel);
                                           return result;
                                       }});
}

} // namespace tarn
