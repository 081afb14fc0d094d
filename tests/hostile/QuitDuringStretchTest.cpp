// Quitting with Ctrl+Q while the engine stretches a large picture: the process ends promptly
// and cleanly. The session runs in a child process (this executable again, with one test chosen)
// so that its end, its exit status and the time it takes can be watched from outside.
#include "TestSupport.h"

#include "btn_adj.h"
#include "btn_demo.h"
#include "fld_stretch.h"
#include "tvk_canvasCore.h"
#include "tvk_histEqual.h"
#include "win_demo.h"
#include "win_histView.h"

#include "files/FolderItem.h"
#include "graphics/Picture.h"
#include "plugins/Png.h"
#include "ui/Application.h"
#include "ui/Seams.h"
#include "ui/TabPanel.h"
#include "ui/TestDriver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kChildVariable = "HOSTILE_QUIT_CHILD";
constexpr const char* kQuitMarker = "[ quitting ]";

// The child: loads a 24-megapixel picture, analyses it, starts a stretch and presses Ctrl+Q
// while the stretch runs. It then simply returns; the test program's end (the runtime's exit)
// must not wait on the worker.
TEST(QuitChild, StretchALargePictureThenQuit) {
    if (!std::getenv(kChildVariable)) GTEST_SKIP() << "runs only as the child of QuitDuringStretch";
    testsupport::Sandbox box;
    std::string path = box.PathOf("large.png");
    ASSERT_TRUE(SavePicture(New<FolderItem>(path), testsupport::MakePhoto(6000, 4000), 0.0, PngOptions{1, 3}));
    seams::SetOpenFile([&](const seams::OpenFileRequest&) { return New<FolderItem>(path); });
    auto window = SharedWindow<win_demo>();
    window->Show();
    testdrive::Click(window->Find<btn_demo>("btn_demo", 1));
    ASSERT_TRUE(window->Find<tvk_canvasCore>("cnv_demo")->hasImage());
    auto engine = window->pFSM;
    testdrive::Click(window->Find<btn_demo>("btn_demo", 0));
    Ref<win_histView> d;
    auto settled = [&] {
        d = std::dynamic_pointer_cast<win_histView>(engine->toDialog());
        return d && d->Visible() && engine->fsm_signal() == "idle" && engine->isIdle() && !d->hist_lock() &&
               d->Find<TabPanel>("tab_hist")->Enabled();
    };
    ASSERT_TRUE(testdrive::WaitUntil(settled, 300000));

    testdrive::SelectPanel(d->Find<TabPanel>("tab_hist"), 2);
    testdrive::TypeText(d->Find<fld_stretch>("fld_stretch", 0), "30");
    testdrive::TypeText(d->Find<fld_stretch>("fld_stretch", 1), "220");
    testdrive::Click(d->Find<btn_adj>("btn_adj", 0));
    ASSERT_TRUE(testdrive::WaitUntil([&] { return engine->fsm_signal() == "ptug" && d->hist_lock(); }, 60000))
        << "the stretch did not start";
    testdrive::ProcessEvents(100);
    ASSERT_FALSE(engine->isDone()) << "the stretch ended before the quit";

    std::printf("%s\n", kQuitMarker);
    std::fflush(stdout);
    testdrive::PressKeys(window, "Ctrl+Q");
    EXPECT_TRUE(IsQuitting());
}

TEST(QuitDuringStretch, ProcessEndsPromptlyAndCleanly) {
    if (std::getenv(kChildVariable)) GTEST_SKIP() << "the child runs only its own test";
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.push_back(std::string(kChildVariable) + "=1");
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string self = "/proc/self/exe", filter = "--gtest_filter=QuitChild.*";
    char* argv[] = {self.data(), filter.data(), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv, envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);

    // Read what the child says until it ends; a child that has not ended a minute after its quit
    // (or ten minutes in all) hangs, and is killed.
    std::string said;
    Clock::time_point started = Clock::now(), quit{};
    bool quitSent = false;
    for (;;) {
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, 100) > 0) {
            char buffer[4096];
            ssize_t n = read(out[0], buffer, sizeof buffer);
            if (n <= 0) break;
            said.append(buffer, std::size_t(n));
            if (!quitSent && said.find(kQuitMarker) != std::string::npos) {
                quitSent = true;
                quit = Clock::now();
            }
        }
        auto now = Clock::now();
        if ((quitSent && now - quit > std::chrono::seconds(60)) || now - started > std::chrono::minutes(10)) {
            kill(child, SIGKILL);
            break;
        }
    }
    close(out[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    double afterQuitMs = std::chrono::duration<double, std::milli>(Clock::now() - quit).count();

    ASSERT_TRUE(quitSent) << "the child never reached the quit:\n" << said;
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0)
                                   << ":\n" << said;
    EXPECT_EQ(WEXITSTATUS(status), 0) << said;
    std::printf("[ measure  ] Ctrl+Q during the stretch of 24 megapixels: the process ended %.0f ms later, exit "
                "status %d\n", afterQuitMs, WEXITSTATUS(status));
}

} // namespace
