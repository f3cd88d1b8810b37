// SPDX-License-Identifier: MIT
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

// One turn of a dialog: once the awaited text has appeared on standard output, the reply is
// written to standard input. Standard input stays open, and nothing is written, until then.
struct dialog_step {
    std::string awaited;
    std::string reply;
};

// Runs the program as run_child does, answering each step in turn; standard input is closed
// after the last reply.
child_result run_dialog(const std::string& program, const std::vector<dialog_step>& steps,
                        const std::vector<std::string>& environment_changes,
                        std::chrono::milliseconds timeout);

// As run_dialog, with the child's standard input a pipe that does not wait (O_NONBLOCK) and
// already holds the given bytes when the child starts: once it has read them, a read fails
// (EAGAIN) until the steps write more.
child_result run_dialog_without_waiting(const std::string& program, const std::string& ready,
                                        const std::vector<dialog_step>& steps,
                                        std::chrono::milliseconds timeout);

#endif
