#pragma once
// What the host program's tests share: a folder of the test holding every special folder, the
// registry store and the install folder; the host run as a child process in that folder with
// the update server on loopback; and a small vector PDF plan written by the test.

#include "control/update/TarnUpdate.h"
#include "model/LineList.h"
#include "platform/folders/SpecialFolders.h"
#include "tests/control/TestSpecialFolders.h"
#include "tests/platform/cad/DxfTestFile.h"

#include "tests/platform/settings/TempFolder.h"

#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace tarn::testing_support {

struct THostRun {
    int ExitCode = -1;
    std::string Out;
    std::string Err;
};

// The settings a host's start-up relies on in a test about something else, written into the
// local application data folder `appData`: no automatic update check (it runs on odd day
// numbers) and the last check made today (so the question after 30 days without one is not
// asked either). A test about the update check writes its own.
inline void WriteQuietUpdateSettings(const std::string& appData)
{
    const std::filesystem::path folder = std::filesystem::path(appData) / "Quorvan/Sirvella XL";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "SirvellaXL.ini", std::ios::binary)
        << "[Main]\r\nLast Update Check=" << TTarnWebUpdate_V3::TodayNumber()
        << "\r\nAuto Update Check=0\r\n";
}

class THostFolder {
public:
    static constexpr const auto& kFolders = test::kControlTestFolders;

    THostFolder()
    {
        for (const auto& [folder, name] : kFolders)
            std::filesystem::create_directories(dir.File(name));
        std::filesystem::create_directories(dir.File("registry"));
        WriteQuietUpdateSettings(dir.File("appdata"));
    }

    const std::string& Path() const { return dir.Path(); }
    std::string File(const std::string& name) const { return dir.File(name); }

    // The environment of a host run: every folder in the test's folder, the update server on
    // a loopback port nobody listens on, the offscreen platform.
    QProcessEnvironment Environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const auto& [folder, name] : kFolders)
            env.insert(SpecialFolderVariable(folder), QString::fromStdString(dir.File(name)));
        env.insert("TARN_REGISTRY_DIR", QString::fromStdString(dir.File("registry")));
        env.insert("TARN_UPDATE_SERVER", "127.0.0.1:9");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("LSAN_OPTIONS", "suppressions=" TARN_LSAN_SUPPRESSIONS);
        return env;
    }

    // Runs `takeoff-host --script <script>` in the test's folder.
    THostRun RunScript(const std::string& script, const QStringList& extra = {}) const
    {
        return RunScript(script, extra, {Environment(), dir.Path()});
    }

    // How a run differs from the test folder's own: its environment, its working folder, and
    // the bound after which a run still going is stopped (its exit code is then -1).
    struct TRunSetup {
        QProcessEnvironment Environment;
        std::string WorkingFolder;
        int BoundSeconds = 300;
    };

    THostRun RunScript(const std::string& script, const QStringList& extra,
                       const TRunSetup& setup) const
    {
        QProcess host;
        host.setProcessEnvironment(setup.Environment);
        host.setWorkingDirectory(QString::fromStdString(setup.WorkingFolder));
        host.start(TARN_HOST_PROGRAM,
                   QStringList{"--script", QString::fromStdString(script)} + extra);
        THostRun run;
        if (!host.waitForFinished(setup.BoundSeconds * 1000)) {
            host.kill();
            host.waitForFinished();
        }
        run.ExitCode = host.exitStatus() == QProcess::NormalExit ? host.exitCode() : -1;
        run.Out = host.readAllStandardOutput().toStdString();
        run.Err = host.readAllStandardError().toStdString();
        return run;
    }

    // The output with the test's folder written as "<dir>" and the program's folder (the
    // control's install folder) as "<install>", split into lines.
    std::vector<std::string> Lines(const std::string& out) const
    {
        std::string text = out;
        const std::pair<std::string, std::string> names[] = {
            {dir.Path(), "<dir>"},
            {std::filesystem::path(TARN_HOST_PROGRAM).parent_path().string(), "<install>"}};
        for (const auto& [path, name] : names)
            for (size_t at = text.find(path); at != std::string::npos; at = text.find(path, at))
                text.replace(at, path.size(), name);
        return SplitLines(text);
    }

private:
    TempFolder dir;
};

// A letter page with a 20' x 15' room drawn at 1/8" = 1'-0" (2.5" x 1.875"), its corner one
// inch from the top left of the page.
inline void WriteHostTestPlan(const std::string& file)
{
    QPdfWriter writer(QString::fromStdString(file));
    writer.setResolution(72);
    writer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter painter(&writer);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(QRectF(72, 72, 180, 135));
    painter.drawText(QPointF(72, 240), QStringLiteral("SCALE: 1/8\" = 1'-0\""));
}

// A DXF drawing of one line: a sheet's top edge, from (0, 2440) to (1220, 2440).
inline void WriteSheetEdgeDxf(const std::string& file)
{
    test::TDxfTestFile sheet;
    sheet.Begin("ENTITIES").Line("SHEET", 0, 2440, 1220, 2440).End().Eof();
    std::ofstream(file) << sheet.Ascii();
}

// Script statements that open `file` on the current cell (its page `page` when that is not
// empty), close the window the open shows, decline the scale the open offers, and then give the
// drawing the scale factor `factor` with the Scale request.
inline std::string OpenScaledStatements(const std::string& file, const std::string& factor,
                                        const std::string& page = {})
{
    return "answer 1 \"Open Drawing File\" \"" + file + "\"" + (page.empty() ? "" : " " + page) +
           "\n"
           "takeoff Ctrl+F4\n"
           "answer 2 \"AutoScale\"\n"
           "call digitize_OpenDwgFile\n"
           "answer 1 \"AutoScale\"\n"
           "answer 1 \"Scale\" " +
           factor +
           "\n"
           "call digitize_Scale\n";
}

// Script statements that answer the scale dialog captioned `caption` with its AutoScale
// button (the dialog then ends with `result`): the takeoff window's question accepted, `first`
// and `second` clicked (drawing points "x,y") and their distance given as `distance` in the
// Scale Distance dialog.
inline std::string MeasuredScaleAnswers(const std::string& caption, const std::string& first,
                                        const std::string& second, const std::string& distance,
                                        int result = 1)
{
    return "answer " + std::to_string(result) + " \"" + caption +
           "\" \"AutoScale\"\n"
           "answer 1 \"Scale\"\n"
           "takeoff " +
           first + " " + second + "\nanswer 1 \"Scale Distance\" \"" + distance + "\"\n";
}

} // namespace tarn::testing_support
