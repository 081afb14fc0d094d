/*
 * Tests the engine as a state machine: placing its dialog, running the chain from picture to
 * statistics, stopping, recovering from a failed step and applying an adjustment. A typical case
 * puts a picture in the window with Show, drives the engine with Analyze, Command or a raw signal,
 * then reads the calls the dialog recorded, in order. A mark taken from the dialog's call count
 * separates the calls of one command from those before it. The channel cases at the end need no
 * window and call the engine's colour functions directly.
 */
#include "EngineTestSupport.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace enginetest;

namespace {

// A rectangle of the image window and the position expected for the dialog.
struct Placement {
    int32_t left, top, width, height;
    int32_t dialogLeft, dialogTop;
};

class PlacementTest : public EngineFixture, public ::testing::WithParamInterface<Placement> {};

TEST_P(PlacementTest, PlacesTheDialogByTheImageWindowThenActivatesIt) {
    const Placement p = GetParam();
    window->Width(p.width);
    window->Height(p.height);
    window->Left(p.left);
    window->Top(p.top);
    // The offscreen platform shifts a window left of the screen by its frame; ask for that much
    // more so that the engine reads the position of the case.
    testsupport::WaitFor([] { return false; }, 50);
    // The shift is measured, not assumed: asking for -601 and reading -597, for example, gives a
    // shift of 4 and a second request of -605. The predicate of the waits never holds, so they run
    // their full time and let the platform settle.
    if (int32_t shift = window->Left() - p.left) window->Left(p.left - shift);
    testsupport::WaitFor([] { return false; }, 50);
    // The expected position holds for exactly this rectangle, so a platform that moved or resized
    // it ends the case here.
    ASSERT_EQ(window->Left(), p.left);
    ASSERT_EQ(window->Top(), p.top);
    ASSERT_EQ(window->Width(), p.width);
    Show(Plain(8, 8, Color::RGB(10, 20, 30)));
    Analyze();
    auto d = Dialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->LeftSet(), p.dialogLeft);
    EXPECT_EQ(d->TopSet(), p.dialogTop);
    auto calls = d->Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].code, "actv");
    // Compares identity: the dialog is handed this very engine.
    EXPECT_EQ(calls[0].arg.As<tvk_histCore>(), std::static_pointer_cast<tvk_histCore>(engine));
}

// The expected values fit left plus three quarters of the width and top plus half the height,
// fractions dropped: 100 + 421.5 gives 521 and 50 + 236.5 gives 286.
INSTANTIATE_TEST_SUITE_P(Windows, PlacementTest,
                         ::testing::Values(Placement{100, 50, 562, 473, 521, 286},
                                           // truncation toward zero: -180.25 gives -180
                                           Placement{-601, 50, 561, 473, -180, 286},
                                           Placement{0, 0, 560, 450, 420, 225}));

// The main road of one run: the begin step turns "Analyze" into "hist" with a copy of the shown
// picture, then "plot" and "stat" of the value channel follow and the engine idles.
TEST_F(EngineFixture, AnalyzeRunsTheChainOnACopyOfTheShownPicture) {
    auto picture = Plain(4, 3, Color::RGB(0, 0, 90));
    Show(picture);
    Analyze();
    auto d = Dialog();
    ASSERT_NE(d, nullptr);
    std::vector<std::string> codes;
    for (auto& c : d->Calls()) codes.push_back(c.code);
    // The four "prgb" calls are show, text, percentage and hide; a picture 4 columns wide gives a
    // single percentage. One lock pair encloses the build and another the plot, while "stat"
    // follows after the unlock.
    std::vector<std::string> expected = {"actv", "lock", "prgb", "prgb", "prgb", "prgb", "lock",
                                         "lock", "plot", "lock", "stat"};
    EXPECT_EQ(codes, expected);
    auto plots = d->Find("plot");
    ASSERT_EQ(plots.size(), 1u);
    // All 4 x 3 = 12 pixels share the value 90, so the largest count is 12.
    EXPECT_EQ(plots[0].arg.As<Dictionary>()->Value("maxv"), Variant(12));
    EXPECT_EQ(dialogsMade, 1);
    EXPECT_TRUE(engine->isIdle());
    // Analysed, not taken: the canvas keeps its own picture.
    EXPECT_EQ(window->canvas->getImage(), picture);
}

