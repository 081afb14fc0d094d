#include "ui/Application.h"

#include <gtest/gtest.h>

#include <cstdlib>

// Every test executable runs with the real runtime on Qt's offscreen platform.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    RuntimeInit(argc, argv);
    int result = RUN_ALL_TESTS();
    RuntimeExit();
    return result;
}
