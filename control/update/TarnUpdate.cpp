/*
 * Checks for a program update, asks the user when to install it, then fetches and starts the
 * update file. Execute drives the run: it gets a reply from the server or a local version file,
 * compares the listed file versions with the installed ones, and hands over to DownloadUpdate. The
 * steps share the XML reply, the file names and sizes read from it, and ResultCode. ResultCode
 * first holds the reply's code, then an error number or the user's negative answer, so the order
 * of the steps matters.
 */
#include "control/update/TarnUpdate.h"

#include "Components/oem/TarnNumbers.h"
#include "Components/oem/TarnStrings.h"
#include "control/update/dlg_UpdateQuery.h"
#include "control/update/frm_UpdateProgress.h"
#include "platform/core/Clock.h"
#include "platform/folders/SpecialFolders.h"
#include "platform/http/TarnHTTP.h"
#include "platform/shell/ProcessStarter.h"
#include "platform/shell/ScriptedAnswers.h"
#include "widgets/FormStyler.h"

#include <QFont>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace tarn {

namespace {

namespace fs = std::filesystem;

constexpr const char* kUpdateServer = "updates.quorvan.com";
constexpr const char* kInquiryPath = "/registrations/update_inquiry.php";
constexpr const char* kFormHeader = "Content-Type: application/x-www-form-urlencoded";
constexpr const char* kUpdateCaption = "Update Check";
constexpr const char* kContactLine =
    "If you need help, please contact Quorvan technical support through the Contact page of "
    "our web site.";

// The static pointer is returned by reference so that ScopedUpdateServer can both save and replace
// it. It does not own the string, which lives in the scope object that set it.
const std::string*& ServerOverride()
{
    static const std::string* server = nullptr;
    return server;
}

// A value of the inquiry document: printable ASCII only, without the characters a form body
// or the document would give a meaning ("&", "+", "%", "<", ">").
std::string InquiryValue(const std::string& text)
{
    std::string value;
    for (const char c : text)
        if (c >= ' ' && c <= '~' && std::string_view("&+%<>").find(c) == std::string_view::npos)
            value += c;
    return value;
}

std::string Element(const std::string& tag, const std::string& value)
{
    return "<" + tag + ">" + InquiryValue(value) + "</" + tag + ">\r\n";
}

// The listed version: a 32-bit unsigned number written in decimal, 0 when it is none.
uint32_t ListedVersion(const std::string& text)
{
    int64_t value = 0;
    if (!TryStrToInt64(text, value) || value < 0 || value > 0xFFFFFFFFLL)
        return 0;
    return static_cast<uint32_t>(value);
}

// These are the codes for which Execute offers the file named by UpdateFileName.
bool IsUpdateCode(int code)
{
    return code == 0 || code == 3 || code == 4 || code == 6;
}

// The same codes as in IsUpdateCode, each plus 10. Execute can turn 13, 14 and 16 into 3, 4 and 6
// by subtracting that 10, so the two lists must be changed together.
bool IsNewVersionCode(int code)
{
    return code == 10 || code == 13 || code == 14 || code == 16;
}

} // namespace

// An override in force comes first, then the environment variable, then the built-in name. An
// empty string at either of the first two steps counts as not set.
std::string UpdateServerName()
{
    if (ServerOverride() != nullptr && !ServerOverride()->empty())
        return *ServerOverride();
    if (const char* server = std::getenv("TARN_UPDATE_SERVER"); server != nullptr && *server)
        return server;
    return kUpdateServer;
}

// The override points at this object's own string and the former pointer is kept for the
// destructor. Nested scopes must therefore end in the reverse order of their creation, or a
// pointer to a destroyed string would be put back.
ScopedUpdateServer::ScopedUpdateServer(std::string server)
    : saved_(ServerOverride()), server_(std::move(server))
{
    ServerOverride() = &server_;
}

ScopedUpdateServer::~ScopedUpdateServer()
{
    ServerOverride() = saved_;
}

TTarnWebUpdate_V3::TTarnWebUpdate_V3(QWidget* owner) : owner_(owner) {}

// The closing slash lets InstalledFolder append to the path directly. An empty path stays empty,
// which Execute reports as an internal error.
void TTarnWebUpdate_V3::SetAppPath(const std::string& value)
{
    fAppPath = value;
    if (!fAppPath.empty() && fAppPath.back() != '/')
        fAppPath += '/';
}

