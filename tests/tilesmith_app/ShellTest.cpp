#include "App.h"
#include "FileTypes.h"
#include "MenuBar1.h"
#include "Window1.h"
#include "Window2.h"

#include "core/Exceptions.h"
#include "ui/Application.h"
#include "ui/FileType.h"
#include "ui/PushButton.h"
#include "ui/Seams.h"
#include "ui/TestDriver.h"
#include "ui/UiCall.h"
#include "ui/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

const std::vector<std::string> kStartSteps = {"_InitFileTypes", "_NewAppInstance",
                                              "_ApplicationAddMenuHandlers", "_MakeDefaultView",
                                              "RunEventLoop"};
const std::vector<std::string> kReleaseSteps = {"testiconsxml", "ReleaseWindows", "MenuBar1",
                                                "pImagePng", "pfolder", "pAny", "pXML"};
const std::vector<std::string> kTypeNames = {"image/png", "folder", "any", "xml"};

// What holds right after each release step: the step, the text still cached, the number of
// windows, which file types are still registered.
struct Snapshot {
    std::string step;
    bool textCached;
    int32_t windows;
    std::vector<bool> typesRegistered;
};

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        seams::SetMsgBox([this](const std::string& text) { messages_.push_back(text); });
    }
    void TearDown() override {
        SetShellObserver(nullptr);
        seams::ResetAll();
    }

    // Runs _ModuleFinalize, noting the state after each release.
    std::vector<Snapshot> Finalize() {
        std::vector<Snapshot> seen;
        SetShellObserver([&](const std::string& step) {
            Snapshot s{step, Window2::testiconsxmlIsRead(), WindowCount(), {}};
            for (const auto& name : kTypeNames) s.typesRegistered.push_back(FindFileType(name) != nullptr);
            seen.push_back(s);
        });
        _ModuleFinalize();
        return seen;
    }

    static void ExpectReleasedInOrder(const std::vector<Snapshot>& seen, bool windowsOpen) {
        ASSERT_EQ(seen.size(), kReleaseSteps.size());
        for (std::size_t i = 0; i < seen.size(); ++i) {
            SCOPED_TRACE(kReleaseSteps[i]);
            EXPECT_EQ(seen[i].step, kReleaseSteps[i]);
            EXPECT_FALSE(seen[i].textCached);
            EXPECT_EQ(seen[i].windows == 0, !windowsOpen || i >= 1) << seen[i].windows;
            // The file types go last, one after the other in registration order.
            for (std::size_t t = 0; t < kTypeNames.size(); ++t)
                EXPECT_EQ(seen[i].typesRegistered[t], i < 3 + t) << kTypeNames[t];
        }
    }

    std::vector<std::string> messages_;
};

// Quitting with the viewer open and the built-in document read releases everything in order.
TEST_F(ShellTest, QuitWithTheViewerOpenReleasesInOrder) {
    std::vector<std::string> steps;
    std::thread quitter;
    Ref<MenuBar1> bar;
    SetShellObserver([&](const std::string& step) {
        steps.push_back(step);
        if (step != "RunEventLoop") return;
        // The file types are in place before the main window opens.
        for (const auto& name : kTypeNames) EXPECT_TRUE(FindFileType(name)) << name;
        auto window1 = std::dynamic_pointer_cast<Window1>(FindOpenWindow(typeid(Window1)));
        ASSERT_TRUE(window1);
        EXPECT_TRUE(window1->Visible());
        bar = MenuBar1::Shared();
        EXPECT_EQ(CurrentApplication()->MenuBar(), bar);
        EXPECT_EQ(window1->MenuBar(), bar);
        testdrive::Click(window1->PushButton2);
        auto viewer = std::dynamic_pointer_cast<Window2>(FindOpenWindow(typeid(Window2)));
        ASSERT_TRUE(viewer);
        testdrive::Click(viewer->Find<PushButton>("PushButton3"));
        EXPECT_TRUE(Window2::testiconsxmlIsRead());
        // Served once the loop runs.
        quitter = std::thread([] { UiCall([] { Quit(); }); });
    });
    _Main();
    if (quitter.joinable()) quitter.join();
    EXPECT_EQ(steps, kStartSteps);
    EXPECT_TRUE(messages_.empty());
    EXPECT_GE(WindowCount(), 2);

    ExpectReleasedInOrder(Finalize(), true);
    EXPECT_NE(MenuBar1::Shared(), bar) << "the shared menu bar outlived shut-down";
    MenuBar1::Release();
}

// An exception in a start-up step goes to the unhandled-exception routine; the rest of start-up
// and the event loop are skipped, and shut-down follows as after a quit.
TEST_F(ShellTest, ExceptionDuringStartUpSkipsTheLoop) {
    std::vector<std::string> steps;
    SetShellObserver([&](const std::string& step) {
        steps.push_back(step);
        if (step == "_MakeDefaultView") throw NilObjectException("no main window");
    });
    _Main();
    EXPECT_EQ(steps, std::vector<std::string>(kStartSteps.begin(), kStartSteps.begin() + 4));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("NilObjectException"), std::string::npos) << messages_[0];
    EXPECT_EQ(FindOpenWindow(typeid(Window1)), nullptr);
    EXPECT_TRUE(std::dynamic_pointer_cast<App>(CurrentApplication()));

    ExpectReleasedInOrder(Finalize(), false);
}

} // namespace
