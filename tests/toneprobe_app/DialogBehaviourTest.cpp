/*
 * Checks the histogram dialog from both sides: how it reacts to the codes it is signalled, and
 * which commands it sends to its engine. The Dialog tests drive a window that has no engine,
 * except where one is bound on purpose, and record beeps and message boxes through the seams. The
 * BoundDialog tests let a FakeEngine make the window through its factory and then read the
 * commands the engine recorded, waiting for them because they do not arrive within the call. A new
 * dialog is locked and drops user commands, so a test has to signal "lock" with false before it
 * expects any to get through.
 */
#include "FakeEngine.h"
#include "TestSupport.h"

#include "btn_adj.h"
#include "btn_hist.h"
#include "fld_equal.h"
#include "fld_minmax.h"
#include "fld_orig.h"
#include "fld_stats.h"
#include "fld_stretch.h"
#include "tvk_canvasCore.h"
#include "tvk_histEqual.h"
#include "win_demo.h"
#include "win_histView.h"

#include "core/Strings.h"
#include "graphics/Picture.h"
#include "ui/ChasingArrows.h"
#include "ui/PopupMenu.h"
#include "ui/ProgressBar.h"
#include "ui/Seams.h"
#include "ui/TabPanel.h"
#include "ui/TestDriver.h"
#include "ui/UiCall.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using testsupport::MakePhoto;
using testsupport::MakePicture;

namespace {

// Holds just the entries given, so a test can leave a key out to see how the dialog copes without
// it.
Ref<Dictionary> Record(const std::vector<std::pair<std::string, Variant>>& entries) {
    auto d = New<Dictionary>();
    for (const auto& [key, value] : entries)
        d->Value(key, value);
    return d;
}

// The mean, sdev and midv are Variants so that a test can pass an integer or a double, as with a
// mean of 23 that must show as "23.00".
Ref<Dictionary> Stats(int32_t minv, int32_t maxv, int32_t totv, Variant mean, Variant sdev, Variant midv,
                      int32_t mode) {
    return Record({{"maxv", maxv},
                   {"minv", minv},
                   {"totv", totv},
                   {"mean", mean},
                   {"sdev", sdev},
                   {"midv", midv},
                   {"mode", mode}});
}

// Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value. A
// missing child is reported by name and index, but null is still returned to the caller.
template <class T>
Ref<T> Child(const Ref<win_histView>& dialog, const std::string& name, int32_t index = -1) {
    auto c = dialog->Find<T>(name, index);
    EXPECT_NE(c, nullptr) << name << "(" << index << ")";
    return c;
}

// A dialog on its own, as the engine makes it, with the message box and the beep recorded.
class Dialog : public ::testing::Test {
protected:
    // The seams are set before the window is made, so a beep or message during its construction is
    // recorded too.
    void SetUp() override {
        seams::SetBeep([this] { ++beeps; });
        seams::SetMsgBox([this](const std::string& text) { messages.push_back(text); });
        dialog = NewWindow<win_histView>();
    }
    // The dialog is closed while the recorders are still in place. They capture this fixture, so
    // they must be reset before it is destroyed.
    void TearDown() override {
        if (dialog->IsOpen()) dialog->Close();
        seams::ResetAll();
    }

