// Drawing numbers from the add-in that no project reaches, through takeoff-host --script: the
// member fails with a clear error, the project stays as it was, and the host stays small.

#include "tests/tools/HostTestSupport.h"

#include <QFile>
#include <QProcess>
#include <QThread>

#include <fstream>

namespace tarn::testing_support {
namespace {

struct TWatchedRun {
    THostRun Run;
    long long PeakKiB = 0; // the largest resident size seen
    bool Stopped = false;  // stopped for growing past the cap
};

// The peak resident size of a running process, from /proc; 0 when it cannot be read.
long long PeakResidentKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').front().toLongLong();
    return 0;
}

// Runs `takeoff-host --script` like THostFolder::RunScript, looking at its memory while it
// runs: a host whose resident size passes capKiB is stopped, so that a host filling memory
// never takes the shared machine's.
TWatchedRun RunWatched(const THostFolder& folder, const std::string& script, long long capKiB)
{
    QProcess host;
    host.setProcessEnvironment(folder.Environment());
    host.setWorkingDirectory(QString::fromStdString(folder.Path()));
    host.start(TARN_HOST_PROGRAM, QStringList{"--script", QString::fromStdString(script)});
    TWatchedRun watched;
    if (!host.waitForStarted())
        return watched;
    const qint64 pid = host.processId();
    while (!host.waitForFinished(20)) {
        watched.PeakKiB = std::max(watched.PeakKiB, PeakResidentKiB(pid));
        if (watched.PeakKiB > capKiB) {
            watched.Stopped = true;
            host.kill();
            host.waitForFinished();
            break;
        }
    }
    watched.Run.ExitCode = host.exitStatus() == QProcess::NormalExit ? host.exitCode() : -1;
    watched.Run.Out = host.readAllStandardOutput().toStdString();
    watched.Run.Err = host.readAllStandardError().toStdString();
    return watched;
}

// A project of two drawings, the second hidden, saved; then the members given drawing numbers
// past what a project holds, and the project saved again. The baseline run makes the same
// project without them.
TEST(HostDrawingIndexTest, ADrawingNumberNoProjectReachesFailsAndChangesNothing)
{
    THostFolder folder;
    const std::string project = "set PathData \"/srv/plans/\\r\\n\"\n"
                                "set DrawingInfo 0 \"A.pdf,1,0=0,200,200,1700,2200\"\n"
                                "set DrawingInfo 1 \"B.pdf,2,0=1,300,300,1700,2200,0,1,,0.0,1,0,0,0,"
                                "1,4,0,0,0,3,1,FF,-1,-1,0,0,4,0,-1,1\"\n"
                                "save \"before.json\"\n";
    const std::string baselineScript = folder.File("baseline.script");
    std::ofstream(baselineScript) << project;
    const std::string boundScript = folder.File("bound.script");
    std::ofstream(boundScript) << project
                               << "set DrawingInfo 2147483647 \"x.pdf,1,0=5\"\n"
                                  "set DrawingInfo 10000 \"x.pdf,1,0=5\"\n"
                                  "get VisibleDrawingName 2147483647\n"
                                  "get DrawingCount\n"
                                  "save \"after.json\"\n"
                                  "set DrawingInfo 3 \"C.pdf,1,0=3\"\n"
                                  "get DrawingCount\n"
                                  "get DrawingInfo 2\n";

    const TWatchedRun baseline = RunWatched(folder, baselineScript, 4LL << 20);
    ASSERT_EQ(0, baseline.Run.ExitCode) << baseline.Run.Err;
    ASSERT_GT(baseline.PeakKiB, 0);
    // Growing the list to the first number alone takes gigabytes in a few seconds.
    const TWatchedRun bound = RunWatched(folder, boundScript, baseline.PeakKiB + (512 << 10));
    ASSERT_FALSE(bound.Stopped) << "the host grew past " << bound.PeakKiB << " KiB";
    EXPECT_LT(bound.PeakKiB, baseline.PeakKiB + (64 << 10));

    const std::vector<std::string> lines = folder.Lines(bound.Run.Out);
    const std::vector<std::string> expected = {
        "set PathData \"/srv/plans/\\r\\n\" -> S_OK",
        "set DrawingInfo 0 \"A.pdf,1,0=0,200,200,1700,2200\" -> S_OK",
        "set DrawingInfo 1 \"B.pdf,2,0=1,300,300,1700,2200,0,1,,0.0,1,0,0,0,1,4,0,0,0,3,1,FF,"
        "-1,-1,0,0,4,0,-1,1\" -> S_OK",
        "save \"before.json\" -> saved 0 cells",
        "set DrawingInfo 2147483647 \"x.pdf,1,0=5\" -> DISP_E_EXCEPTION E_UNEXPECTED \"List index "
        "out of bounds (2147483647): a project holds at most 10000 drawings\"",
        "set DrawingInfo 10000 \"x.pdf,1,0=5\" -> DISP_E_EXCEPTION E_UNEXPECTED \"List index out "
        "of bounds (10000): a project holds at most 10000 drawings\"",
        "get VisibleDrawingName 2147483647 -> DISP_E_EXCEPTION E_UNEXPECTED \"List index out of "
        "bounds (2147483647)\"",
        "get DrawingCount -> 2",
        "save \"after.json\" -> saved 0 cells",
        // A near number still adds the empty drawings before it.
        "set DrawingInfo 3 \"C.pdf,1,0=3\" -> S_OK",
        "get DrawingCount -> 4",
        "get DrawingInfo 2 -> \"\\r\\n\"",
    };
    EXPECT_EQ(expected, lines) << bound.Run.Err;
    EXPECT_EQ(ReadAll(folder.File("before.json")), ReadAll(folder.File("after.json")));
}

} // namespace
} // namespace tarn::testing_support
