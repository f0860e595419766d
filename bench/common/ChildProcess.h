#pragma once
// Reference tools, and fresh copies of a benchmark program, run as child processes.

#include <string>
#include <vector>

namespace tarn::bench {

struct TChildRun {
    bool Succeeded = false;           // started and exited with status 0
    std::string Output;               // its standard output
    double Seconds = 0;               // wall time from the start to the exit
    double PeakResidentMegabytes = 0; // the child's own peak resident set
};

// Runs argv to its end (argv[0] is looked up in PATH), standard input empty, standard error
// inherited.
TChildRun RunChild(const std::vector<std::string>& argv);

// This program's own file, to run a fresh copy of it.
std::string OwnExecutable();

} // namespace tarn::bench