    Ref<win_histView> dialog;
    int beeps = 0;
    std::vector<std::string> messages;
};

// Each round needs a window of its own, because the signal closes it.
TEST_F(Dialog, ClosClosesWhateverItsArgument) {
    for (Variant arg : {Variant(), Variant(int32_t(1)), Variant("x")}) {
        auto d = NewWindow<win_histView>();
        d->Show();
        d->signal("clos", arg);
        EXPECT_FALSE(d->IsOpen());
    }
}

// Nil comes in two forms, an empty Variant and one holding a null Dictionary reference. After
// both, the dialog must still look newly made: hidden, unbound, locked with the busy arrows
// showing, and with the placeholder "##0" in its field.
TEST_F(Dialog, EveryOtherCodeIgnoresANilArgument) {
    for (const char* code : {"actv", "plot", "prgb", "lock", "stat", "zzzz"}) {
        SCOPED_TRACE(code);
        dialog->signal(code, Variant());
        dialog->signal(code, Variant(Ref<Dictionary>()));
        EXPECT_TRUE(dialog->IsOpen());
        EXPECT_FALSE(dialog->Visible());
        EXPECT_EQ(dialog->hist_fsm(), nullptr);
        EXPECT_TRUE(dialog->hist_lock());
        EXPECT_TRUE(Child<ChasingArrows>(dialog, "prg_hist")->Visible());
        EXPECT_FALSE(Child<StaticText>(dialog, "fld_pmax")->Visible());
        EXPECT_FALSE(Child<ProgressBar>(dialog, "prg_adj")->Visible());
        EXPECT_EQ(Child<fld_minmax>(dialog, "fld_minmax", 0)->Text(), "##0");
    }
    EXPECT_EQ(beeps, 0);
    EXPECT_TRUE(messages.empty());
}

TEST_F(Dialog, ActvShowsTheDialogAndBindsTheEngine) {
    auto engine = New<tvk_histEqual>();
    dialog->signal("actv", engine);
    EXPECT_TRUE(dialog->Visible());
    EXPECT_EQ(dialog->hist_fsm(), engine);
}

// Unlocking comes first because a new dialog is already locked; starting with true would show no
// change.
TEST_F(Dialog, LockSetsTheFlagAndTheBusyIndicator) {
    auto busy = Child<ChasingArrows>(dialog, "prg_hist");
    dialog->signal("lock", false);
    EXPECT_FALSE(dialog->hist_lock());
    EXPECT_FALSE(busy->Visible());
    dialog->signal("lock", true);
    EXPECT_TRUE(dialog->hist_lock());
    EXPECT_TRUE(busy->Visible());
}

// The type of the argument picks the action: a boolean shows or hides, an integer moves the bar
// and a string sets the message.
TEST_F(Dialog, PrgbShowsFillsAndHidesTheProgress) {
    auto bar = Child<ProgressBar>(dialog, "prg_adj");
    auto message = Child<StaticText>(dialog, "fld_progress");
    dialog->signal("prgb", true);
    EXPECT_TRUE(bar->Visible());
    EXPECT_TRUE(message->Visible());
    dialog->signal("prgb", int32_t(42));
    EXPECT_EQ(bar->Value(), 42);
    // An integer 0 must count as progress and not as false, which would hide the bar.
    dialog->signal("prgb", int32_t(0));
    EXPECT_EQ(bar->Value(), 0);
    dialog->signal("prgb", "Building the histogram...");
    EXPECT_EQ(message->Text(), "Building the histogram...");

    // A Double is no kind the progress display takes.
    dialog->signal("prgb", int32_t(17));
    // The bar stands at 17, so a 55 taken by mistake would be noticed.
    dialog->signal("prgb", 55.0);
    EXPECT_EQ(bar->Value(), 17);
    EXPECT_EQ(message->Text(), "Building the histogram...");
    EXPECT_TRUE(bar->Visible());

    dialog->signal("prgb", false);
    EXPECT_FALSE(bar->Visible());
    EXPECT_FALSE(message->Visible());
}

// The tab is moved to panel 2 beforehand, so finding it at 0 proves that the plot switched it
// back. The count is grouped in threes with spaces.
TEST_F(Dialog, PlotShowsThePictureAndItsLargestCountOnTheFirstPanel) {
    auto tab = Child<TabPanel>(dialog, "tab_hist");
    tab->Value(2);
    auto picture = MakePicture(465, 195, [](int32_t, int32_t) { return Color::RGB(10, 20, 30); });
    dialog->signal("plot", Record({{"hist", picture}, {"maxv", int32_t(1234567)}}));
    EXPECT_EQ(tab->Value(), 0);
    auto pmax = Child<StaticText>(dialog, "fld_pmax");
    EXPECT_TRUE(pmax->Visible());
    EXPECT_EQ(pmax->Text(), "1 234 567");
    EXPECT_EQ(Child<tvk_canvasCore>(dialog, "cnv_hist")->getImage(), picture);
    EXPECT_EQ(beeps, 0);
}

// Two failures are tried: a record without "hist" and an argument that is no record at all. Each
// adds one beep and one message, and neither may keep the valid plot that follows from showing.
TEST_F(Dialog, APlotThatCannotBeShownBeepsOnceAndTheNextOneShows) {
    dialog->signal("plot", Record({{"maxv", int32_t(5)}}));
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(messages, std::vector<std::string>{"win_histView:hist_plot:EXCEPTION"});
    dialog->signal("plot", int32_t(3));
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(messages.size(), 2u);

    auto picture = MakePicture(465, 195, [](int32_t, int32_t) { return Color::RGB(0, 0, 0); });
    dialog->signal("plot", Record({{"hist", picture}, {"maxv", int32_t(77)}}));
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(Child<StaticText>(dialog, "fld_pmax")->Text(), "77");
    EXPECT_EQ(Child<tvk_canvasCore>(dialog, "cnv_hist")->getImage(), picture);
}

// The indexes follow a fixed order: fld_minmax holds minimum, maximum and total, fld_stats holds
// mean, deviation, middle value and mode, and fld_orig holds the minimum and maximum.
TEST_F(Dialog, StatShowsEachValueInItsFieldAndFormat) {
    dialog->signal("stat", Stats(10, 240, 1234567, int32_t(23), 12.476645, 20.0, 10));
    EXPECT_EQ(Child<fld_minmax>(dialog, "fld_minmax", 0)->Text(), "10");
    EXPECT_EQ(Child<fld_minmax>(dialog, "fld_minmax", 1)->Text(), "240");
    EXPECT_EQ(Child<fld_minmax>(dialog, "fld_minmax", 2)->Text(), "1 234 567");
    EXPECT_EQ(Child<fld_stats>(dialog, "fld_stats", 0)->Text(), "23.00");
    // The expected text comes from Format itself, so this pins the pattern the field uses rather
    // than the digits Format makes of it.
    EXPECT_EQ(Child<fld_stats>(dialog, "fld_stats", 1)->Text(), Format(12.476645, "##0.00#\\ ###"));
    EXPECT_EQ(Child<fld_stats>(dialog, "fld_stats", 2)->Text(), "20.00");
    EXPECT_EQ(Child<fld_stats>(dialog, "fld_stats", 3)->Text(), "10");
    EXPECT_EQ(Child<fld_orig>(dialog, "fld_orig", 0)->Text(), "10");
    EXPECT_EQ(Child<fld_orig>(dialog, "fld_orig", 1)->Text(), "240");
}

// The second record replaces 10 and 240 by 3 and 200 in the current fields, while the original
// fields keep the first pair. Requests to the engine carry that first pair as "omin" and "omax".
TEST_F(Dialog, OnlyTheFirstStatisticsReachTheOriginalFields) {
    dialog->signal("stat", Stats(10, 240, 500, int32_t(23), 1.5, 20.0, 10));
    dialog->signal("stat", Stats(3, 200, 17, int32_t(55), 83.7466, 8.5, 8));
    EXPECT_EQ(Child<fld_minmax>(dialog, "fld_minmax", 0)->Text(), "3");
    EXPECT_EQ(Child<fld_minmax>(dialog, "fld_minmax", 1)->Text(), "200");
    EXPECT_EQ(Child<fld_stats>(dialog, "fld_stats", 2)->Text(), "8.50");
    EXPECT_EQ(Child<fld_orig>(dialog, "fld_orig", 0)->Text(), "10");
    EXPECT_EQ(Child<fld_orig>(dialog, "fld_orig", 1)->Text(), "240");
}

// Values are shown one after another, so a missing key leaves the earlier fields changed and the
// later ones alone. Unlike a failed plot, this gives no beep and no message.
TEST_F(Dialog, AStatisticsRecordThatBreaksOffKeepsWhatItShowedAndIsSilent) {
    dialog->signal("stat", New<Dictionary>());
    EXPECT_EQ(Child<fld_minmax>(dialog, "fld_minmax", 0)->Text(), "##0");
    // No "mean": the fields before it take their values, the rest keep theirs.
    dialog->signal("stat", Record({{"minv", int32_t(4)}, {"maxv", int32_t(9)}, {"totv", int32_t(12)}}));
    EXPECT_EQ(Child<fld_minmax>(dialog, "fld_minmax", 0)->Text(), "4");
    EXPECT_EQ(Child<fld_minmax>(dialog, "fld_minmax", 2)->Text(), "12");
    EXPECT_EQ(Child<fld_stats>(dialog, "fld_stats", 0)->Text(), "##0.00");
    EXPECT_EQ(beeps, 0);
    EXPECT_TRUE(messages.empty());
}

TEST_F(Dialog, GetSizeAnswersThePlotCanvasSize) {
    auto size = dialog->getSize();
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->Value("wdth"), Variant(int32_t(465)));
    EXPECT_EQ(size->Value("hegt"), Variant(int32_t(195)));
    // The first record is still held here, so a second one cannot have the same address by chance.
    EXPECT_NE(dialog->getSize(), size);
}

