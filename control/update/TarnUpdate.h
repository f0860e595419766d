#pragma once
// TTarnWebUpdate_V3: asks the update server whether a newer version of the product exists,
// compares the installed files with the versions the server lists, tells the user, asks when
// to install and prepares (or performs) the download of the update file. Created for one
// check and freed after it.
//
// The inquiry is a form POST to UpdateServerName() + "/registrations/update_inquiry.php" whose
// body is "update_inquiry=" followed by this document (lines end CR LF):
//
//   <UpdateInquire>
//   <Application>Sirvella XL</Application>
//   <ModuleVersion>7.0.0.0</ModuleVersion>
//   <AddInVersion>7.0.12</AddInVersion>
//   </UpdateInquire>
//
// and the reply is read element by element:
//
//   <Result>4</Result><UpdFileName>sxl_upd.run</UpdFileName><UpdFileSize>30000</UpdFileSize>
//   <Files><File><Name>SirvellaXL.so</Name><Path>{app}</Path><Version>151061504</Version>
//   <Use_Revision>0</Use_Revision></File></Files>
//
// A file name in the reply must be a plain file name (IsPlainFileName); any other name is
// refused with result 31, so no file outside the temporary folder is ever deleted, written
// or started.

#include "model/TarnBaseConst.h"
#include "platform/core/Color.h"
#include "platform/core/Object.h"
#include "platform/version/GetVersionInfo.h"

#include <QPointer>
#include <cstdint>
#include <string>
#include <vector>

class QFont;
class QWidget;

namespace tarn {

class TAdvFormStyler;

enum TTarnUpdateType { WWW, LocalFile };

struct TTarnUpdateFileInfo {
    std::string FileName;
    std::string Path;
    uint32_t CurrentVersion = 0;
    uint32_t NewVersion = 0;
    int UseRevision = 0;
};
using TTarnUpdateFileCollection = std::vector<TTarnUpdateFileInfo>;

// The update server's host name ("host" or "host:port"): the name a ScopedUpdateServer gives
// while it lives, else the environment variable TARN_UPDATE_SERVER when it is set (for a
// program a test runs, such as the host program, so that it asks a server of the test), else
// a constant.
std::string UpdateServerName();

// An empty name lifts an outer replacement for the guard's lifetime.
class ScopedUpdateServer {
public:
    explicit ScopedUpdateServer(std::string server);
    ~ScopedUpdateServer();
    ScopedUpdateServer(const ScopedUpdateServer&) = delete;
    ScopedUpdateServer& operator=(const ScopedUpdateServer&) = delete;

private:
    const std::string* saved_;
    std::string server_;
};

// The number GetInetFile's caller reports when a download's size is far from the size the
// reply announced (more than one 1024-byte block away).
constexpr int UpdateSizeMismatch = 12152;
// The number a download reports when its local file cannot be created or written (what a
// write that the transfer could not hand on gives: 12000 + 23).
constexpr int UpdateFileNotWritten = 12023;

class TTarnWebUpdate_V3 : public TObject {
public:
    // `owner` is the parent of the question dialog and the progress form (may be none).
    explicit TTarnWebUpdate_V3(QWidget* owner = nullptr);

    std::string Application;
    const std::string& AppPath() const { return fAppPath; }
    // Adds a trailing "/" unless the value is empty or ends in one.
    void SetAppPath(const std::string& value);
    std::string VersionFile;
    TTarnUpdateType UpdateType = WWW;
    std::string UserName;
    std::string Password;
    std::string XML;
    std::string UpdateFileName;
    int UpdateFileSize = -1;
    std::string MajUpdateFileName;
    int UpgradeFileSize = -1;
    int ResultCode = 0;
    bool CheckComplete = false;
    // The last Execute showed an error message (its ResultCode may still read 30).
    bool ErrorShown = false;
    int HelpContext = 0;
    std::string HelpFile;
    // Not owned; none keeps the dialogs' own font.
    const QFont* Font = nullptr;
    // Settings file of the question dialog; needed before a question is asked.
    std::string INIFile;
    TColor AppColor = clNone;
    QPointer<TAdvFormStyler> FormStyler;
    std::string DownLoadURL;
    std::string UpdateFile;
    int DownLoadSize = 0;
    // The files of the last reply's list as far as they were compared.
    TTarnUpdateFileCollection Files;

    // -1 checks on every call; n above 0 checks only on days whose day number leaves
    // Remainder when divided by n. 0 is not a valid value and leaves the day filter as it was.
    int Modulus() const { return fModulus; }
    void SetModulus(int value);
    int Remainder() const { return fRemainder; }
    void SetRemainder(int value);

    TTarnMessageDialogEvent OnMessage;
    TGetRevisionNumberEvent OnGetRevisionNumber;
    TNotifyEvent OnBeforeInstall;
    TNotifyEvent OnAfterDownload;

    // The whole check; its outcome is ResultCode (-1 to -3 the answer, 0 to 16 the reply's
    // code, 20 to 24 local mode and skipped checks, 30 up to date, 31 a reply that cannot be
    // used, 40 an installed file that could not be read, else the network error).
    void Execute(bool NoDownload);
    int PostUpdateInquiry();
    int ReadLocalVersionFile();
    bool CheckFileVersions();
    int AskWhenToInstall(const std::string& text);
    // False when the download failed or was cancelled (ResultCode then holds its number).
    bool DownloadUpdate(bool Major, bool NoDownload);
    // Raises OnMessage; 0 without a handler.
    int ShowMessage(const std::string& caption, const std::string& text, TMsgDlgType dialogType,
                    TMsgDlgButtons buttons, int helpContext);

    // "23 seconds" below a minute, else "2.0 minutes" (the locale's decimal separator), for a
    // size in kilobytes over a 10 megabit connection.
    static std::string DownloadTime(int kilobytes);
    // Not empty, not "." or "..", and without "/", "\", ":", '"' or control characters.
    static bool IsPlainFileName(const std::string& name);
    // Whole days since 30 December 1899 of today's date (the injectable clock).
    static int TodayNumber();

private:
    std::string InquiryDocument();
    // Takes the file names and sizes of a reply; false when a name is not a plain file name.
    bool ReadReplyFiles(const std::string& xml);
    std::string InstalledFolder(const std::string& path) const;
    void ReportUnknownResult();

    QPointer<QWidget> owner_;
    std::string fAppPath;
    int fModulus = -1;
    int fRemainder = 0;
};

} // namespace tarn
