// takeoff-host: stands in for the spreadsheet add-in.
//
//   takeoff-host [WORKBOOK]                   the window on a workbook (or an empty one)
//   takeoff-host --script FILE [WORKBOOK]     runs a script and prints one line per statement
//
// The program's folder is the control's install folder. Exit code 0, 1 when a statement of
// the script could not be run, 2 when the host could not start.

#include "platform/qt/QtConvert.h"
#include "platform/shell/ScriptedAnswers.h"
#include "tools/host/HostApplication.h"
#include "tools/host/HostScript.h"
#include "tools/host/HostSession.h"
#include "tools/host/HostWindow.h"

#include <QApplication>
#include <QStringList>
#include <fstream>
#include <iostream>
#include <memory>

namespace {

int Usage()
{
    std::cerr << "usage: takeoff-host [--script FILE] [WORKBOOK]\n";
    return 2;
}

// The window or the script on a started session; the control is closed on every way out.
int RunSession(tarn::THostSession& session, const QString& script)
{
    using namespace tarn;
    if (script.isEmpty()) {
        THostWindow window(session);
        window.show();
        const int code = QApplication::exec();
        session.Close();
        return code;
    }

    std::ifstream in(FromQString(script));
    if (!in) {
        std::cerr << "takeoff-host: cannot read script " << FromQString(script) << "\n";
        session.Close();
        return 2;
    }
    THostScript runner(session);
    const bool ran = runner.RunAll(in, std::cout);
    // The control is released first: a message its close shows is listed with the others.
    session.Close();
    // Dialogs the script left without an answer ended with Cancel; say which.
    for (const TDialogRequest& request : TScriptedAnswers::Instance().Unanswered())
        std::cerr << "unanswered: " << request.Caption << ": " << request.Text << "\n";
    // Answers no dialog took, in the order the script gave them.
    for (const std::string& caption : TScriptedAnswers::Instance().PendingCaptions())
        std::cerr << "unused answer: " << (caption.empty() ? "(any dialog)" : caption) << "\n";
    // Takeoff steps no window took, in the order the script gave them.
    for (const std::string& step : session.PendingTakeoffSteps())
        std::cerr << "unused takeoff step: " << step << "\n";
    return ran ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    tarn::THostApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("takeoff-host"));
    QString script;
    QString workbook;
    const QStringList args = QApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--script") && i + 1 < args.size())
            script = args[++i];
        else if (!args[i].startsWith(QLatin1String("--")) && workbook.isEmpty())
            workbook = args[i];
        else
            return Usage();
    }

    using namespace tarn;
    if (!script.isEmpty())
        TScriptedAnswers::Instance().SetActive(true);
    std::unique_ptr<THostSession> session;
    try {
        session = std::make_unique<THostSession>(
            FromQString(QApplication::applicationDirPath()) + "/", TARN_HOST_VERSION);
        if (!workbook.isEmpty())
            session->OpenWorkbook(FromQString(workbook));
    } catch (const std::exception& e) {
        std::cerr << "takeoff-host: " << e.what() << "\n";
        if (session)
            session->Close();
        return 2;
    }

    try {
        return RunSession(*session, script);
    } catch (const std::exception& e) {
        // The control is closed here, explicitly, so that nothing but freeing is left for the
        // session's destruction.
        std::cerr << "takeoff-host: " << e.what() << "\n";
        session->Close();
        return 2;
    }
}
