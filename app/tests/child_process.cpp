// SPDX-License-Identifier: MIT
#include "child_process.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using steady = std::chrono::steady_clock;

// Drops each inherited entry whose name appears in changes, then appends the changes, so a
// replaced name isn't passed twice. With LANG=C inherited and LANG=de_DE.UTF-8 as the change, only
// the second remains. The result is a copy; the test's own environment stays as it was.
std::vector<std::string> merged_environment(const std::vector<std::string>& changes)
{
    std::vector<std::string> merged;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string current = *entry;
        const std::string name = current.substr(0, current.find('='));
        bool replaced = false;
        for (const std::string& change : changes) {
            // Whole names are compared, up to the '=', so a change to LANG leaves LANGUAGE alone.
            replaced = replaced || change.substr(0, change.find('=')) == name;
        }
        if (!replaced) {
            merged.push_back(current);
        }
    }
    merged.insert(merged.end(), changes.begin(), changes.end());
    return merged;
}

// Pointers into entries, ended by a null pointer, as execve takes them.
std::vector<char*> pointers_to(const std::vector<std::string>& entries)
{
    std::vector<char*> pointers(entries.size() + 1, nullptr);
    // The pointers are good only while entries lives unchanged, so the caller must keep that
    // vector until the exec.
    std::transform(entries.begin(), entries.end(), pointers.begin(),
                   [](const std::string& entry) { return const_cast<char*>(entry.c_str()); });
    return pointers;
}

// Runs in the child between fork and exec, so it allocates nothing.
[[noreturn]] void exec_child(const std::string& program, char* const* envp,
                             const std::array<int, 2>& in, const std::array<int, 2>& out,
                             const std::array<int, 2>& err)
{
    // The pipes are close-on-exec, but the copies dup2 makes are not, so descriptors 0 to 2
    // survive execve.
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    for (const int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) {
        close(fd);
    }
    char* const argv[] = {const_cast<char*>(program.c_str()), nullptr};
    execve(program.c_str(), argv, envp);
    // _exit skips the exit handlers and the stdio buffers copied from the test by fork, which exit
    // would run and flush a second time. The test sees 127 as the exit status.
    _exit(127);
}

// Never returns a negative number, which poll would take as "wait for ever". Part of a millisecond
// is cut off: 0.7 ms left gives 0.
int milliseconds_left(steady::time_point deadline)
{
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - steady::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Appends what is ready on fd to text; closes it and returns -1 at end of file.
int drain(int fd, std::string& text)
{
    std::array<char, 4096> buffer{};
    const ssize_t n = read(fd, buffer.data(), buffer.size());
    if (n > 0) {
        text.append(buffer.data(), static_cast<std::size_t>(n));
        return fd;
    }
    // Nothing was lost, so the descriptor stays open for the next poll. Other errors are treated
    // as the end of the output.
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
        return fd;
    }
    close(fd);
    return -1;
}

