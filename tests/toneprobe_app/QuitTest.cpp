/*
 * Sends Ctrl+Q to a shown image window and expects IsQuitting to go from false to true.
 */
#include "win_demo.h"

#include "ui/Application.h"
#include "ui/TestDriver.h"

#include <gtest/gtest.h>

namespace {

TEST(Quit, CtrlQInTheImageWindowEndsTheProgram) {
    auto window = SharedWindow<win_demo>();
    window->Show();
    EXPECT_FALSE(IsQuitting());
    testdrive::PressKeys(window, "Ctrl+Q");
    testdrive::ProcessEvents(50);
    EXPECT_TRUE(IsQuitting());
}

} // namespace