// Only emptiness counts, not whether the text is a number: "x" and a single space both enable the
// button. The other pair stays empty throughout, so its button must stay disabled.
TEST_F(Dialog, EachAdjustmentIsEnabledExactlyWhileBothItsFieldsHoldText) {
    struct Pair {
        const char* fields;
        int32_t button;
    };
    for (Pair pair : {Pair{"fld_stretch", 0}, Pair{"fld_equal", 1}}) {
        SCOPED_TRACE(pair.fields);
        auto low = Child<EditField>(dialog, pair.fields, 0);
        auto high = Child<EditField>(dialog, pair.fields, 1);
        auto button = Child<btn_adj>(dialog, "btn_adj", pair.button);
        // The two button indexes are 0 and 1, so 1 - index gives the other one.
        auto other = Child<btn_adj>(dialog, "btn_adj", 1 - pair.button);
        low->Text("10");
        EXPECT_FALSE(button->Enabled());
        high->Text("x");
        EXPECT_TRUE(button->Enabled());
        EXPECT_FALSE(other->Enabled());
        low->Text("");
        EXPECT_FALSE(button->Enabled());
        low->Text(" ");
        EXPECT_TRUE(button->Enabled());
        high->Text("");
        EXPECT_FALSE(button->Enabled());
    }
}

