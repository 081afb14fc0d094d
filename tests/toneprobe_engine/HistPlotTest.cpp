/*
 * Checks what the engine builds from a picture and what it draws from that: the level counts of
 * each channel, the progress reports of the build and the plot sent to the dialog. Apart from the
 * progress cases, the pictures hold chosen colours in known amounts, so that counts and bar
 * heights can be worked out by hand. A channel dictionary maps levels to pixel counts and also
 * holds "maxv", its largest count; the buffer has a "maxv" of its own. Analyze comes first in the
 * tests, since the plot command draws from the buffer it fills.
 */
#include "EngineTestSupport.h"

#include "TestSupport.h"

#include "graphics/RGBSurface.h"

#include <gtest/gtest.h>

#include <map>

using namespace enginetest;

namespace {

// A picture one row high holding each colour the given number of times.
Ref<Picture> Strip(const std::vector<std::pair<Color, int>>& runs) {
    std::vector<Color> pixels;
    for (auto& [c, n] : runs) pixels.insert(pixels.end(), std::size_t(n), c);
    return testsupport::MakePicture(int32_t(pixels.size()), 1,
                                    [&](int32_t x, int32_t) { return pixels[std::size_t(x)]; });
}

// Keeps the integer keys alone, which drops "maxv", and sorts by level so that a comparison does
// not depend on the dictionary's order.
std::map<int32_t, int32_t> Levels(const Ref<Dictionary>& channel) {
    std::map<int32_t, int32_t> levels;
    for (int32_t i = 0; i < channel->Count(); ++i) {
        Variant key = channel->Key(i);
        if (key.IsInteger()) levels[key.AsInteger()] = channel->Value(key).AsInteger();
    }
    return levels;
}

class HistPlotTest : public EngineFixture {};

// Level 0 is not counted, so black pixels leave a channel with nothing but a "maxv" of 0. The plot
// must still arrive at full size and wholly white, although there is no maximum to scale bars by.
TEST_F(HistPlotTest, AnAllBlackPictureLeavesOnlyTheMaximaAndPlotsNoBars) {
    Show(Plain(7, 5, Color::RGB(0, 0, 0)));
    Analyze();
    for (const char* chan : {"kred", "kgrn", "kblu", "khsb"}) {
        SCOPED_TRACE(chan);
        auto channel = engine->getChannel(chan);
        ASSERT_NE(channel, nullptr);
        ASSERT_EQ(channel->Count(), 1);
        EXPECT_EQ(channel->Value("maxv"), Variant(0));
    }
    EXPECT_EQ(engine->hist_buffer()->Value("maxv"), Variant(0));

    std::size_t mark = Dialog()->Count();
    Command("plot", "kgrn");
    auto plots = Dialog()->Find("plot", mark);
    ASSERT_EQ(plots.size(), 1u);
    auto record = plots[0].arg.As<Dictionary>();
    EXPECT_EQ(record->Value("maxv"), Variant(0));
    auto plot = record->Value("hist").As<Picture>();
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(testsupport::ComparePictures(plot, Plain(465, 195, Color::RGB(255, 255, 255))), "");
}

TEST_F(HistPlotTest, CountsEveryChannelWithoutLevelZero) {
    // The value of a pixel is its largest component, here 200, 9 and 255. Zero components are left
    // out, so red lists 3 and 255 but nothing for the first colour.
    Show(Strip({{Color::RGB(0, 200, 0), 1}, {Color::RGB(3, 3, 9), 2}, {Color::RGB(255, 0, 4), 4}}));
    Analyze();
    using L = std::map<int32_t, int32_t>;
    EXPECT_EQ(Levels(engine->getChannel("kred")), (L{{3, 2}, {255, 4}}));
    EXPECT_EQ(Levels(engine->getChannel("kgrn")), (L{{3, 2}, {200, 1}}));
    EXPECT_EQ(Levels(engine->getChannel("kblu")), (L{{4, 4}, {9, 2}}));
    EXPECT_EQ(Levels(engine->getChannel("khsb")), (L{{9, 2}, {200, 1}, {255, 4}}));
    EXPECT_EQ(engine->getChannel("kred")->Value("maxv"), Variant(4));
    EXPECT_EQ(engine->getChannel("kgrn")->Value("maxv"), Variant(2));
    EXPECT_EQ(engine->getChannel("kblu")->Value("maxv"), Variant(4));
    // The greatest of the channel maxima 4, 2, 4 and 4.
    EXPECT_EQ(engine->hist_buffer()->Value("maxv"), Variant(4));
    // "maxv" is a key of the buffer but no channel, so it answers nil just as an unknown name
    // does.
    EXPECT_EQ(engine->getChannel("maxv"), nullptr);
    EXPECT_EQ(engine->getChannel("zzzz"), nullptr);
}

// The percents belong to columns 0, 50, 100 and so on: at width 120 they are 0, 41.7 and 83.3, cut
// to 0, 41 and 83.
struct ProgressCase {
    int32_t width, height;
    std::vector<int32_t> percents;
};

class BuildProgressTest : public EngineFixture, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(BuildProgressTest, ReportsEveryFiftyColumnsBetweenShowAndHide) {
    const ProgressCase p = GetParam();
    Show(testsupport::MakePhoto(p.width, p.height));
    Analyze();
    // True shows the progress display, each report is a text followed by a percentage, and false
    // hides the display.
    std::vector<Variant> expected = {true};
    for (int32_t percent : p.percents) {
        expected.push_back("Building the histogram...");
        expected.push_back(percent);
    }
    expected.push_back(false);
    std::vector<Variant> got;
    for (auto& c : Dialog()->Find("prgb")) got.push_back(c.arg);
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], expected[i]) << "report " << i;
}

