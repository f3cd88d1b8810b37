// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <csignal>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using steady = std::chrono::steady_clock;

// Reads from the terminal's controller side until text appears or the deadline passes.
bool wait_for_text(int controller, const std::string& text, std::string& screen,
                   steady::time_point deadline)
{
    // screen keeps everything read so far, so text split over two reads is still found, and text
    // that came along with an earlier read succeeds without waiting.
    while (screen.find(text) == std::string::npos) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - steady::now());
        pollfd fd{controller, POLLIN, 0};
        if (left.count() <= 0 || poll(&fd, 1, static_cast<int>(left.count())) <= 0) {
            return false;
        }
        std::array<char, 256> buffer{};
        const ssize_t n = read(controller, buffer.data(), buffer.size());
        // On Linux, reading the controller fails once the program has closed its side of the
        // terminal, so this also covers a program that ended early.
        if (n <= 0) {
            return false;
        }
        screen.append(buffer.data(), static_cast<std::size_t>(n));
    }
    return true;
}

// A failed ASSERT returns from this function only, which must therefore be void; the test itself
// goes on.
void send(int controller, const std::string& text)
{
    ASSERT_EQ(write(controller, text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

TEST(Terminal, EachPromptIsOnScreenBeforeTheProgramWaits)
{
    int controller = -1;
    const pid_t pid = forkpty(&controller, nullptr, nullptr, nullptr);
    ASSERT_GE(pid, 0) << "no pseudo-terminal";
    if (pid == 0) {
        char* const argv[] = {const_cast<char*>(GOLDEN_MIN_PATH), nullptr};
        execv(GOLDEN_MIN_PATH, argv);
        // Keeps the forked copy of the test runner from carrying on with the tests if execv fails.
        _exit(127);
    }
    const steady::time_point deadline = steady::now() + std::chrono::seconds(10);
    std::string screen;

    const bool first_prompt = wait_for_text(controller, "Input a=", screen, deadline);
    EXPECT_TRUE(first_prompt) << "screen so far: " << screen;
    if (first_prompt) {
        send(controller, "0\n");
        EXPECT_TRUE(wait_for_text(controller, "Input b=", screen, deadline)) << screen;
        send(controller, "6.28\n");
        // The terminal turns the program's "\n" into "\r\n". It also echoes the replies, so the
        // test searches the screen instead of comparing all of it.
        EXPECT_TRUE(
            wait_for_text(controller, "Minimum(0,6.28,cos(x))=3.14159\r\n", screen, deadline))
            << screen;
    }

    int status = 0;
    // No reply was sent in this case, so the program could wait for input for ever and the
    // blocking waitpid with it.
    if (!first_prompt) {
        kill(pid, SIGKILL);
    }
    waitpid(pid, &status, 0);
    close(controller);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
