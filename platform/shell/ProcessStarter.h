#pragma once
// Starting another program without a shell and without waiting for it, answered as the
// Windows shell answers: a value above 32 when the program started, else 2 when the program
// is missing, 3 when its folder is missing, 5 when it may not be run, 8 when memory ran out
// and 31 for any other failure. The process-wide starter can be replaced; tests use
// TRecordingProcessStarter, so nothing is started for real.

#include <string>
#include <vector>

namespace tarn {

constexpr int StartedProcess = 33; // what a successful start answers (any value above 32)

class TProcessStarter {
public:
    virtual ~TProcessStarter() = default;
    // `program` is a path, or a bare name looked up on PATH; `arguments` exclude the program.
    virtual int Start(const std::string& program, const std::vector<std::string>& arguments) = 0;
};

// The starter in use: posix_spawn unless replaced. A started program is reaped by a
// background thread when it ends, so it never lingers as a zombie.
TProcessStarter& ProcessStarter();
// Replaces the starter (not owned); nullptr goes back to posix_spawn.
void SetProcessStarter(TProcessStarter* starter);

// The answer for an errno value of a failed start of `program`.
int ShellStartError(int error, const std::string& program);

// Records every start as the program followed by its arguments, blank-separated, and answers
// Result.
class TRecordingProcessStarter : public TProcessStarter {
public:
    int Start(const std::string& program, const std::vector<std::string>& arguments) override;

    std::vector<std::string> Started;
    int Result = StartedProcess;
};

class ScopedProcessStarter {
public:
    explicit ScopedProcessStarter(TProcessStarter* starter);
    ~ScopedProcessStarter();
    ScopedProcessStarter(const ScopedProcessStarter&) = delete;
    ScopedProcessStarter& operator=(const ScopedProcessStarter&) = delete;

private:
    TProcessStarter* saved_;
};

} // namespace tarn
