#ifndef CHILD_PROCESS_H
#define CHILD_PROCESS_H

#include <chrono>
#include <string>
#include <vector>

// What one run of a program printed, and how it ended.
struct child_result {
    std::string out;
    std::string err;
    int exit_status;  // -1 when a signal ended it
    bool timed_out;   // it was still running at the deadline and was killed
};

// Runs the program with no arguments, the given bytes as its standard input (then closed),
// and the test's environment with the given NAME=VALUE entries added or replaced.
child_result run_child(const std::string& program, const std::string& input,
                       const std::vector<std::string>& environment_changes,
                       std::chrono::milliseconds timeout);

#endif