// The dialog is unlocked first, so that it is the missing engine and not the lock that these
// commands meet.
TEST_F(Dialog, AnUnboundDialogSendsNothingAndItsTimerDisablesTheTabAndCancel) {
    dialog->signal("lock", false);
    dialog->btn_hist_Action(0);
    dialog->btn_hist_Action(1);
    dialog->btn_adj_Action(0);
    dialog->btn_adj_Action(1);
    Child<PopupMenu>(dialog, "pop_hist")->ListIndex(2);
    EXPECT_EQ(dialog->hist_fsm(), nullptr);

    auto apply = Child<btn_hist>(dialog, "btn_hist", 0);
    // Both starting states are tried to show that the timer leaves the first button as it was,
    // rather than setting it one way.
    for (bool applyBefore : {true, false}) {
        apply->Enabled(applyBefore);
        dialog->tmr_hist_Action();
        EXPECT_EQ(apply->Enabled(), applyBefore);
        EXPECT_FALSE(Child<TabPanel>(dialog, "tab_hist")->Enabled());
        EXPECT_FALSE(Child<btn_hist>(dialog, "btn_hist", 1)->Enabled());
    }
}

// With no engine to stop, the frame closes the window directly; a bound dialog waits for its
// engine to close it.
TEST_F(Dialog, AnUnboundDialogClosedByItsFrameCloses) {
    dialog->Show();
    testdrive::CloseByUser(dialog);
    EXPECT_FALSE(dialog->IsOpen());
}

