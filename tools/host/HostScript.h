#pragma once
// THostScript: the host's script mode. One statement per line; each statement prints one line:
// the statement, " -> ", then the HRESULT name when the call failed (for DISP_E_EXCEPTION
// followed by the member's failure code and message), else the result, then the [in,out]
// values as name=value:
//
//   set SRC "Sheet1!$B$2" -> S_OK
//   takeoff 100,100 500,100 500,400 Enter Ctrl+F4 -> queued
//   call digitize_Area 0 -> 1 Area=1250
//   get ManagerDrawingInfo 0 -> DISP_E_EXCEPTION E_UNEXPECTED "..."
//
// Statements:
//   call <member> [args]          a method
//   get <property> [index]        a property read
//   set <property> [index] <value>  a property write
//   answer <result> [caption] [value] [page]  a scripted answer for the next dialog (of that
//                                 caption); the page is picked in the open dialog after the file
//   takeoff <x,y> ... <key> ... "<window action>" ...  clicks at drawing points, keys and
//                                 window actions (by name or menu text) for the next takeoff
//                                 window, in the order written
//   print                         the add-in's print run over the workbook's takeoff cells
//   open <workbook>               opens a workbook into the control
//   save [workbook]               saves the workbook (under its own name without one)
// A member without a result prints S_OK. Blank lines and lines starting with # print nothing.
// A statement that cannot be read prints "error: " and the reason.

#include <iosfwd>
#include <string>

namespace tarn {

class THostSession;

class THostScript {
public:
    explicit THostScript(THostSession& session) : session_(session) {}

    // The printed line of one statement; empty for blank lines and comments.
    std::string Run(const std::string& statement);
    // Runs every line of `script`, writing each printed line to `out` as it runs. False when
    // a statement could not be read or run.
    bool RunAll(std::istream& script, std::ostream& out);

private:
    std::string RunStatement(const std::string& statement);
    bool failed_ = false;
    THostSession& session_;
};

} // namespace tarn
