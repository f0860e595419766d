/*
 * Spawns a program with its standard output on a pipe, gathers that output to its end, then reaps
 * the child for its exit status, wall time and peak memory. A failed pipe or spawn gives back the
 * default result, with Succeeded false.
 */
#include "bench/common/ChildProcess.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tarn::bench {

TChildRun RunChild(const std::vector<std::string>& argv)
{
    TChildRun run;
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return run;
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The copy on descriptor 1 loses close-on-exec, so the child keeps just that end of the pipe.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const bool spawned =
        posix_spawnp(&child, args[0], &actions, nullptr, args.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end still open, read would never return 0 and the loop below would
    // not end.
    close(out[1]);
    if (spawned) {
        char buffer[4096];
        // Reading comes before waiting: a child blocked on a full pipe could never exit.
        for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) != 0;) {
            if (n > 0)
                run.Output.append(buffer, static_cast<size_t>(n));
            else if (errno != EINTR)
                break;
        }
        int status = 0;
        rusage usage{};
        while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
        }
        run.Seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        run.Succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        run.PeakResidentMegabytes = static_cast<double>(usage.ru_maxrss) / 1024; // kilobytes
    }
    close(out[0]);
    return run;
}

std::string OwnExecutable()
{
    return std::filesystem::read_symlink("/proc/self/exe").string();
}

} // namespace tarn::bench
