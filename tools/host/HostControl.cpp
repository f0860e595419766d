/*
 * Hosts the control the way an automation client does: it is found by its ProgID, created through
 * a class factory and addressed by member names. The constructor prepares the style file and the
 * registration, creates the object and sets its first properties. Call, Get and Set go through
 * Checked, which turns a failure into an exception, and Checked relies on Invoke, which returns
 * the failure to its caller. They all use control_, so none may be called after Close.
 */
#include "tools/host/HostControl.h"

#include "control/ControlFolders.h"
#include "control/SirvellaIF_Adv.h"
#include "control/com/ComServer.h"
#include "control/com/IFSirvellaXL.h"
#include "takeoff/TarnAdvDigifOSM.h"
#include "tools/host/HostValues.h"

#include <filesystem>
#include <stdexcept>

namespace tarn {

namespace {

// The member a call reaches, as the type library describes it; nullptr when unknown.
const TMemberInfo* HostFindMember(const std::string& name, uint16_t flags)
{
    const BSTR wanted = ToBSTR(name);
    std::vector<int32_t> ids;
    const auto& table = IISirvella_IFMembers();
    // The type library maps the name to an id; an unknown name ends the search here.
    if (FAILED(table.GetIDsOfNames({wanted}, ids)))
        return nullptr;
    for (const TMemberInfo& m : table.Members()) {
        if (m.dispId != ids[0])
            continue;
        // Several entries can share one id, such as reading and writing a property, so the kind of
        // call picks the right one.
        const bool fits =
            (m.kind == TMemberKind::mkMethod && (flags & DISPATCH_METHOD)) ||
            (m.kind == TMemberKind::mkPropertyGet && (flags & DISPATCH_PROPERTYGET)) ||
            (m.kind == TMemberKind::mkPropertyPut && (flags & DISPATCH_PROPERTYPUT));
        if (fits)
            return &m;
    }
    return nullptr;
}

} // namespace

std::string THostCallResult::FailureText() const
{
    if (Succeeded())
        return {};
    std::string text = HResultName(Hr);
    // This code says just that the member raised an exception, so the code and description from
    // inside it are added.
    if (Hr == DISP_E_EXCEPTION) {
        text += " " + HResultName(Exception.scode);
        if (!Exception.bstrDescription.empty())
            text += " " + QuoteText(FromBSTR(Exception.bstrDescription));
    }
    return text;
}

// What an installer leaves behind besides the registration: the installed style sets become
// the shared style file when there is none yet, so the first start finds one.
static void InstallStyleFile(const std::string& installFolder)
{
    namespace fs = std::filesystem;
    const fs::path installed = fs::u8path(installFolder) / "StyleSets.ini";
    const fs::path shared = fs::u8path(DefaultStyleFilePath());
    // With an error code passed in, file system failures do not throw: the control can start
    // without a style file. An existing shared file is left untouched.
    std::error_code error;
    if (fs::exists(shared, error) || !fs::is_regular_file(installed, error))
        return;
    fs::create_directories(shared.parent_path(), error);
    fs::copy_file(installed, shared, error);
}

THostControl::THostControl(const std::string& installFolder, const std::string& hostVersion)
    : installFolder_(installFolder)
{
    InstallStyleFile(installFolder_);
    // Registration is tried just when the ProgID is unknown. Folder and module name are joined as
    // they stand, with no separator added.
    if (CLSIDFromProgID(ProgID_ISirvella_IF).empty() &&
        FAILED(RegisterControlServer(installFolder_ + ModuleFileName)))
        throw std::runtime_error("Registering the control failed: " + FromBSTR(TakeErrorInfo()));
    // Looked up again, because the registration above may have just created the entry.
    const std::string classId = CLSIDFromProgID(ProgID_ISirvella_IF);
    if (classId.empty())
        throw std::runtime_error(std::string("No class is registered for ") + ProgID_ISirvella_IF);
    void* factoryObject = nullptr;
    if (const HRESULT hr = DllGetClassObject(classId, IID_IClassFactory, &factoryObject);
        FAILED(hr))
        throw std::runtime_error("No class factory for " + classId + ": " + HResultName(hr));
    auto* factory = static_cast<IClassFactory*>(factoryObject);
    void* object = nullptr;
    const HRESULT created = factory->CreateInstance(nullptr, IID_IISirvella_IF, &object);
    // The factory is released before the result is tested, so the failure path gives it back too.
    factory->Release();
    if (FAILED(created))
        throw std::runtime_error("Creating the control failed: " + HResultName(created));
    control_ = static_cast<IISirvella_IF*>(object);
    // A constructor that throws gets no destructor call, so the new control must be closed here
    // before the exception goes on.
    try {
        Set("InstallPath", {TVariant::Str(installFolder_)});
        Set("ExcelVersion", {TVariant::I4(16)});
        Call("digitize_setVersion", {TVariant::Str(hostVersion), TVariant::Bool(true)});
    } catch (...) {
        Close();
        throw;
    }
}

THostControl::~THostControl()
{
    // Only an error path that missed its Close gets here: the control is freed, not closed.
    if (control_ != nullptr)
        static_cast<TISirvella_IF*>(control_)->ReleaseWithoutClose();
}

void THostControl::Close()
{
    if (control_ == nullptr)
        return;
    IISirvella_IF* control = control_;
    // Clearing the member first makes a second Close harmless, also one that arrives while Release
    // is still running.
    control_ = nullptr;
    control->Release();
}

THostCallResult THostControl::Invoke(const std::string& member, uint16_t flags,
                                     std::vector<TVariant> args)
{
    THostCallResult call;
    const TMemberInfo* info = HostFindMember(member, flags);
    // Copies the references point to; the list never grows after this.
    std::vector<TVariant> variables(args.size());
    std::vector<std::string> names(args.size());
    TDispParams params;
    // Arguments are passed in reverse, as dispatch calls expect: for (a, b) the list holds b, then
    // a.
    for (size_t i = args.size(); i-- > 0;) {
        // For an unknown member the arguments go by value, and the call itself reports the
        // failure.
        const bool inOut = info != nullptr && i < info->params.size() && info->params[i].inOut;
        if (inOut) {
            variables[i] = args[i];
            names[i] = info->params[i].name;
            params.rgvarg.push_back(TVariant::ByRefVariant(variables[i]));
        } else {
            params.rgvarg.push_back(args[i]);
        }
    }
    call.Hr = InvokeByName(*control_, ToBSTR(member), flags, params, &call.Value, &call.Exception);
    // A filled name marks an argument passed by reference. Its final value is returned in the
    // caller's order, not the reversed one.
    for (size_t i = 0; i < args.size(); ++i)
        if (!names[i].empty())
            call.InOut.emplace_back(names[i], variables[i]);
    return call;
}

// Changed in/out arguments are dropped here; a caller that needs them has to use Invoke.
TVariant THostControl::Checked(const std::string& member, uint16_t flags,
                               std::vector<TVariant> args)
{
    THostCallResult call = Invoke(member, flags, std::move(args));
    if (!call.Succeeded())
        throw std::runtime_error(member + ": " + call.FailureText());
    return call.Value;
}

TVariant THostControl::Call(const std::string& member, std::vector<TVariant> args)
{
    return Checked(member, DISPATCH_METHOD, std::move(args));
}

TVariant THostControl::Get(const std::string& property, std::vector<TVariant> index)
{
    return Checked(property, DISPATCH_PROPERTYGET, std::move(index));
}

// The new value comes last in the list, after any index.
void THostControl::Set(const std::string& property, std::vector<TVariant> indexAndValue)
{
    Checked(property, DISPATCH_PROPERTYPUT, std::move(indexAndValue));
}

TfrmAdvOSTakeoffMulti& THostControl::TakeoffWindow() const
{
    // The host links the control, so the object behind the interface is the control itself.
    auto* control = static_cast<TISirvella_IF*>(control_);
    return control->MainForm()->TarnDigitizer_InterfaceOSM()->MultiWindow();
}

} // namespace tarn