// A dialog that a recording engine made and bound, as a run of the real engine does, unlocked.
class BoundDialog : public ::testing::Test {
protected:
    // The canvas and the factory must be set before "idle" starts the engine, since the running
    // engine calls the factory. The window is made inside UiCall and appears some time later, so
    // SetUp waits until it exists, is bound and "hist" has been recorded. That one entry is the
    // starting point for tests that count commands.
    void SetUp() override {
        host = SharedWindow<win_demo>();
        auto canvas = host->Find<tvk_canvasCore>("cnv_demo");
        canvas->signal("show", MakePhoto(40, 30));
        engine = New<FakeEngine>();
        engine->setCanvas(canvas);
        engine->setDialogFactory([this]() -> Ref<tvk_histDialog> {
            return UiCall([this] {
                made = NewWindow<win_histView>();
                return Ref<tvk_histDialog>(made);
            });
        });
        engine->signal("idle", nullptr);
        ASSERT_TRUE(testdrive::WaitUntil(
            [this] { return made && made->hist_fsm() == engine && engine->lastCode() == "hist"; }));
        dialog = made;
        dialog->signal("lock", false);
    }
    // The engine must be done before the fixture goes, because its factory captures this. The
    // dialog is null when SetUp gave up waiting, as gtest runs TearDown even then.
    void TearDown() override {
        // A stopped engine would start again on "stop".
        if (!engine->isDone()) engine->signal("stop", nullptr);
        EXPECT_TRUE(testdrive::WaitUntil([this] { return engine->isDone(); }));
        if (dialog && dialog->IsOpen()) dialog->Close();
    }

    // Waits for the engine to record a command with that code and answers its argument.
    Variant Reached(const std::string& code) {
        // Only the latest code is compared. If the engine's last command already had this code,
        // the wait ends at once and the older argument is returned, so a caller should expect a
        // code that differs from the one before. After a timeout the failure is recorded and the
        // latest argument is still returned.
        EXPECT_TRUE(testdrive::WaitUntil([&] { return engine->lastCode() == code; })) << code;
        auto seen = engine->seen();
        return seen.empty() ? Variant() : seen.back().second;
    }

    Ref<win_demo> host;
    Ref<FakeEngine> engine;
    // The factory fills made during the engine's run; dialog is copied from it only once the wait
    // in SetUp has succeeded.
    Ref<win_histView> made, dialog;
};

// All four fields are filled first, so empty fields cannot be the reason why a command is missing.
TEST_F(BoundDialog, UserCommandsAreDroppedWhileLockedAndSentOnceUnlocked) {
    Child<EditField>(dialog, "fld_stretch", 0)->Text("1");
    Child<EditField>(dialog, "fld_stretch", 1)->Text("2");
    Child<EditField>(dialog, "fld_equal", 0)->Text("3");
    Child<EditField>(dialog, "fld_equal", 1)->Text("4");
    auto channels = Child<PopupMenu>(dialog, "pop_hist");

    dialog->signal("lock", true);
    channels->ListIndex(2);
    dialog->btn_adj_Action(0);
    dialog->btn_adj_Action(1);
    dialog->btn_hist_Action(0);
    dialog->btn_hist_Action(1);
    // A dropped command leaves nothing to wait for, so events are run for a while before checking
    // that "hist" from SetUp is still the only entry.
    testdrive::ProcessEvents(300);
    EXPECT_EQ(engine->seen().size(), 1u);
    EXPECT_EQ(engine->lastCode(), "hist");
    EXPECT_FALSE(engine->isDone());
    EXPECT_TRUE(dialog->IsOpen());

    dialog->signal("lock", false);
    // Row 4 differs from the row 2 chosen under the lock, so "kblu" shows that this is the new
    // choice and not the earlier one arriving late.
    channels->ListIndex(4);
    EXPECT_EQ(Reached("plot"), Variant("kblu"));
    dialog->btn_adj_Action(0);
    Reached("ptug");
    dialog->btn_adj_Action(1);
    Reached("pequ");
    // "updt" is the engine base's own; its follow-up "idle" reaches the stages.
    dialog->btn_hist_Action(0);
    Reached("idle");
    dialog->btn_hist_Action(1);
    EXPECT_TRUE(testdrive::WaitUntil([this] { return engine->isDone() && !dialog->IsOpen(); }));
}