// Zero is ignored because Execute divides by the modulus. A stored remainder is reduced to the new
// modulus, so 9 becomes 2 under a modulus of 7.
void TTarnWebUpdate_V3::SetModulus(int value)
{
    if (value == 0)
        return;
    fModulus = value;
    if (fModulus > 0)
        fRemainder %= fModulus;
}

// While the modulus is not positive, the value is kept whole and SetModulus reduces it later, so
// the two setters can then be called in either order.
void TTarnWebUpdate_V3::SetRemainder(int value)
{
    fRemainder = fModulus > 0 ? value % fModulus : value;
}

// Counts days from 30 December 1899, the zero of Delphi and OLE dates, so 1 January 1900 is day 2.
// Execute takes this number modulo fModulus to pick the days for a check.
int TTarnWebUpdate_V3::TodayNumber()
{
    using namespace std::chrono;
    const TDate today = Today();
    const sys_days date{year{today.Year} / today.Month / today.Day};
    const sys_days origin{year{1899} / December / 30};
    return static_cast<int>((date - origin).count());
}

// Reckons 10 bits for each byte at 10 megabits a second, which makes 600000 kilobits a minute.
// 30000 kilobytes give 0.5 minutes, shown as "30 seconds", and 90000 give 1.5 minutes.
std::string TTarnWebUpdate_V3::DownloadTime(int kilobytes)
{
    const double minutes = kilobytes * 10.0 / 600000.0;
    if (minutes < 1)
        return IntToStr(Round(minutes * 60)) + " seconds";
    return FloatToStrF(minutes, TFloatFormat::ffFixed, 15, 1, FormatSettings()) + " minutes";
}

// Accepts a name only if joining it to a folder cannot lead out of that folder, so both kinds of
// slash, the colon and the dot names are refused.
bool TTarnWebUpdate_V3::IsPlainFileName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (const char c : name) {
        // Where char is signed, bytes from 0x80 up are negative and would count as control
        // characters. The cast lets UTF-8 names through.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || c == '/' || c == '\\' || c == ':' || c == '"')
            return false;
    }
    return true;
}

// ErrorShown is set for an error even when no handler is attached. The result is then 0, as it is
// when the handler leaves it alone.
int TTarnWebUpdate_V3::ShowMessage(const std::string& caption, const std::string& text,
                                   TMsgDlgType dialogType, TMsgDlgButtons buttons, int helpContext)
{
    int result = 0;
    if (dialogType == mtError)
        ErrorShown = true;
    if (OnMessage)
        OnMessage(caption, text, dialogType, buttons, helpContext, mbOK, result, this);
    return result;
}

void TTarnWebUpdate_V3::Execute(bool NoDownload)
{
    CheckComplete = true;
    ErrorShown = false;
    // With modulus 7 and remainder 3, day 45000 leaves 4 and the check ends with 24. A modulus of
    // -1 turns this test off, and a local version file is read on any day.
    if (fModulus != -1 && UpdateType != LocalFile &&
        TodayNumber() % fModulus != fRemainder % fModulus) {
        ResultCode = 24;
        return;
    }
    // A provisional code: it stays when the application path or name is missing, or, without a
    // message, when no local version file is named.
    ResultCode = 23;
    if (fAppPath.empty() || Application.empty()) {
        ShowMessage(kUpdateCaption, std::string("Internal error. ") + kContactLine, mtError, {mbOK},
                    0);
        return;
    }
    if (UpdateType == LocalFile) {
        if (VersionFile.empty())
            return;
        ResultCode = ReadLocalVersionFile();
    } else {
        ResultCode = PostUpdateInquiry();
    }
    // Both readers report their failures as 20 or more, so errors stop here before the reply's
    // file list is used.
    if (ResultCode >= 20) {
        ShowMessage(kUpdateCaption,
                    "Internet error (" + IntToStr(ResultCode) + ")\n" + kContactLine, mtError,
                    {mbOK}, 0);
        return;
    }
    // When a listed file cannot be checked, this returns false with ResultCode set to 40. That
    // value passes the tests below and ends in the branch for unknown codes.
    const bool newer = CheckFileVersions();
    // A newer listed file turns a new-version code into an update code: 13 becomes 3. Exactly 10
    // is left alone and still announces a new version.
    if (newer && ResultCode > 10)
        ResultCode -= 10;
    // Without a newer file, a code below 10 means there is nothing to install, and the run ends
    // with 30 and no message. Codes 5 and 7 end this way even when a file is newer.
    if (ResultCode < 10 && (!newer || ResultCode == 5 || ResultCode == 7)) {
        ResultCode = 30;
        return;
    }
    if (IsUpdateCode(ResultCode)) {
        // A reply that offers an update without a usable file name (a reduced new-version
        // code or a "Fail" reply) would name the temporary folder itself.
        if (!IsPlainFileName(UpdateFileName)) {
            ResultCode = 31;
            ShowMessage(kUpdateCaption, "Internet error (31)\n" + std::string(kContactLine),
                        mtError, {mbOK}, 0);
            XML.clear();
            return;
        }
        const int answer = AskWhenToInstall(
            "There is an update available for " + Application + ". " +
            "It will take approximately " + DownloadTime(UpdateFileSize) +
            " to download with a 10 megabit connection." + "\n\nWhen do you want to install it?");
        // DownloadUpdate writes ResultCode itself. The user's answer replaces it only when the
        // call returns true, so a download error remains for the caller.
        if (DownloadUpdate(false, NoDownload))
            ResultCode = answer;
    } else if (IsNewVersionCode(ResultCode)) {
        // With no file name for the new version there is nothing to fetch, so the user only gets a
        // message and the code stays as it is.
        if (!MajUpdateFileName.empty()) {
            const std::string time =
                UpgradeFileSize == 0 ? "10 seconds" : DownloadTime(UpgradeFileSize);
            const int answer =
                AskWhenToInstall("There is a new version of " + Application + " available. " +
                                 "It will take approximately " + time +
                                 " to download with a 10 megabit connection." +
                                 "\n\nWhen do you want to install it?");
            if (DownloadUpdate(true, NoDownload))
                ResultCode = answer;
        } else {
            ShowMessage(kUpdateCaption,
                        "There is a new version of " + Application + " available. " + "\n\n" +
                            kContactLine,
                        mtConfirmation, {mbOK}, HelpContext);
        }
    } else {
        ShowMessage(kUpdateCaption,
                    "Unknown result code (" + IntToStr(ResultCode) + ")\n" + kContactLine, mtError,
                    {mbOK}, 0);
    }
    XML.clear();
}

