/*
 * Checks the record of statistics that the engine sends with "stat". Each parameterised case turns
 * a histogram into a picture and reads the record for the value channel after the analysis and for
 * red after a plot command. Pixel counts matter only to "totv" and "mode"; the other entries are
 * taken over the distinct levels.
 */
#include "EngineTestSupport.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace enginetest;

namespace {

struct StatCase {
    const char* name;
    std::vector<std::pair<int, int>> levels;   // red level, pixel count
    Variant maxv, minv, totv, mean, sdev, midv, mode;
};

class HistStatTest : public EngineFixture, public ::testing::WithParamInterface<StatCase> {};

// Through the whole chain: a picture whose red (and so value) channel has the given histogram;
// pixels of level 0 pad it and are never counted.
TEST_P(HistStatTest, SendsTheStatisticsOfTheDistinctLevelsPresent) {
    const StatCase& c = GetParam();
    // The padding also keeps the picture from being zero pixels wide in the case without levels.
    std::vector<int> reds = {0, 0, 0};
    for (auto [level, n] : c.levels) reds.insert(reds.end(), std::size_t(n), level);
    Show(testsupport::MakePicture(int32_t(reds.size()), 1,
                                  [&](int32_t x, int32_t) { return Color::RGB(reds[std::size_t(x)], 0, 0); }));
    Analyze();
    std::size_t mark = Dialog()->Count();
    Command("plot", "kred");
    for (const char* chan : {"khsb", "kred"}) {
        SCOPED_TRACE(chan);
        // Analyze sent the value record, found from the start; the red one lies after the mark.
        auto stats = Dialog()->Find("stat", std::string(chan) == "khsb" ? 0 : mark);
        ASSERT_FALSE(stats.empty());
        auto record = stats[0].arg.As<Dictionary>();
        ASSERT_EQ(record->Count(), 7);
        const char* keys[] = {"maxv", "minv", "totv", "mean", "sdev", "midv", "mode"};
        for (int i = 0; i < 7; ++i) EXPECT_EQ(record->Key(i), Variant(keys[i]));
        EXPECT_EQ(record->Value("maxv"), c.maxv);
        EXPECT_EQ(record->Value("minv"), c.minv);
        EXPECT_EQ(record->Value("totv"), c.totv);
        EXPECT_EQ(record->Value("mean"), c.mean);
        // AsDouble would hide the type: an empty channel answers integer 0, a single level 0.0.
        EXPECT_EQ(record->Value("sdev").Type(), c.sdev.Type());
        EXPECT_NEAR(record->Value("sdev").AsDouble(), c.sdev.AsDouble(), 1e-9);
        EXPECT_EQ(record->Value("midv"), c.midv);
        EXPECT_EQ(record->Value("mode"), c.mode);
    }
}

// For 10, 20 and 40 the mean 23.3 is cut to 23, and the deviation is taken from that: (169 + 9 +
// 289) / 3. An even number of levels averages the middle two, 8 and 9 giving 8.5.
INSTANTIATE_TEST_SUITE_P(
    Histograms, HistStatTest,
    ::testing::Values(
        // 10 and 40 tie at 5: the lower level is the mode
        StatCase{"ThreeLevels", {{10, 5}, {20, 1}, {40, 5}}, 40, 10, 11, 23, std::sqrt(467.0 / 3), 20.0, 10},
        StatCase{"FourLevels", {{3, 2}, {8, 7}, {9, 7}, {200, 1}}, 200, 3, 17, 55, std::sqrt(28054.0 / 4), 8.5, 8},
        StatCase{"NoLevel", {}, 0, 255, 0, 0, 0, 0, 0},
        StatCase{"OneLevel", {{77, 4}}, 77, 77, 4, 77, 0.0, 77.0, 77}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineFixture, StatisticsOfAChannelTheBufferLacksSendNothingAndIdle) {
    Show(Plain(2, 2, Color::RGB(5, 5, 5)));
    Analyze();
    std::size_t mark = Dialog()->Count();
    Command("stat", "zzzz");
    EXPECT_EQ(Dialog()->Count(), mark);
    EXPECT_EQ(engine->fsm_signal(), "idle");
}

} // namespace