TEST_F(EngineFixture, StopClosesTheDialogAndTheNextRunMakesANewOne) {
    Show(Plain(4, 4, Color::RGB(1, 2, 3)));
    Analyze();
    // Held to the end of the test, so that the second dialog cannot reuse its address and the
    // inequality below really means a new object.
    auto first = Dialog();
    engine->signal("stop", nullptr);
    ASSERT_TRUE(testsupport::WaitFor([&] { return engine->isDone(); }));
    EXPECT_EQ(first->Calls().back().code, "clos");
    EXPECT_EQ(engine->toDialog(), nullptr);
    EXPECT_EQ(engine->hist_buffer()->Count(), 0);
    first->Forget();

    Analyze();
    EXPECT_EQ(dialogsMade, 2);
    EXPECT_NE(Dialog(), first);
    EXPECT_EQ(engine->toDialog(), std::static_pointer_cast<tvk_histDialog>(Dialog()));
}

TEST_F(EngineFixture, WithoutADialogTheRunStopsAtOnceAndTheNextCommandTriesAgain) {
    Show(Plain(4, 4, Color::RGB(1, 2, 3)));
    factoryAnswersNil = true;
    engine->signal("hist", nullptr);
    // Waits for the run itself to end as well, so that the next command has to start the engine
    // again.
    ASSERT_TRUE(testsupport::WaitFor([&] { return engine->isDone() && !engine->IsRunning(); }));
    EXPECT_EQ(engine->toDialog(), nullptr);
    EXPECT_EQ(engine->fsm_signal(), "");

    factoryAnswersNil = false;
    Analyze();
    // The nil answer is not counted, so 1 means that only the second attempt made a dialog.
    EXPECT_EQ(dialogsMade, 1);
    EXPECT_FALSE(Dialog()->Find("stat").empty());
}

TEST_F(EngineFixture, AFailedStepUnlocksTheKeptDialogAndItsNextCommandRestartsTheEngine) {
    Show(Plain(4, 4, Color::RGB(1, 2, 3)));
    Analyze();
    auto d = Dialog();
    std::size_t mark = d->Count();
    // An equalisation request without "chan" fails inside the locked step.
    engine->signal("pequ", Request({{"minv", 0.0}, {"maxv", 255.0}}));
    ASSERT_TRUE(testsupport::WaitFor([&] { return engine->isDone() && !engine->IsRunning(); }));
    auto after = d->CallsFrom(mark);
    // The failed step had taken the lock; the clean-up releases it and hides the progress display,
    // and neither "plot" nor "stat" comes out of the broken request.
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0].code, "lock");
    EXPECT_EQ(after[0].arg, Variant(true));
    EXPECT_EQ(after[1].code, "lock");
    EXPECT_EQ(after[1].arg, Variant(false));
    EXPECT_EQ(after[2].code, "prgb");
    EXPECT_EQ(after[2].arg, Variant(false));
    EXPECT_EQ(engine->toDialog(), std::static_pointer_cast<tvk_histDialog>(d));

    // Restarted with the same dialog: no new dialog, no placement, no "actv", no "hist".
    mark = d->Count();
    Command("plot", "kred");
    EXPECT_EQ(dialogsMade, 1);
    std::vector<std::string> codes;
    for (auto& c : d->CallsFrom(mark)) codes.push_back(c.code);
    // Without any "prgb" there was no new build: the histograms of the first run outlived the
    // failure.
    EXPECT_EQ(codes, (std::vector<std::string>{"lock", "plot", "lock", "stat"}));
}

TEST_F(EngineFixture, HistWithoutAPictureAnalysesAFreshCopyOfTheShownPicture) {
    Show(Plain(4, 4, Color::RGB(50, 0, 0)));
    Analyze();
    Show(Plain(2, 3, Color::RGB(70, 0, 0)));
    // The first analysis already sent a "stat"; searching from the mark finds only the one of this
    // command.
    std::size_t mark = Dialog()->Count();
    Command("hist", nullptr);
    auto stats = Dialog()->Find("stat", mark);
    ASSERT_EQ(stats.size(), 1u);
    auto record = stats[0].arg.As<Dictionary>();
    // 70 and 2 x 3 = 6 belong to the second picture; the first would give 50 and 16.
    EXPECT_EQ(record->Value("maxv"), Variant(70));
    EXPECT_EQ(record->Value("totv"), Variant(6));
    EXPECT_FALSE(engine->isDone());
}