// Sends the version of the running module along with that of the add-in. The add-in version comes
// from OnGetRevisionNumber and stays empty without a handler.
std::string TTarnWebUpdate_V3::InquiryDocument()
{
    TTarnGetVersionInfo module;
    std::string addIn;
    if (OnGetRevisionNumber)
        OnGetRevisionNumber(Application, addIn, this);
    return "<UpdateInquire>\r\n" + Element("Application", Application) +
           Element("ModuleVersion", module.GetInstanceVerNum()) + Element("AddInVersion", addIn) +
           "</UpdateInquire>\r\n";
}

// A size that is missing or no number becomes -1, which DownloadUpdate takes as unknown and does
// not compare. An empty name is accepted as "not offered", while a name that is not plain fails
// the whole reply.
bool TTarnWebUpdate_V3::ReadReplyFiles(const std::string& xml)
{
    MajUpdateFileName = GetTagText("MajorUpdFileName", xml);
    UpgradeFileSize = StrToIntDef(GetTagText("UpgradeFileSize", xml), -1);
    UpdateFileName = GetTagText("UpdFileName", xml);
    UpdateFileSize = StrToIntDef(GetTagText("UpdFileSize", xml), -1);
    for (const std::string* name : {&MajUpdateFileName, &UpdateFileName})
        if (!name->empty() && !IsPlainFileName(*name))
            return false;
    return true;
}

// Returns the transport error if the post fails, otherwise the code from the reply. XML is filled
// only after a successful post.
int TTarnWebUpdate_V3::PostUpdateInquiry()
{
    TTarnHTTPGet http;
    http.Server = UpdateServerName();
    http.Action = kInquiryPath;
    http.Header = kFormHeader;
    http.UserName = UserName;
    http.Password = Password;
    http.Agent = Application + " Update Check";
    http.Data = "update_inquiry=" + InquiryDocument();
    if (const uint32_t error = http.Post(); error != 0)
        return static_cast<int>(error);
    XML = http.PostResult();
    const std::string result = GetTagText("Result", XML);
    if (result == "Fail") {
        // A "Fail" reply skips ReadReplyFiles, so names left from an earlier run are cleared here.
        MajUpdateFileName.clear();
        UpdateFileName.clear();
        UpdateFileSize = -1;
        // Below 0 the code would read as the user's answer (-1 install now) to the caller.
        const int code = StrToIntDef(GetTagText("Code", XML), 30);
        return code < 0 ? 31 : code;
    }
    int code = 0;
    // Accepted are 0, 2 to 10 and 12 to 19. Other numbers become 31 and text that is no number
    // becomes 30, which Execute treats as errors.
    if (!TryStrToInt(result, code))
        code = 30;
    else if (code < 0 || code == 1 || code == 11 || code > 19)
        code = 31;
    if (!ReadReplyFiles(XML))
        return 31;
    return code;
}