// Every row sends the same code "plot", so the wait must compare the argument as well; the code
// alone would already match from the row before.
TEST_F(BoundDialog, ChoosingAChannelSendsItsCode) {
    auto channels = Child<PopupMenu>(dialog, "pop_hist");
    const std::vector<std::pair<int32_t, std::string>> rows = {
        {2, "kred"}, {3, "kgrn"}, {4, "kblu"}, {0, "khsb"}};
    for (const auto& [row, code] : rows) {
        SCOPED_TRACE(row);
        channels->ListIndex(row);
        EXPECT_TRUE(testdrive::WaitUntil([&] {
            auto seen = engine->seen();
            return seen.back().first == "plot" && seen.back().second == Variant(code);
        }));
    }
}

// The tab and "Cancel" need only an idle engine, while the first button also needs a modified
// picture.
TEST_F(BoundDialog, TimerFollowsTheEngineNotTheLock) {
    auto apply = Child<btn_hist>(dialog, "btn_hist", 0);
    auto cancel = Child<btn_hist>(dialog, "btn_hist", 1);
    auto tab = Child<TabPanel>(dialog, "tab_hist");

    // Its own ticks enable "Cancel" once the engine idles.
    EXPECT_TRUE(testdrive::WaitUntil([&] { return cancel->Enabled(); }));
    EXPECT_TRUE(tab->Enabled());
    EXPECT_FALSE(apply->Enabled());

    // The lock is on from here, yet the buttons are enabled, which shows that the timer does not
    // look at it.
    dialog->signal("lock", true);
    engine->setModified(MakePhoto(8, 8));
    dialog->tmr_hist_Action();
    EXPECT_TRUE(apply->Enabled());
    EXPECT_TRUE(cancel->Enabled());
    EXPECT_TRUE(tab->Enabled());

    engine->signal("busy", nullptr);
    ASSERT_TRUE(testdrive::WaitUntil([this] { return !engine->isIdle(); }));
    // The timer method is called directly so that the checks need not wait for the next tick. The
    // modified picture is still set, so only the busy engine can have disabled the first button.
    dialog->tmr_hist_Action();
    EXPECT_FALSE(apply->Enabled());
    EXPECT_FALSE(cancel->Enabled());
    EXPECT_FALSE(tab->Enabled());
}

// The lock holds back the cancel button but not the frame. The window is hidden at once and is
// closed only when the engine has stopped, after which the engine no longer refers to it.
TEST_F(BoundDialog, ClosingByTheFrameWhileLockedStopsTheEngineWhichClosesTheDialog) {
    dialog->signal("lock", true);
    testdrive::CloseByUser(dialog);
    EXPECT_FALSE(dialog->Visible());
    EXPECT_TRUE(testdrive::WaitUntil([this] { return engine->isDone() && !dialog->IsOpen(); }));
    EXPECT_EQ(engine->toDialog(), nullptr);
}

// One row of the table: what the user enters and the bounds the request must then carry.
struct RequestCase {
    // Also becomes part of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    int32_t button;    // 0 Stretch, 1 Normalize
    int32_t stretchBy; // row of pop_stretch
    const char *low, *high;
    const char* type; // empty: no "type" key
    double minv, maxv;
};