// Width 50 ends at column 49, so only column 0 reports; width 151 just reaches column 150, which
// gives 99. Width 120 comes with two heights to show that rows do not matter.
INSTANTIATE_TEST_SUITE_P(Widths, BuildProgressTest,
                         ::testing::Values(ProgressCase{120, 3, {0, 41, 83}}, ProgressCase{50, 3, {0}},
                                           ProgressCase{120, 200, {0, 41, 83}}, ProgressCase{1, 1, {0}},
                                           ProgressCase{151, 2, {0, 33, 66, 99}}));

// Bars of level 1 (the channel's maximum, 1000), 128 (one pixel) and 255 (500) at 465 x 195.
class PlotGeometryTest : public EngineFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(PlotGeometryTest, DrawsOneBarPerLevelInTheChannelsColour) {
    const std::string chan = GetParam();
    // A colour channel gets its level with the other components at 0; the value channel gets
    // greys, whose largest component is the level itself.
    auto level = [&](int v) {
        if (chan == "kred") return Color::RGB(v, 0, 0);
        if (chan == "kgrn") return Color::RGB(0, v, 0);
        if (chan == "kblu") return Color::RGB(0, 0, v);
        return Color::RGB(v, v, v);
    };
    Show(Strip({{level(1), 1000}, {level(128), 1}, {level(255), 500}}));
    Analyze();
    std::size_t mark = Dialog()->Count();
    Command("plot", chan);
    auto plots = Dialog()->Find("plot", mark);
    ASSERT_EQ(plots.size(), 1u);
    auto record = plots[0].arg.As<Dictionary>();
    EXPECT_EQ(record->Count(), 2);
    EXPECT_EQ(record->Value("maxv"), Variant(1000));
    auto plot = record->Value("hist").As<Picture>();
    ASSERT_EQ(plot->Width(), 465);
    ASSERT_EQ(plot->Height(), 195);

    Color ink = chan == "kred" ? Color::RGB(255, 0, 0)
              : chan == "kgrn" ? Color::RGB(0, 255, 0)
              : chan == "kblu" ? Color::RGB(0, 0, 255)
                               : Color::RGB(0, 0, 0);
    const Color paper = Color::RGB(255, 255, 255);
    // A bar is inked from row top down to row 194. For 500 of 1000 the height is 97.5, and 195 -
    // 97.5 is cut to row 97, which makes 98 inked rows. One pixel of 1000 is worth only 0.2 of a
    // row but still gets a whole one.
    struct Bar {
        int32_t x, top;
    };
    auto surface = plot->RGBSurface();
    // Level 1 at x 3 reaching the top row; 255 at x 463 from 97 (not 98); one pixel at 194.
    for (Bar bar : {Bar{3, 0}, Bar{233, 194}, Bar{463, 97}}) {
        SCOPED_TRACE(bar.x);
        for (int32_t y = 0; y < 195; ++y)
            ASSERT_EQ(surface->Pixel(bar.x, y), y >= bar.top ? ink : paper) << "row " << y;
    }
    int32_t inked = 0;
    for (int32_t y = 0; y < 195; ++y)
        for (int32_t x = 0; x < 465; ++x)
            if (surface->Pixel(x, y) != paper) ++inked;
    // Rules out ink anywhere else: a bar two pixels wide or a stray pixel would push the total
    // past 294.
    EXPECT_EQ(inked, 195 + 1 + 98);
}

INSTANTIATE_TEST_SUITE_P(Channels, PlotGeometryTest, ::testing::Values("khsb", "kred", "kgrn", "kblu"));

TEST_F(HistPlotTest, APlotOfAChannelTheBufferLacksSendsOnlyTheLock) {
    Show(Plain(3, 3, Color::RGB(9, 9, 9)));
    Analyze();
    // An unknown name and a nil channel must behave alike.
    for (Variant chan : {Variant("zzzz"), Variant()}) {
        std::size_t mark = Dialog()->Count();
        Command("plot", chan);
        auto calls = Dialog()->CallsFrom(mark);
        // The step still unlocks what it locked, so the dialog stays usable, but no "plot" and no
        // "stat" follow.
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0].code, "lock");
        EXPECT_EQ(calls[0].arg, Variant(true));
        EXPECT_EQ(calls[1].code, "lock");
        EXPECT_EQ(calls[1].arg, Variant(false));
    }
}

TEST_F(HistPlotTest, ANewBuildReplacesTheHistogramsAsAWhole) {
    Show(Plain(2, 2, Color::RGB(10, 20, 30)));
    Analyze();
    Show(Plain(3, 1, Color::RGB(40, 0, 0)));
    Command("hist", nullptr);
    // If builds were added together, level 10 of the first picture would stand beside 40.
    EXPECT_EQ(Levels(engine->getChannel("kred")), (std::map<int32_t, int32_t>{{40, 3}}));
    // Green is 0 throughout the second picture, so only "maxv" remains and the old level 20 is
    // gone.
    EXPECT_EQ(engine->getChannel("kgrn")->Count(), 1);
}

} // namespace