// Returns 0 or 10 from the file, or an error: 20 when it cannot be opened, 22 when the result is
// no number, 21 for another number, 31 for a bad file name.
int TTarnWebUpdate_V3::ReadLocalVersionFile()
{
    std::ifstream in(VersionFile, std::ios::binary);
    // The check for a regular file is needed because on Linux a stream can open a directory
    // without an error.
    if (!fs::is_regular_file(VersionFile) || !in)
        return 20;
    XML.assign(std::istreambuf_iterator<char>(in), {});
    int code = 0;
    if (!TryStrToInt(GetTagText("Result", XML), code))
        return 22;
    if (code != 0 && code != 10)
        return 21;
    if (!ReadReplyFiles(XML))
        return 31;
    return code;
}

// Turns a listed path into a folder ending in a slash, or returns an empty string when the path
// starts with neither marker. The markers are matched with their case.
std::string TTarnWebUpdate_V3::InstalledFolder(const std::string& path) const
{
    std::string folder;
    if (path.starts_with("{app}"))
        folder = fAppPath;
    else if (path.starts_with("{sys}"))
        folder = SpecialFolderPath(sfSystem) + "/";
    else
        return {};
    // Paths are written by a Windows server: "{app}\Plugins".
    std::string rest = path.substr(5);
    // Both markers are five characters long, so the rest starts at index 5. "{app}\Plugins" gives
    // the application path followed by "/Plugins/", and the file system reads the doubled slash
    // between them as one.
    for (char& c : rest)
        if (c == '\\')
            c = '/';
    folder += rest;
    if (folder.back() != '/')
        folder += '/';
    return folder;
}

// Stops at the first file whose listed version is higher, so Files then ends with that entry.
// False means either that nothing is newer, with ResultCode unchanged, or that a file could not be
// checked, with ResultCode 40.
bool TTarnWebUpdate_V3::CheckFileVersions()
{
    Files.clear();
    std::string rest = GetTagText("Files", XML);
    while (FindAnsiText("<File>", rest) > 0) {
        const std::string entry = GetTagText("File", rest);
        // Moves past the entry just read; without this the loop would find the same entry again.
        rest = AfterTag("File", rest);
        TTarnUpdateFileInfo info;
        info.FileName = GetTagText("Name", entry);
        info.Path = GetTagText("Path", entry);
        info.NewVersion = ListedVersion(GetTagText("Version", entry));
        info.UseRevision = StrToIntDef(GetTagText("Use_Revision", entry), 0);
        Files.push_back(info);

        // A path of neither the install nor the system folder names no file we can read.
        const std::string folder = InstalledFolder(info.Path);
        if (folder.empty()) {
            ResultCode = 40;
            return false;
        }
        TTarnGetVersionInfo reader;
        reader.FileName = folder + info.FileName;
        reader.OnGetRevisionNumber = OnGetRevisionNumber;
        try {
            std::string text;
            if (info.UseRevision != 0) {
                text = reader.GetRevisionNumber();
            } else {
                reader.Execute();
                text = reader.FileVerNum();
            }
            Files.back().CurrentVersion = TTarnGetVersionInfo::StringToVersion(text);
        } catch (const std::exception&) {
            ResultCode = 40;
            return false;
        }
        if (Files.back().NewVersion > Files.back().CurrentVersion)
            return true;
    }
    return false;
}

// Maps the dialog to negative codes, which cannot be confused with reply codes from 0 up: request
// 0 gives -1, request 2 gives -3, and any other choice or a dismissed dialog gives -2.
int TTarnWebUpdate_V3::AskWhenToInstall(const std::string& text)
{
    TfrmUpdateQuery form(owner_);
    form.SetINIFile(INIFile);
    form.SetUseINI(true);
    if (AppColor != clNone)
        form.SetAppColor(AppColor);
    form.HelpContext = HelpContext;
    form.HelpFile = HelpFile;
    if (FormStyler)
        form.SetTheme(FormStyler->Style());
    form.SetUpdateText(text);
    const int result = ExecModal(form);
    if (result != mrOk)
        return -2;
    switch (form.UpdateRequest()) {
    case 0:
        return -1;
    case 2:
        return -3;
    default:
        return -2;
    }
}