TEST_F(EngineFixture, UpdateShowsTheAdjustedPictureAndKeepsIt) {
    auto original = Plain(4, 4, Color::RGB(100, 0, 0));
    Show(original);
    Analyze();
    // Before any adjustment "updt" changes nothing.
    Command("updt", nullptr);
    EXPECT_EQ(window->canvas->getImage(), original);
    EXPECT_FALSE(engine->hasModified());

    // Maps the range omin..omax onto minv..maxv: red 100 becomes 100 * 255 / 200 = 127.5, cut to
    // 127.
    auto stretch = Request({{"type", "valu"}, {"minv", 0.0}, {"maxv", 255.0}, {"omin", 0.0},
                            {"omax", 200.0}, {"chan", "kred"}});
    Command("ptug", stretch);
    ASSERT_TRUE(engine->hasModified());
    auto adjusted = engine->getModifiedImage();
    // Runs twice because applying must not use up the adjusted picture: a repeated "updt" shows
    // the same one.
    for (int i = 0; i < 2; ++i) {
        Command("updt", nullptr);
        EXPECT_EQ(window->canvas->getImage(), adjusted);
        EXPECT_TRUE(engine->hasModified());
    }
    EXPECT_EQ(Color(adjusted->Scanline(0)[0]).Red(), 127);

    // The next adjustment starts from a copy of the applied picture.
    Command("ptug", stretch);
    // Adjustments add up: 127 * 255 / 200 = 161.9, cut to 161, where a start from the original
    // would give 127 again. The canvas keeps the earlier result until another "updt".
    EXPECT_EQ(Color(engine->getModifiedImage()->Scanline(0)[0]).Red(), 161);
    EXPECT_EQ(window->canvas->getImage(), adjusted);

    StopAndWait();
    EXPECT_FALSE(engine->hasModified());
}

TEST_F(EngineFixture, ReadinessFollowsTheSourceCanvas) {
    EXPECT_TRUE(engine->isReady());
    // Setting a nil canvas leaves the engine ready; the bare engine below, which gets no canvas
    // here, is not ready and throws when asked for pictures.
    engine->setCanvas(nullptr);
    EXPECT_TRUE(engine->isReady());
    auto bare = New<ProbeEngine>();
    EXPECT_FALSE(bare->isReady());
    EXPECT_THROW(bare->getSource(), NilObjectException);
    EXPECT_THROW(bare->getBlank(), NilObjectException);
}

TEST_F(EngineFixture, SourceAndBlankFollowTheShownPicture) {
    EXPECT_EQ(engine->getSource(), nullptr);
    EXPECT_EQ(engine->getBlank(), nullptr);
    auto picture = testsupport::MakePhoto(33, 21);
    Show(picture);
    auto copy = engine->getSource();
    ASSERT_NE(copy, nullptr);
    // A separate object with equal pixels, so work on the copy leaves the shown picture alone.
    EXPECT_NE(copy, picture);
    EXPECT_EQ(testsupport::ComparePictures(copy, picture), "");
    auto blank = engine->getBlank();
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->Width(), 33);
    EXPECT_EQ(blank->Height(), 21);
    EXPECT_EQ(blank->Depth(), 32);
}

// A packed 0xRRGGBB colour, the level the channel reads from it, and the colour expected once that
// level is replaced: 0x0AC81E has red 10, and red 99 makes it 0x63C81E. As 0 in the last field
// selects the other check, black cannot be an expected result.
struct ChannelCase {
    const char* chan;
    uint32_t colour;
    int32_t level;
    int32_t newLevel;
    uint32_t modified;   // 0: a value-channel case, checked by hue and saturation
};

class ChannelTest : public ::testing::TestWithParam<ChannelCase> {};

TEST_P(ChannelTest, MapsAColourToItsLevelAndBack) {
    const ChannelCase c = GetParam();
    auto engine = New<tvk_histEqual>();
    Color colour(c.colour);
    EXPECT_EQ(engine->getValue(colour, c.chan), c.level);
    Color out = engine->getModified(colour, c.chan, c.newLevel);
    if (c.modified != 0) {
        EXPECT_EQ(out.Packed(), c.modified);
    } else {
        // A value change rescales all three components to whole levels, which can move hue and
        // saturation slightly, hence the tolerances.
        EXPECT_EQ(engine->getValue(out, c.chan), c.newLevel);
        EXPECT_NEAR(out.Hue(), colour.Hue(), 0.01);
        EXPECT_NEAR(out.Saturation(), colour.Saturation(), 0.02);
    }
}

// The value level is the largest component, 200 in both 0x0AC81E and 0xC86432.
INSTANTIATE_TEST_SUITE_P(
    Channels, ChannelTest,
    ::testing::Values(ChannelCase{"kred", 0x0AC81E, 10, 99, 0x63C81E},
                      ChannelCase{"kgrn", 0x0AC81E, 200, 0, 0x0A001E},
                      ChannelCase{"kblu", 0x0AC81E, 30, 255, 0x0AC8FF},
                      ChannelCase{"khsb", 0x0AC81E, 200, 100, 0},
                      ChannelCase{"khsb", 0xC86432, 200, 100, 0},
                      // any other code is the value channel
                      ChannelCase{"zzzz", 0x3C1400, 60, 240, 0},
                      ChannelCase{"khsb", 0xFFFFFF, 255, 255, 0xFFFFFF},
                      // grey keeps its zero saturation
                      ChannelCase{"khsb", 0x323232, 50, 102, 0x666666}));

} // namespace