// Feeds each reply once its awaited text is on standard output (so a reply held back shows
// whether the program wrote its prompt before waiting), and collects both outputs until the
// child closes them or the deadline passes.
bool exchange(int in_fd, int out_fd, int err_fd, const std::vector<dialog_step>& steps,
              child_result& result, steady::time_point deadline)
{
    std::size_t step = 0;
    std::size_t written = 0;
    // The search covers all output so far, and an empty awaited text is found at once, even in
    // empty output.
    const auto step_ready = [&] {
        return step < steps.size() && result.out.find(steps[step].awaited) != std::string::npos;
    };
    // An empty reply has no bytes to write. For run_child with empty input this passes the only
    // step, and standard input is closed below, so the child reads end of file straight away.
    while (step < steps.size() && steps[step].reply.empty() && step_ready()) {
        ++step;
    }
    if (step == steps.size()) {
        close(in_fd);
        in_fd = -1;
    }
    while (out_fd >= 0 || err_fd >= 0) {
        // poll skips a negative descriptor. Watching the input pipe before its reply is due would
        // make poll return at once, over and over, because a pipe with room is always writable.
        const int writable_fd = in_fd >= 0 && step_ready() ? in_fd : -1;
        std::array<pollfd, 3> fds{
            {{writable_fd, POLLOUT, 0}, {out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}}};
        const int ready = poll(fds.data(), fds.size(), milliseconds_left(deadline));
        if (ready == 0) {
            for (const int fd : {in_fd, out_fd, err_fd}) {
                if (fd >= 0) {
                    close(fd);
                }
            }
            return false;
        }
        if (ready < 0) {
            continue;
        }
        // POLLERR means the child has closed its reading end; the write then fails and standard
        // input is closed below.
        if (writable_fd >= 0 && (fds[0].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
            const std::string& reply = steps[step].reply;
            const ssize_t n = write(in_fd, reply.data() + written, reply.size() - written);
            // A write may take only part of a long reply. If 65536 of 100000 bytes go in, the next
            // one starts at offset 65536 with 34464 left.
            written += n > 0 ? static_cast<std::size_t>(n) : 0;
            if (written == reply.size()) {
                ++step;
                written = 0;
            }
            if (n < 0 || step == steps.size()) {  // done, or the child stopped reading
                close(in_fd);
                in_fd = -1;
            }
        }
        // At end of file poll may report only POLLHUP, so any event leads to a read, which then
        // returns 0.
        if (out_fd >= 0 && fds[1].revents != 0) {
            out_fd = drain(out_fd, result.out);
        }
        if (err_fd >= 0 && fds[2].revents != 0) {
            err_fd = drain(err_fd, result.err);
        }
    }
    if (in_fd >= 0) {
        close(in_fd);
    }
    return true;
}

// waitpid has no time limit, so this asks every millisecond. The child may still be running here,
// since closing its outputs doesn't end it. timed_out is only ever set, never cleared, which keeps
// what run stored before.
int wait_for(pid_t pid, steady::time_point deadline, bool& timed_out)
{
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (steady::now() >= deadline) {
            timed_out = true;
            kill(pid, SIGKILL);
            // Waits for the killed child so no zombie is left, and fills status, which then gives
            // -1 below.
            waitpid(pid, &status, 0);
            break;
        }
        usleep(1000);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

child_result run_child(const std::string& program, const std::string& input,
                       const std::vector<std::string>& environment_changes,
                       std::chrono::milliseconds timeout)
{
    return run_dialog(program, {{"", input}}, environment_changes, timeout);
}

namespace {

// The input's pipe as run_dialog makes it, and as run_dialog_without_waiting does.
struct input_pipe {
    bool without_waiting;
    std::string ready;  // written before the child starts
};

child_result run(const std::string& program, const input_pipe& input,
                 const std::vector<dialog_step>& steps,
                 const std::vector<std::string>& environment_changes,
                 std::chrono::milliseconds timeout)
{
    // A child that stops reading early must not kill the test with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    // Built before fork because the child must not allocate; env has to outlive envp, which points
    // into it.
    const std::vector<std::string> env = merged_environment(environment_changes);
    const std::vector<char*> envp = pointers_to(env);
    std::array<int, 2> in{};
    std::array<int, 2> out{};
    std::array<int, 2> err{};
    if (pipe2(in.data(), O_CLOEXEC) != 0 || pipe2(out.data(), O_CLOEXEC) != 0 ||
        pipe2(err.data(), O_CLOEXEC) != 0) {
        return {"", std::strerror(errno), -1, false};
    }
    if (input.without_waiting) {
        // The flag is the pipe's own, which the child's standard input shares; the pipe holds
        // far more than a test's few bytes, so the write is whole.
        if (fcntl(in[0], F_SETFL, O_NONBLOCK) != 0 ||
            write(in[1], input.ready.data(), input.ready.size()) !=
                static_cast<ssize_t>(input.ready.size())) {
            return {"", std::strerror(errno), -1, false};
        }
    }
    const pid_t pid = fork();
    if (pid == 0) {
        exec_child(program, envp.data(), in, out, err);
    }
    if (pid < 0) {
        for (const int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) {
            close(fd);
        }
        return {"", std::strerror(errno), -1, false};
    }
    // The test must give up its copies of the child's ends: while it held out[1] or err[1],
    // reading would never reach end of file and each run would last until the deadline.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    // A blocking write of a long reply could hang the test while the child, its output pipe full,
    // waits for the test to read.
    fcntl(in[1], F_SETFL, O_NONBLOCK);

    child_result result{"", "", -1, false};
    // One deadline covers both the exchange and the wait for the exit, so the timeout is not spent
    // twice.
    const steady::time_point deadline = steady::now() + timeout;
    if (!exchange(in[1], out[0], err[0], steps, result, deadline)) {
        result.timed_out = true;
        kill(pid, SIGKILL);
    }
    result.exit_status = wait_for(pid, deadline, result.timed_out);
    return result;
}

}  // namespace

child_result run_dialog(const std::string& program, const std::vector<dialog_step>& steps,
                        const std::vector<std::string>& environment_changes,
                        std::chrono::milliseconds timeout)
{
    return run(program, {false, ""}, steps, environment_changes, timeout);
}

child_result run_dialog_without_waiting(const std::string& program, const std::string& ready,
                                        const std::vector<dialog_step>& steps,
                                        std::chrono::milliseconds timeout)
{
    return run(program, {true, ready}, steps, {}, timeout);
}