// Puts the update file into the temporary folder, by download or by copying it from beside the
// local version file, and starts it. NoDownload is consulted only for the WWW type.
bool TTarnWebUpdate_V3::DownloadUpdate(bool Major, bool NoDownload)
{
    const std::string& name = Major ? MajUpdateFileName : UpdateFileName;
    // Execute never gets here with such a name; a direct caller must not either, since the
    // name is joined to the temporary folder and the file of that name deleted.
    if (!IsPlainFileName(name)) {
        ResultCode = 31;
        return false;
    }
    UpdateFile = SpecialFolderPath(sfTemp) + "/" + name;
    std::error_code ignored;
    // symlink_status looks at a link itself, so a link whose target is gone is also found and
    // removed instead of being written through. A directory of that name is left in place.
    if (fs::exists(fs::symlink_status(UpdateFile, ignored)) && !fs::is_directory(UpdateFile))
        fs::remove(UpdateFile, ignored);

    if (UpdateType == WWW) {
        DownLoadURL = Major ? "/downloads/" + MajUpdateFileName : "/updates/" + UpdateFileName;
        DownLoadSize = Major ? UpgradeFileSize : UpdateFileSize;
        // The URL, size and target path are already set, so the caller can read them although
        // nothing has been fetched.
        if (NoDownload) {
            ResultCode = -1;
            return true;
        }
        Tfrm_UpdateProgress progress(owner_);
        if (FormStyler)
            progress.afsProgress->SetStyle(FormStyler->Style());
        progress.HelpContext = HelpContext;
        progress.SetFileName(name);
        progress.SetFileSize(DownLoadSize);
        if (Font != nullptr)
            progress.setFont(*Font);
        progress.show();
        progress.SetProgress(0);

        TTarnHTTPGet http;
        http.Server = UpdateServerName();
        http.UserName = UserName;
        http.Password = Password;
        http.Header = kFormHeader;
        http.Agent = Application + " Update Check";
        // The callback holds the progress window by reference. The window is declared before http
        // and so is destroyed after it.
        http.OnGetFileStatus = [&progress](int blocks, bool& cancel, TTarnHTTPGet*) {
            progress.SetProgress(blocks);
            cancel = progress.Cancel();
        };
        int error = 0;
        try {
            error = http.GetInetFile(DownLoadURL, UpdateFile);
        } catch (const EInOutError&) {
            // A download ends in a number and a message, whatever failed.
            error = UpdateFileNotWritten;
        } catch (...) {
            // Any other exception goes on to the caller, but the partly written file is removed
            // first.
            fs::remove(UpdateFile, ignored);
            throw;
        }
        progress.hide();
        // The listed size is in kilobytes, so the file's length is rounded up to blocks of 1024
        // and may differ by one. 10241 bytes make 11 blocks: a listed 10 or 12 passes, 13 does
        // not.
        if (error == 0 && DownLoadSize >= 0) {
            const auto blocks =
                static_cast<long long>((fs::file_size(UpdateFile, ignored) + 1023) / 1024);
            if (std::llabs(blocks - DownLoadSize) > 1)
                error = UpdateSizeMismatch;
        }
        if (error != 0) {
            // A partial or mismatched file must not stay behind under the name of the update.
            fs::remove(UpdateFile, ignored);
            ShowMessage("Download Error", "Error " + IntToStr(error) + " downloading update file.",
                        mtError, {mbOK}, 0);
            ResultCode = error;
            return false;
        }
    } else {
        // Unlike a failed download, a failed copy throws, and Execute does not catch it.
        const fs::path source = fs::path(VersionFile).parent_path() / name;
        std::error_code copyError;
        fs::copy_file(source, UpdateFile, fs::copy_options::overwrite_existing, copyError);
        if (copyError)
            throw EInOutError("Unable to copy " + source.string() + " to " + UpdateFile);
    }

    // Runs when the file is complete but not yet started, the last point at which a handler can
    // prepare for the installation.
    if (OnBeforeInstall)
        OnBeforeInstall(this);
    // The update file is a program; a download arrives without the right to run it.
    fs::permissions(UpdateFile, fs::perms::owner_exec, fs::perm_options::add, ignored);
    const int shell = ProcessStarter().Start(UpdateFile, {});
    // Follows the ShellExecute convention of Windows, where values up to 32 are error numbers.
    // OnAfterDownload is called only once the update file has started.
    if (shell > 32) {
        if (OnAfterDownload)
            OnAfterDownload(this);
        ResultCode = -1;
    } else {
        ShowMessage("Execute Error", "Error " + IntToStr(shell) + " starting the update file.",
                    mtError, {mbOK}, 0);
    }
    return true;
}

} // namespace tarn
