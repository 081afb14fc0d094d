#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct ChildResult {
    bool exited = false;   // False: still running at the deadline, and killed
    int status = -1;
    std::string output;
    // From the child's "quitting" line to its exit.
    std::chrono::milliseconds afterQuit{-1};
};

// Runs the helper program in a process of its own; waits at most `limitMs` for it to end once
// it said "quitting" (or 20 s in all), reading what it prints.
ChildResult RunChild(const std::string& mode, int limitMs) {
    ChildResult r;
    int out[2];
    if (pipe(out) != 0) return r;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        execl(UI_CHILD_PATH, UI_CHILD_PATH, mode.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    using Clock = std::chrono::steady_clock;
    auto start = Clock::now();
    Clock::time_point quitAt{};
    bool quitSeen = false, eof = false;
    while (true) {
        auto now = Clock::now();
        auto deadline = quitSeen ? quitAt + std::chrono::milliseconds(limitMs) : start + std::chrono::seconds(20);
        int status = 0;
        if (eof && waitpid(pid, &status, WNOHANG) == pid) {
            r.exited = true;
            r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            if (quitSeen)
                r.afterQuit = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - quitAt);
            break;
        }
        if (now > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        pollfd p{out[0], POLLIN, 0};
        if (!eof && poll(&p, 1, 5) > 0) {
            char buf[4096];
            ssize_t n = read(out[0], buf, sizeof buf);
            if (n <= 0) eof = true;
            else {
                r.output.append(buf, std::size_t(n));
                if (!quitSeen && r.output.find("quitting\n") != std::string::npos) {
                    quitSeen = true;
                    quitAt = Clock::now();
                }
            }
        } else if (eof) {
            usleep(1000);
        }
    }
    close(out[0]);
    return r;
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(ShutdownTest, QuittingDuringALongWorkerRunEndsTheProcessWithinASecond) {
    ChildResult r = RunChild("quit-during-worker", 1000);
    ASSERT_TRUE(r.exited) << "still running a second after quitting:\n" << r.output;
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("quitting"), std::string::npos) << r.output;
    // Every worker's run ended by its next yield or UI call, the idle one and the one that was
    // calling the UI when the application quit included.
    EXPECT_EQ(Count(r.output, "busy-ended"), 1) << r.output;
    EXPECT_EQ(Count(r.output, "idle-ended"), 1) << r.output;
    EXPECT_EQ(Count(r.output, "caller-ended"), 1) << r.output;
    EXPECT_NE(r.output.find("loop-ended"), std::string::npos) << r.output;
    std::printf("process ended %lld ms after quitting\n", static_cast<long long>(r.afterQuit.count()));
}

struct UnhandledCase {
    const char* mode;
    const char* kind;
};

class UnhandledShutdownTest : public ::testing::TestWithParam<UnhandledCase> {};

// An exception escaping a handler (a timer's Action, failing on every tick) or a worker's run
// is reported once, naming its kind, and the program then quits with a failure code.
TEST_P(UnhandledShutdownTest, ReportedOnceThenTheProgramQuits) {
    ChildResult r = RunChild(GetParam().mode, 20000);
    ASSERT_TRUE(r.exited) << r.output;
    EXPECT_EQ(Count(r.output, "MSG:"), 1) << r.output;
    EXPECT_NE(r.output.find(std::string("MSG:An exception of class ") + GetParam().kind + " "), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("loop-ended"), std::string::npos) << r.output;
    EXPECT_EQ(r.status, 1) << "a failure is not reported as success\n" << r.output;
}

INSTANTIATE_TEST_SUITE_P(Edges, UnhandledShutdownTest,
                         ::testing::Values(UnhandledCase{"unhandled-in-handler", "NilObjectException"},
                                           UnhandledCase{"unhandled-in-worker", "OutOfBoundsException"}));

TEST(ShutdownTest, TheQuitItemsShortcutEndsTheEventLoop) {
    ChildResult r = RunChild("quit-menu", 20000);
    ASSERT_TRUE(r.exited) << r.output;
    EXPECT_NE(r.output.find("pressing"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("loop-ended"), std::string::npos) << r.output;
    EXPECT_EQ(r.status, 0) << r.output;
}

} // namespace