// gtest finds this by argument type and prints the case name in place of the raw bytes of the
// struct.
void PrintTo(const RequestCase& c, std::ostream* os) {
    *os << c.name;
}

// BoundDialog already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class Requests : public BoundDialog, public ::testing::WithParamInterface<RequestCase> {};

// Two different statistics are sent so that "omin" and "omax" can be told apart from the current
// range: they must be 7 and 201 from the first, not 1 and 2. Waiting for "plot" makes sure the
// channel choice has arrived before the request is made.
TEST_P(Requests, CarryTheClampedOrderedBoundsTheOriginalRangeAndTheChannel) {
    const RequestCase& c = GetParam();
    dialog->signal("stat", Stats(7, 201, 100, int32_t(50), 3.0, 60.0, 40));
    dialog->signal("stat", Stats(1, 2, 3, int32_t(4), 5.0, 6.0, 7));
    Child<PopupMenu>(dialog, "pop_hist")->ListIndex(3);
    Reached("plot");
    Child<PopupMenu>(dialog, "pop_stretch")->ListIndex(c.stretchBy);
    const char* fields = c.button == 0 ? "fld_stretch" : "fld_equal";
    Child<EditField>(dialog, fields, 0)->Text(c.low);
    Child<EditField>(dialog, fields, 1)->Text(c.high);
    dialog->btn_adj_Action(c.button);

    auto request = Reached(c.button == 0 ? "ptug" : "pequ").As<Dictionary>();
    ASSERT_NE(request, nullptr);
    std::vector<std::string> keys;
    for (int32_t i = 0; i < request->Count(); ++i)
        keys.push_back(request->Key(i).AsString());
    // The keys are compared in order as well as by name, with "type" in front when there is one.
    std::vector<std::string> expected = {"minv", "maxv", "omin", "omax", "chan"};
    if (*c.type) expected.insert(expected.begin(), "type");
    EXPECT_EQ(keys, expected);
    if (*c.type) {
        EXPECT_EQ(request->Value("type"), Variant(c.type));
    }
    EXPECT_EQ(request->Value("minv"), Variant(c.minv));
    EXPECT_EQ(request->Value("maxv"), Variant(c.maxv));
    EXPECT_EQ(request->Value("omin"), Variant(7.0));
    EXPECT_EQ(request->Value("omax"), Variant(201.0));
    EXPECT_EQ(request->Value("chan"), Variant("kgrn"));
}

// Text becomes a whole number, is clamped, and only then put in order. By value only the upper
// field is capped, at 255, and there is no lower limit: "300" and "400" become 300 and 255, then
// 255 and 300, while "50" and "-20" are just swapped. Percentiles are held to 0 to 100 and
// Normalize to 0 to 255, so "-5" and "300" give 0 and 255. Fractions are cut towards zero, which
// turns "12.9" and "-3.7" into 12 and -3 before the swap.
INSTANTIATE_TEST_SUITE_P(
    Table, Requests,
    ::testing::Values(RequestCase{"ByValueCapsTheMaximumOnly", 0, 0, "300", "400", "valu", 255, 300},
                      RequestCase{"ByValueOrdersAfterClamping", 0, 0, "50", "-20", "valu", -20, 50},
                      RequestCase{"ByPercentile", 0, 1, "-10", "150", "pcnt", 0, 100},
                      RequestCase{"ByPercentileInRange", 0, 1, "10", "90", "pcnt", 10, 90},
                      RequestCase{"NormalizeOrders", 1, 0, "200", "10", "", 10, 200},
                      RequestCase{"NormalizeClamps", 1, 0, "-5", "300", "", 0, 255},
                      RequestCase{"FractionsTruncate", 0, 0, "12.9", "-3.7", "valu", -3, 12},
                      RequestCase{"TextThatIsNoNumberIsZero", 1, 0, "abc", "40", "", 0, 40}),
    [](const ::testing::TestParamInfo<RequestCase>& info) { return std::string(info.param.name); });

} // namespace
