// Ctrl+Q from the viewer, which names no menu bar of its own: the application's commands still
// reach it. Quitting is for good, so this runs in a process of its own.
#include "App.h"
#include "Window2.h"

#include "ui/Application.h"
#include "ui/TestDriver.h"

#include <gtest/gtest.h>

namespace {

TEST(ViewerQuit, CtrlQInTheViewerEndsTheProgram) {
    _NewAppInstance();
    auto viewer = SharedWindow<Window2>();
    viewer->Show();
    ASSERT_EQ(viewer->MenuBar(), nullptr);
    EXPECT_FALSE(IsQuitting());
    testdrive::PressKeys(viewer, "Ctrl+Q");
    testdrive::ProcessEvents(50);
    EXPECT_TRUE(IsQuitting());
}

} // namespace
