/*
 * Runs the engine's two pixel adjustments, the stretch "ptug" and the equalisation "pequ", on
 * small pictures whose results can be worked out by hand. Adjust() analyses the shown picture if
 * there is no dialog yet, sends the request and compares the engine's modified image before and
 * after, which tells a new result from none. Tests of the messages note the dialog's call count
 * before the command and read from that mark on.
 */
#include "EngineTestSupport.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace enginetest;

namespace {

// Each level of `levels` once, in the red channel of one row.
Ref<Picture> RedRow(const std::vector<int>& levels) {
    // Green and blue stay at 7 and 9, so a change that spills into another channel can be seen.
    return testsupport::MakePicture(int32_t(levels.size()), 1,
                                    [&](int32_t x, int32_t) { return Color::RGB(levels[std::size_t(x)], 7, 9); });
}

class AdjustTest : public EngineFixture {
protected:
    // Runs the adjustment on the shown picture and answers its result; nil for none.
    Ref<Picture> Adjust(const std::string& code, const Ref<Dictionary>& request) {
        // An existing dialog is taken to mean that an analysis has run. A test that needs one
        // before setting its mark calls Analyze() itself.
        if (!Dialog()) Analyze();
        auto before = engine->getModifiedImage();
        Command(code, request);
        auto after = engine->getModifiedImage();
        // Compares the references, not the pixels, so a new picture that looks like the old one
        // still counts as a result.
        return after == before ? nullptr : after;
    }
    static std::vector<int> Reds(const Ref<Picture>& p) {
        std::vector<int> reds;
        for (int32_t x = 0; x < p->Width(); ++x) reds.push_back(Color(p->Scanline(0)[x]).Red());
        return reds;
    }
};

struct ByValueCase {
    // omin and omax bound the source range, minv and maxv the target. Mapping 0..15 onto 0..100
    // takes 3 to 3 * 100 / 15 = 20; level 40 would reach 266 and ends at 255. With 50..100 as the
    // source, level 40 would fall below zero and ends at 0.
    int omin, omax, minv, maxv;
    std::vector<int> levels, expected;
};

class StretchByValueTest : public AdjustTest, public ::testing::WithParamInterface<ByValueCase> {};

TEST_P(StretchByValueTest, MapsTheSourceRangeOntoTheTargetRangeExactly) {
    const ByValueCase c = GetParam();
    Show(RedRow(c.levels));
    auto out = Adjust("ptug", Request({{"type", "valu"}, {"minv", double(c.minv)}, {"maxv", double(c.maxv)},
                                       {"omin", double(c.omin)}, {"omax", double(c.omax)}, {"chan", "kred"}}));
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(Reds(out), c.expected);
    // The other components are kept.
    EXPECT_EQ(Color(out->Scanline(0)[0]).Green(), 7);
    EXPECT_EQ(Color(out->Scanline(0)[0]).Blue(), 9);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, StretchByValueTest,
    ::testing::Values(ByValueCase{0, 15, 0, 100, {3, 15, 40, 0}, {20, 100, 255, 0}},
                      ByValueCase{50, 100, 0, 255, {60, 100, 40, 101, 50}, {51, 255, 0, 255, 0}},
                      // a zero source range: above it 255, the rest 0; with a zero target, all 0
                      ByValueCase{10, 10, 0, 100, {11, 10, 5, 255}, {255, 0, 0, 255}},
                      ByValueCase{10, 10, 50, 50, {11, 10, 5, 255}, {0, 0, 0, 0}}));

struct ByPercentCase {
    // Percentages of 255, cut to whole levels: 10 and 90 give the band 25..229. Level 26 becomes 1
    // * 255 / 204 = 1 and level 228 becomes 203 * 255 / 204 = 253, fractions dropped. 50 and 50
    // both give 127, the one-level band below.
    int minv, maxv;
    std::vector<int> levels, expected;
};

class StretchByPercentTest : public AdjustTest, public ::testing::WithParamInterface<ByPercentCase> {};

TEST_P(StretchByPercentTest, MapsTheBandOntoTheFullRange) {
    const ByPercentCase c = GetParam();
    Show(RedRow(c.levels));
    auto out = Adjust("ptug", Request({{"type", "pcnt"}, {"minv", double(c.minv)}, {"maxv", double(c.maxv)},
                                       {"omin", 0.0}, {"omax", 255.0}, {"chan", "kred"}}));
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(Reds(out), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Bands, StretchByPercentTest,
    ::testing::Values(ByPercentCase{10, 90, {0, 25, 26, 127, 228, 229, 255}, {0, 0, 1, 127, 253, 255, 255}},
                      ByPercentCase{0, 100, {0, 1, 128, 255}, {0, 1, 128, 255}},
                      // a band of one level: below it 0, above it 255, the level itself 0
                      ByPercentCase{50, 50, {126, 127, 128}, {0, 0, 255}}));

TEST_F(AdjustTest, TheRequestTypeChoosesTheStretchAndWithoutOneThereIsNoResult) {
    Show(RedRow({0, 50, 100}));
    // A type that is neither "valu" nor "pcnt" still stretches by value: 50 in 0..100 is 127.5 of
    // 255, cut to 127.
    auto byValue = Request({{"type", "zzzz"}, {"minv", 0.0}, {"maxv", 255.0}, {"omin", 0.0}, {"omax", 100.0},
                            {"chan", "kred"}});
    auto out = Adjust("ptug", byValue);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(Reds(out), (std::vector<int>{0, 127, 255}));

    std::size_t mark = Dialog()->Count();
    auto untyped = Request({{"minv", 0.0}, {"maxv", 255.0}, {"omin", 0.0}, {"omax", 100.0}, {"chan", "kred"}});
    EXPECT_EQ(Adjust("ptug", untyped), nullptr);
    std::vector<std::string> codes;
    for (auto& c : Dialog()->CallsFrom(mark)) codes.push_back(c.code);
    // The pair of locks is all the dialog receives: no progress and no fresh statistics, since
    // there is no result to analyse.
    EXPECT_EQ(codes, (std::vector<std::string>{"lock", "lock"}));
    EXPECT_EQ(Adjust("ptug", New<Dictionary>()), nullptr);
    // A request without a result leaves the earlier one in place.
    EXPECT_EQ(engine->getModifiedImage(), out);
    EXPECT_FALSE(engine->isDone());
}

TEST_F(AdjustTest, AResultIsAnalysedAgain) {
    Show(RedRow({0, 50, 100}));
    Analyze();
    std::size_t mark = Dialog()->Count();
    auto out = Adjust("ptug", Request({{"type", "valu"}, {"minv", 0.0}, {"maxv", 200.0}, {"omin", 0.0},
                                       {"omax", 100.0}, {"chan", "kred"}}));
    ASSERT_NE(out, nullptr);
    auto stats = Dialog()->Find("stat", mark);
    ASSERT_EQ(stats.size(), 1u);
    // Doubling moves level 50 to 100 and level 100 to 200, so 200 is the new maximum and one pixel
    // is counted at 100.
    EXPECT_EQ(stats[0].arg.As<Dictionary>()->Value("maxv"), Variant(200));
    EXPECT_EQ(engine->getChannel("kred")->Value(100), Variant(1));
}

TEST_F(AdjustTest, TheValueChannelKeepsHueAndSaturation) {
    Show(testsupport::MakePicture(2, 1, [](int32_t x, int32_t) {
        return x == 0 ? Color::RGB(200, 100, 50) : Color::RGB(60, 60, 60);
    }));
    auto out = Adjust("ptug", Request({{"type", "valu"}, {"minv", 0.0}, {"maxv", 100.0}, {"omin", 0.0},
                                       {"omax", 200.0}, {"chan", "khsb"}}));
    ASSERT_NE(out, nullptr);
    Color a(out->Scanline(0)[0]), b(out->Scanline(0)[1]);
    // Mapping 0..200 onto 0..100 halves the value, which is the largest component here: 200
    // becomes 100, and the grey 60 becomes 30.
    EXPECT_EQ(engine->getValue(a, "khsb"), 100);
    EXPECT_NEAR(a.Hue(), Color::RGB(200, 100, 50).Hue(), 0.01);
    EXPECT_NEAR(a.Saturation(), Color::RGB(200, 100, 50).Saturation(), 0.02);
    EXPECT_EQ(b, Color::RGB(30, 30, 30));
}

struct EqualCase {
    const char* name;
    int32_t width;
    std::vector<int> levels;   // the pixels, row by row, as grey levels
    int minv, maxv;
    // A level becomes 255 times the share of pixels at or below it, cut to a whole number. For
    // {10, 10, 20, 30} the shares 2 / 4, 3 / 4 and 4 / 4 give 127, 191 and 255. Pixels of level 0
    // are missing from the sum but not from the total.
    std::vector<int> expected;
};

class EqualiseTest : public AdjustTest, public ::testing::WithParamInterface<EqualCase> {};

TEST_P(EqualiseTest, SpreadsTheRangeByTheCumulativeShareOfAllPixels) {
    const EqualCase& c = GetParam();
    // The number of levels must be a multiple of the width, or the last ones would be dropped.
    int32_t h = int32_t(c.levels.size()) / c.width;
    Show(testsupport::MakePicture(c.width, h, [&](int32_t x, int32_t y) {
        int v = c.levels[std::size_t(y * c.width + x)];
        return Color::RGB(v, v, v);
    }));
    // The pixels are grey, so the value and the green component hold the same level and one
    // expected list serves both channels.
    for (const char* chan : {"khsb", "kgrn"}) {
        SCOPED_TRACE(chan);
        auto out = Adjust("pequ", Request({{"minv", double(c.minv)}, {"maxv", double(c.maxv)}, {"omin", 0.0},
                                           {"omax", 255.0}, {"chan", chan}}));
        ASSERT_NE(out, nullptr);
        std::vector<int> got;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < c.width; ++x) got.push_back(engine->getValue(Color(out->Scanline(y)[x]), chan));
        EXPECT_EQ(got, c.expected);
    }
}

std::vector<int> FiveByFive(int a, int b) {
    // Ten pixels are two full rows of a, and the fifteen after them are three rows of b.
    std::vector<int> v(10, a);
    v.insert(v.end(), 15, b);
    return v;
}

// In the case limited to 100..255, level 50 is left as it is, yet its 10 pixels still count below
// 200. That level therefore gets 25 / 25 of 255, not 15 / 25.
INSTANTIATE_TEST_SUITE_P(
    Pictures, EqualiseTest,
    ::testing::Values(
        // N = 25: 10 / 25 of 255 is 102
        EqualCase{"FiveByFive", 5, FiveByFive(50, 200), 0, 255, FiveByFive(102, 255)},
        EqualCase{"OutsideTheRangeKeepsItsLevel", 5, FiveByFive(50, 200), 100, 255, FiveByFive(50, 255)},
        // level 0 is never in the table, but its pixels are among the N: 15 / 25 of 255
        EqualCase{"LevelZeroKeepsZero", 5, FiveByFive(0, 200), 0, 255, FiveByFive(0, 153)},
        // one pixel wide: N = 4, not 0
        EqualCase{"OnePixelWide", 1, {10, 10, 20, 30}, 0, 255, {127, 127, 191, 255}}),
    [](const auto& info) { return std::string(info.param.name); });

// After an adjustment that was not applied, the engine's histograms describe the adjusted
// picture; the equalisation must still use those of the picture it equalises.
TEST_F(AdjustTest, EqualisationUsesTheHistogramOfThePictureItEqualises) {
    Show(testsupport::MakePicture(5, 5, [](int32_t x, int32_t y) {
        int v = y * 5 + x < 10 ? 50 : 200;
        return Color::RGB(v, 0, 0);
    }));
    ASSERT_NE(Adjust("ptug", Request({{"type", "valu"}, {"minv", 0.0}, {"maxv", 255.0}, {"omin", 0.0},
                                      {"omax", 100.0}, {"chan", "kred"}})),
              nullptr);
    // Confirms the starting point: the stretch took 50 to 127, so the engine's histogram now has
    // the ten pixels at 127 and none at 50.
    ASSERT_EQ(engine->getChannel("kred")->Value(127), Variant(10));
    auto out = Adjust("pequ", Request({{"minv", 0.0}, {"maxv", 255.0}, {"omin", 0.0}, {"omax", 255.0},
                                       {"chan", "kred"}}));
    ASSERT_NE(out, nullptr);
    // 10 / 25 of 255. With the counts of the stretched picture no pixel would lie at or below
    // level 50, and the result would differ.
    EXPECT_EQ(Color(out->Scanline(0)[0]).Red(), 102);
    EXPECT_EQ(Color(out->Scanline(4)[4]).Red(), 255);
}

TEST_F(AdjustTest, EqualisationWithoutAChannelHistogramOrRequestGivesNoResult) {
    Show(Plain(3, 3, Color::RGB(40, 40, 40)));
    Analyze();
    // The first request names a channel that has no histogram, the second is nil. Both go to the
    // same engine, so the first must leave it running for the second.
    for (Variant request : {Variant(Request({{"minv", 0.0}, {"maxv", 255.0}, {"chan", "zzzz"}})), Variant()}) {
        std::size_t mark = Dialog()->Count();
        EXPECT_EQ(Adjust("pequ", request.As<Dictionary>()), nullptr);
        std::vector<std::string> codes;
        for (auto& c : Dialog()->CallsFrom(mark)) codes.push_back(c.code);
        EXPECT_EQ(codes, (std::vector<std::string>{"lock", "lock"}));
        EXPECT_FALSE(engine->isDone());
    }
}

struct WalkCase {
    const char* code;
    const char* text;
};

class WalkProgressTest : public AdjustTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(WalkProgressTest, ReportsEveryTwentyFiveRows) {
    const WalkCase c = GetParam();
    // Sixty rows give reports at rows 0, 25 and 50; a height of 50 or less would lose the last
    // one.
    Show(testsupport::MakePhoto(3, 60));
    Analyze();
    std::size_t mark = Dialog()->Count();
    ASSERT_NE(Adjust(c.code, Request({{"type", "valu"}, {"minv", 10.0}, {"maxv", 200.0}, {"omin", 0.0},
                                      {"omax", 255.0}, {"chan", "khsb"}})),
              nullptr);
    std::vector<Variant> got;
    for (auto& call : Dialog()->CallsFrom(mark)) {
        // Stops at the release of the dialog, because the result is then analysed again and that
        // can send progress of its own.
        if (call.code == "lock" && call.arg == Variant(false)) break;
        if (call.code == "prgb") got.push_back(call.arg);
    }
    auto text = [&](int row) {
        std::string t = c.text;
        t.replace(t.find("%2"), 2, std::to_string(row));
        return Variant(t);
    };
    // The percentage is taken of the last row's index, 59: 25 * 100 / 59 is 42 and 50 * 100 / 59
    // is 84, both cut. true and false open and close the progress display.
    std::vector<Variant> expected = {true, text(0), 0, text(25), 42, text(50), 84, false};
    EXPECT_EQ(got, expected);
}

INSTANTIATE_TEST_SUITE_P(Walks, WalkProgressTest,
                         ::testing::Values(WalkCase{"ptug", "Stretching pixel [ 0, %2 ]..."},
                                           WalkCase{"pequ", "Equalising pixel [ 0, %2 ]..."}));

TEST_F(AdjustTest, APictureOneRowHighReportsItsStart) {
    Show(RedRow({1, 2, 3}));
    Analyze();
    std::size_t mark = Dialog()->Count();
    ASSERT_NE(Adjust("pequ", Request({{"minv", 0.0}, {"maxv", 255.0}, {"chan", "kred"}})), nullptr);
    auto calls = Dialog()->Find("prgb", mark);
    ASSERT_GE(calls.size(), 3u);
    // The first two calls are the opening true and the text. The last row's index is 0 here, so
    // there is nothing to divide by, and the number reported must still be 0.
    EXPECT_EQ(calls[2].arg, Variant(0));
}

} // namespace
