#pragma once
// THostControl: the control as the spreadsheet add-in holds it. Creation finds the class id
// through the ProgID (registering the control first, with the module of the install folder,
// when the ProgID is missing), creates the control through the module's class factory and
// makes the start-up calls: InstallPath, ExcelVersion 16, then digitize_setVersion with the
// host's own version. Every member is called late-bound, by name, as the add-in calls it.
//
// User-interface thread only; QApplication must exist.

#include "control/com/SirvellaXL_TLB.h"

#include <string>
#include <vector>

namespace tarn {

class TfrmAdvOSTakeoffMulti;

// What one late-bound call gave: its HRESULT, the result, the [in,out] values after the call
// (in declared order, with their names) and, for DISP_E_EXCEPTION, the member's failure.
struct THostCallResult {
    HRESULT Hr = S_OK;
    TVariant Value;
    std::vector<std::pair<std::string, TVariant>> InOut;
    TExcepInfo Exception;

    bool Succeeded() const { return SUCCEEDED(Hr); }
    // "DISP_E_EXCEPTION E_UNEXPECTED \"message\"" for a failure, empty on success.
    std::string FailureText() const;
};

class THostControl {
public:
    // installFolder ends with its separator and holds the control's module. Throws
    // std::runtime_error naming the step that failed.
    THostControl(const std::string& installFolder, const std::string& hostVersion);
    // Every way the host ends closes the control first (Close). The destructor only frees: a
    // control still held is freed without its close (no settings saved, no message shown).
    ~THostControl();
    THostControl(const THostControl&) = delete;
    THostControl& operator=(const THostControl&) = delete;

    // Calls `member` with the arguments in declared order. An argument for an [in,out]
    // parameter is passed as a reference to a copy, whose value after the call is reported.
    THostCallResult Invoke(const std::string& member, uint16_t flags, std::vector<TVariant> args);

    // The same, throwing std::runtime_error with the member and its failure when it fails.
    TVariant Call(const std::string& member, std::vector<TVariant> args = {});
    TVariant Get(const std::string& property, std::vector<TVariant> index = {});
    void Set(const std::string& property, std::vector<TVariant> indexAndValue);

    // The takeoff window the next takeoff request runs, for queued clicks and keys.
    TfrmAdvOSTakeoffMulti& TakeoffWindow() const;

    const std::string& InstallFolder() const { return installFolder_; }

    // Releases the control as the add-in does when its workbook closes: the control's close
    // runs (its settings are saved). Nothing may be called after it; a second call does
    // nothing.
    void Close();

private:
    TVariant Checked(const std::string& member, uint16_t flags, std::vector<TVariant> args);

    std::string installFolder_;
    IISirvella_IF* control_ = nullptr;
};

} // namespace tarn
