/*
 * Checks the conversion between packed RGB colours and hue, saturation and value, each a fraction
 * of 1. Known colours are tested in both directions, then a grid of colours makes the round trip.
 * The last test feeds values beyond the ranges.
 */
#include "graphics/Color.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct HsvCase {
    Color colour;
    double hue, saturation, value;
};

class ColorHsv : public ::testing::TestWithParam<HsvCase> {};

// The components may differ by rounding, but the way back must give the identical colour.
TEST_P(ColorHsv, ComponentsAndTheWayBack) {
    const HsvCase& c = GetParam();
    EXPECT_NEAR(c.colour.Hue(), c.hue, 1e-9);
    EXPECT_NEAR(c.colour.Saturation(), c.saturation, 1e-9);
    EXPECT_NEAR(c.colour.Value(), c.value, 1e-9);
    EXPECT_EQ(Color::HSV(c.hue, c.saturation, c.value), c.colour);
}

// For the last case the range is 255 - 102 = 153, so saturation is 153 / 255 = 0.6 and hue (4 -
// 102 / 153) / 6 = 0.5556.
INSTANTIATE_TEST_SUITE_P(Colours, ColorHsv,
                         ::testing::Values(HsvCase{Color::RGB(255, 0, 0), 0, 1, 1},
                                           HsvCase{Color::RGB(0, 255, 0), 1.0 / 3, 1, 1},
                                           HsvCase{Color::RGB(0, 0, 255), 2.0 / 3, 1, 1},
                                           HsvCase{Color::RGB(255, 255, 0), 1.0 / 6, 1, 1},
                                           HsvCase{Color::RGB(255, 0, 255), 5.0 / 6, 1, 1},
                                           HsvCase{Color::RGB(0, 0, 0), 0, 0, 0},
                                           HsvCase{Color::RGB(255, 255, 255), 0, 0, 1},
                                           HsvCase{Color::RGB(128, 128, 128), 0, 0, 128 / 255.0},
                                           HsvCase{Color::RGB(102, 204, 255), 0.5 + 1.0 / 18, 0.6, 1}));

// The steps keep this to about 165,000 colours.
TEST(Color, EveryColourSurvivesHsvAndBack) {
    for (int r = 0; r < 256; r += 5)
        for (int g = 0; g < 256; g += 3)
            for (int b = 0; b < 256; b += 7) {
                Color c = Color::RGB(r, g, b);
                ASSERT_EQ(Color::HSV(c.Hue(), c.Saturation(), c.Value()), c) << r << "," << g << "," << b;
            }
}

TEST(Color, OutOfRangeInputsAreClamped) {
    EXPECT_EQ(Color::RGB(-5, 300, 128), Color::RGB(0, 255, 128));
    EXPECT_EQ(Color::HSV(1.0, 1, 1), Color::HSV(0.0, 1, 1));
    EXPECT_EQ(Color::HSV(0.25, 2, -1), Color::RGB(0, 0, 0));
    // Zero saturation does not cancel the hue by itself, since NaN times 0 is still NaN.
    EXPECT_EQ(Color::HSV(std::nan(""), 0, 1), Color::RGB(255, 255, 255));
    EXPECT_EQ(Color(0xFF123456u).Packed(), 0x123456u);
}

} // namespace
