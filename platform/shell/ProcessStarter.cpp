/*
 * Starts programs with posix_spawn, passing on this process's environment, and translates failures
 * into Windows shell codes. A static pointer selects a replacement starter, and null means the
 * spawning one. Callers get only the outcome of the start; the program's exit status is collected
 * in the background and dropped.
 */
#include "platform/shell/ProcessStarter.h"

#include <cerrno>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace tarn {

namespace {

class TSpawnProcessStarter : public TProcessStarter {
public:
    int Start(const std::string& program, const std::vector<std::string>& arguments) override
    {
        // The argument vector needs writable strings, so the arguments are copied. The copies must
        // not change once their pointers are taken below.
        std::vector<std::string> args;
        args.reserve(arguments.size() + 1);
        args.push_back(program);
        args.insert(args.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);

        pid_t pid = 0;
        // A bare name is looked up on PATH, a name with a slash is taken as it stands.
        const bool onPath = program.find('/') == std::string::npos;
        // These functions return the error number directly, so errno is not consulted.
        const int error =
            onPath ? posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ)
                   : posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
        if (error != 0)
            return ShellStartError(error, program);
        // Waiting in a detached thread lets Start return at once. An interrupted wait is repeated,
        // otherwise the ended child would stay unreaped.
        std::thread([pid] {
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
        return StartedProcess;
    }
};

TProcessStarter*& InstalledStarter()
{
    static TProcessStarter* starter = nullptr;
    return starter;
}

} // namespace

int ShellStartError(int error, const std::string& program)
{
    switch (error) {
    case ENOENT: {
        // Tells a missing folder from a missing file: for "/opt/x/tool" the answer is 3 if
        // "/opt/x" is not a directory, else 2. A bare name has no folder part and gives 2.
        const std::filesystem::path folder = std::filesystem::path(program).parent_path();
        std::error_code ec;
        if (!folder.empty() && !std::filesystem::is_directory(folder, ec))
            return 3;
        return 2;
    }
    case ENOTDIR:
        return 3;
    case EACCES:
    case EPERM:
    case ENOEXEC:
        return 5;
    case ENOMEM:
    case EAGAIN:
        return 8;
    default:
        return 31;
    }
}

TProcessStarter& ProcessStarter()
{
    static TSpawnProcessStarter spawn;
    TProcessStarter* installed = InstalledStarter();
    return installed != nullptr ? *installed : spawn;
}

void SetProcessStarter(TProcessStarter* starter)
{
    InstalledStarter() = starter;
}

int TRecordingProcessStarter::Start(const std::string& program,
                                    const std::vector<std::string>& arguments)
{
    // Joined without quoting, so an argument containing a blank reads like two in the record.
    std::string line = program;
    for (const std::string& a : arguments)
        line += " " + a;
    Started.push_back(line);
    return Result;
}

// The previous starter is saved before the new one goes in; the guard owns neither.
ScopedProcessStarter::ScopedProcessStarter(TProcessStarter* starter) : saved_(InstalledStarter())
{
    InstalledStarter() = starter;
}

ScopedProcessStarter::~ScopedProcessStarter()
{
    InstalledStarter() = saved_;
}

} // namespace tarn
