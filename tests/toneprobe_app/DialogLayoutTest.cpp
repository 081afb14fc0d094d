/*
 * Checks a newly made win_histView against a table that holds one row for each child control. The
 * parameterised cases each take one row, look the control up by name and index, and compare its
 * class, place, text, start state and the tab panel it shows on. A separate test covers what the
 * table cannot hold: window settings, popup rows, and the absence of further array members. Cases
 * show the window and switch panels, so each one makes its own dialog and closes it afterwards.
 */
#include "btn_adj.h"
#include "btn_hist.h"
#include "fld_equal.h"
#include "fld_minmax.h"
#include "fld_orig.h"
#include "fld_stats.h"
#include "fld_stretch.h"
#include "grp_hist.h"
#include "lbl_adj.h"
#include "lbl_data.h"
#include "lbl_hist.h"
#include "lne_hist.h"
#include "mbar_demo.h"
#include "tmr_hist.h"
#include "tvk_canvasCore.h"
#include "win_histView.h"

#include "ui/ChasingArrows.h"
#include "ui/PopupMenu.h"
#include "ui/ProgressBar.h"
#include "ui/TabPanel.h"
#include "ui/TestDriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Picks the base type through which TextOf reads a control, and the geometry check it gets. The
// exact class is tested apart from this, by Child::isClass: a btn_adj is a kBevel here, a btn_hist
// a kPush.
enum Kind { kTab, kPush, kText, kLine, kPopup, kCanvas, kGroup, kEdit, kBevel, kBar, kArrows, kTimer };
// The values from 0 up are also the tab panel's own Value numbers, so they must follow the panel
// order. kWindow is -1 so that it equals no panel; such controls sit outside the tabs.
enum { kWindow = -1, kHistogram = 0, kData = 1, kAdjustments = 2 };

// The rows below fill this by position, so a field added or moved here must be added or moved in
// each row as well.
struct Child {
    std::string name;
    // Rows with -1 have a name to themselves. Rows from 0 up share a name with others, so only
    // name and index together identify a control.
    int32_t index;
    Kind kind;
    // Wrapped in std::function so that rows testing for different classes fit in one vector.
    std::function<bool(const Ref<Control>&)> isClass;
    // A line's two ends, (left, top) to (width, height).
    int32_t left, top, width, height;
    std::string text;
    int32_t panel;
    // The control's own flags before the dialog is shown. Visible can therefore be true while
    // nothing is on screen yet.
    bool visible, enabled;
};

// Turns a type into a check that can be stored in a row. The dynamic cast also accepts classes
// derived from T, and yields false for a null control.
template <class T> std::function<bool(const Ref<Control>&)> is() {
    return [](const Ref<Control>& c) { return std::dynamic_pointer_cast<T>(c) != nullptr; };
}

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter of a case,
// for example "btn_hist(0)". It must stay in the same namespace as Child.
void PrintTo(const Child& c, std::ostream* os) {
    *os << c.name << "(" << c.index << ")";
}

const std::vector<Child> kChildren = {
    {"tab_hist", -1, kTab, is<TabPanel>(), 10, 15, 485, 325, "", kWindow, true, true},
    {"btn_hist", 0, kPush, is<btn_hist>(), 420, 350, 69, 20, "Apply", kWindow, true, false},
    {"btn_hist", 1, kPush, is<btn_hist>(), 345, 350, 69, 20, "Cancel", kWindow, true, false},
    {"fld_pmax", -1, kText, is<StaticText>(), 20, 47, 100, 20, "###,###,##0", kHistogram, false, true},
    {"lbl_hist", 0, kText, is<lbl_hist>(), 16, 281, 10, 20, "0", kHistogram, true, true},
    {"lbl_hist", 1, kText, is<lbl_hist>(), 468, 281, 20, 20, "255", kHistogram, true, true},
    {"lbl_hist", 2, kText, is<lbl_hist>(), 175, 270, 20, 20, "85", kHistogram, true, true},
    {"lbl_hist", 3, kText, is<lbl_hist>(), 330, 270, 20, 20, "170", kHistogram, true, true},
    {"lbl_hist", 4, kText, is<lbl_hist>(), 65, 270, 75, 20, "Shadows", kHistogram, true, true},
    {"lbl_hist", 5, kText, is<lbl_hist>(), 225, 270, 75, 20, "Midtones", kHistogram, true, true},
    {"lbl_hist", 6, kText, is<lbl_hist>(), 375, 270, 75, 20, "Highlights", kHistogram, true, true},
    {"lbl_hist", 7, kText, is<lbl_hist>(), 20, 305, 50, 20, "Channels", kHistogram, true, true},
    {"lne_hist", 0, kLine, is<lne_hist>(), 21, 268, 21, 283, "", kHistogram, true, true},
    {"lne_hist", 1, kLine, is<lne_hist>(), 483, 268, 483, 283, "", kHistogram, true, true},
    {"pop_hist", -1, kPopup, is<PopupMenu>(), 80, 305, 125, 20, "", kHistogram, true, true},
    {"cnv_hist", -1, kCanvas, is<tvk_canvasCore>(), 20, 70, 465, 195, "", kHistogram, true, true},
    {"grp_hist", 0, kGroup, is<grp_hist>(), 20, 50, 460, 100, "Pixel Minmax", kData, true, true},
    {"lbl_data", 0, kText, is<lbl_data>(), 30, 80, 100, 20, "Minimum Level", kData, true, true},
    {"lbl_data", 1, kText, is<lbl_data>(), 30, 110, 100, 20, "Maximum Level", kData, true, true},
    {"lbl_data", 2, kText, is<lbl_data>(), 230, 80, 100, 20, "Total Pixels", kData, true, true},
    {"fld_minmax", 0, kText, is<fld_minmax>(), 140, 80, 50, 20, "##0", kData, true, true},
    {"fld_minmax", 1, kText, is<fld_minmax>(), 140, 110, 50, 20, "##0", kData, true, true},
    {"fld_minmax", 2, kText, is<fld_minmax>(), 342, 80, 125, 20, "###,###,##0", kData, true, true},
    {"grp_hist", 1, kGroup, is<grp_hist>(), 20, 160, 460, 125, "Pixel Statistics", kData, true, true},
    {"lbl_data", 3, kText, is<lbl_data>(), 30, 190, 75, 20, "Mean", kData, true, true},
    {"lbl_data", 4, kText, is<lbl_data>(), 30, 220, 75, 20, "Median", kData, true, true},
    {"lbl_data", 5, kText, is<lbl_data>(), 30, 250, 75, 20, "Mode", kData, true, true},
    {"lbl_data", 6, kText, is<lbl_data>(), 165, 190, 25, 20, "+/-", kData, true, true},
    {"fld_stats", 0, kText, is<fld_stats>(), 117, 190, 45, 20, "##0.00", kData, true, true},
    {"fld_stats", 1, kText, is<fld_stats>(), 200, 190, 100, 20, "###,##0.00# ###", kData, true, true},
    {"fld_stats", 2, kText, is<fld_stats>(), 117, 220, 45, 20, "##0.00", kData, true, true},
    {"fld_stats", 3, kText, is<fld_stats>(), 117, 250, 45, 20, "##0.00", kData, true, true},
    {"grp_hist", 2, kGroup, is<grp_hist>(), 20, 50, 460, 125, "Contrast Stretching", kAdjustments, true,
     true},
    {"lbl_adj", 0, kText, is<lbl_adj>(), 30, 75, 125, 20, "Original Minimum", kAdjustments, true, true},
    {"lbl_adj", 1, kText, is<lbl_adj>(), 215, 75, 125, 20, "Original Maximum", kAdjustments, true, true},
    {"lbl_adj", 2, kText, is<lbl_adj>(), 30, 100, 125, 20, "Stretch by", kAdjustments, true, true},
    {"lbl_adj", 3, kText, is<lbl_adj>(), 30, 130, 125, 20, "New Minimum", kAdjustments, true, true},
    {"lbl_adj", 4, kText, is<lbl_adj>(), 215, 130, 125, 20, "New Maximum", kAdjustments, true, true},
    {"fld_orig", 0, kText, is<fld_orig>(), 165, 75, 50, 20, "##0", kAdjustments, true, true},
    {"fld_orig", 1, kText, is<fld_orig>(), 350, 75, 50, 20, "##0", kAdjustments, true, true},
    {"pop_stretch", -1, kPopup, is<PopupMenu>(), 165, 100, 125, 20, "", kAdjustments, true, true},
    {"fld_stretch", 0, kEdit, is<fld_stretch>(), 165, 130, 50, 22, "", kAdjustments, true, true},
    {"fld_stretch", 1, kEdit, is<fld_stretch>(), 350, 130, 50, 22, "", kAdjustments, true, true},
    {"btn_adj", 0, kBevel, is<btn_adj>(), 405, 75, 60, 22, "Stretch", kAdjustments, true, false},
    {"grp_hist", 3, kGroup, is<grp_hist>(), 20, 180, 460, 65, "Normalization", kAdjustments, true, true},
    {"lbl_adj", 5, kText, is<lbl_adj>(), 30, 210, 100, 20, "New Minimum", kAdjustments, true, true},
    {"lbl_adj", 6, kText, is<lbl_adj>(), 215, 210, 100, 20, "New Maximum", kAdjustments, true, true},
    {"fld_equal", 0, kEdit, is<fld_equal>(), 140, 210, 50, 22, "", kAdjustments, true, true},
    {"fld_equal", 1, kEdit, is<fld_equal>(), 325, 210, 50, 22, "", kAdjustments, true, true},
    {"btn_adj", 1, kBevel, is<btn_adj>(), 400, 210, 65, 22, "Normalize", kAdjustments, true, false},
    {"grp_hist", 4, kGroup, is<grp_hist>(), 20, 250, 460, 80, "Progress", kAdjustments, true, true},
    {"prg_adj", -1, kBar, is<ProgressBar>(), 30, 305, 430, 12, "", kAdjustments, false, true},
    {"fld_progress", -1, kText, is<StaticText>(), 30, 280, 400, 20, "<place progress message here>",
     kAdjustments, false, true},
    {"prg_hist", -1, kArrows, is<ChasingArrows>(), 479, 7, 16, 16, "", kWindow, true, true},
    {"tmr_hist", -1, kTimer, is<tmr_hist>(), 0, 0, 0, 0, "", kWindow, true, true},
};

// Reads the text through the class that kind names, as captions and texts have different
// accessors. The cast result is used unchecked, so kind must match the control's real base class.
// Kinds outside the switch give "", and their rows must hold "" too.
std::string TextOf(Kind kind, const Ref<Control>& c) {
    switch (kind) {
    case kPush:
        return std::dynamic_pointer_cast<PushButton>(c)->Caption();
    case kText:
        return std::dynamic_pointer_cast<StaticText>(c)->Text();
    case kGroup:
        return std::dynamic_pointer_cast<GroupBox>(c)->Caption();
    case kEdit:
        return std::dynamic_pointer_cast<EditField>(c)->Text();
    case kBevel:
        return std::dynamic_pointer_cast<BevelButton>(c)->Caption();
    default:
        return "";
    }
}

// A fresh dialog per case, as the engine makes it: constructed and opened, still hidden.
class DialogLayout : public ::testing::TestWithParam<Child> {
protected:
    void SetUp() override { dialog = NewWindow<win_histView>(); }
    void TearDown() override {
        // A case may close the dialog itself; only one still open is closed here.
        if (dialog->IsOpen()) dialog->Close();
    }
    Ref<win_histView> dialog;
};

// Runs on the dialog as SetUp leaves it. Calling Show first would mean testing something other
// than the start state.
TEST_P(DialogLayout, ChildHasItsClassPlaceTextAndStartState) {
    const Child& row = GetParam();
    auto c = dialog->Find(row.name, row.index);
    // Fatal, because the lines below dereference the control.
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(row.isClass(c));
    EXPECT_EQ(c->Name(), row.name);
    EXPECT_EQ(c->Index(), row.index);
    // A line has two end points instead of a place and size, so its four numbers go to other
    // accessors. It still reaches the text and state checks at the end.
    if (row.kind == kLine) {
        auto line = std::dynamic_pointer_cast<Line>(c);
        EXPECT_EQ(line->X1(), row.left);
        EXPECT_EQ(line->Y1(), row.top);
        EXPECT_EQ(line->X2(), row.width);
        EXPECT_EQ(line->Y2(), row.height);
    } else if (row.kind == kTimer) {
        auto timer = std::dynamic_pointer_cast<Timer>(c);
        // The window's Open has already made it tick every 500 ms.
        EXPECT_EQ(timer->Period(), 500);
        EXPECT_EQ(timer->Mode(), Timer::ModeMultiple);
        // Leaves before the shared checks: the zeros, text and flags in a timer's row are
        // placeholders that are not compared.
        return;
    } else {
        EXPECT_EQ(c->Left(), row.left);
        EXPECT_EQ(c->Top(), row.top);
        EXPECT_EQ(c->Width(), row.width);
        EXPECT_EQ(c->Height(), row.height);
    }
    EXPECT_EQ(TextOf(row.kind, c), row.text);
    EXPECT_EQ(c->Visible(), row.visible);
    EXPECT_EQ(c->Enabled(), row.enabled);
}

// Visits the three panels in turn and checks that a control is on screen exactly when its row says
// so.
TEST_P(DialogLayout, ChildShowsOnlyOnItsPanel) {
    const Child& row = GetParam();
    // A timer has nothing to show on screen.
    if (row.kind == kTimer) return;
    auto c = dialog->Find(row.name, row.index);
    ASSERT_NE(c, nullptr);
    // fld_pmax, prg_adj and fld_progress start hidden and would fail on their own panel. Forcing
    // the flag leaves the selected panel as the only thing that decides.
    c->Visible(true);
    dialog->Show();
    auto tab = dialog->Find<TabPanel>("tab_hist");
    for (int32_t panel : {kHistogram, kData, kAdjustments}) {
        tab->Value(panel);
        // Lets the panel switch take effect before the screen state is read.
        testdrive::ProcessEvents();
        // For cnv_hist the expected results over panels 0, 1 and 2 are true, false, false; for
        // btn_hist, a window child, they are true each time.
        EXPECT_EQ(testdrive::IsShown(c), row.panel == kWindow || row.panel == panel) << "panel " << panel;
    }
}

// Each row runs through both TEST_P bodies, so 55 rows make 110 cases.
INSTANTIATE_TEST_SUITE_P(AllChildren, DialogLayout, ::testing::ValuesIn(kChildren));

TEST(DialogWindow, HasItsSettingsAndEveryChild) {
    // Guards the table itself: a row dropped by accident would otherwise just mean fewer cases and
    // no failure.
    EXPECT_EQ(kChildren.size(), 55u);
    auto dialog = NewWindow<win_histView>();
    EXPECT_EQ(dialog->Title(), "Image Histogram");
    EXPECT_EQ(dialog->Width(), 512);
    EXPECT_EQ(dialog->Height(), 384);
    EXPECT_FALSE(dialog->Visible());
    // The program's one menu bar, so that its Edit items reach the dialog's fields.
    EXPECT_EQ(dialog->MenuBar(), mbar_demo::shared());
    auto tab = dialog->Find<TabPanel>("tab_hist");
    EXPECT_EQ(tab->PanelCount(), 3);
    EXPECT_EQ(tab->Value(), 0);
    EXPECT_EQ(dialog->Find<ProgressBar>("prg_adj")->Maximum(), 100);
    // Made here directly, without an engine, the dialog starts locked and its hist_fsm is null.
    EXPECT_TRUE(dialog->hist_lock());
    EXPECT_EQ(dialog->hist_fsm(), nullptr);

    auto channels = dialog->Find<PopupMenu>("pop_hist");
    // Fatal, so the loop below does not read rows that are not there. The "-" separator takes up a
    // row of its own, which puts "Red" at index 2, not 1.
    ASSERT_EQ(channels->ListCount(), 5);
    const std::vector<std::string> rows = {"Value", "-", "Red", "Green", "Blue"};
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(channels->List(i), rows[std::size_t(i)]);
    EXPECT_EQ(channels->ListIndex(), 0);
    auto stretchBy = dialog->Find<PopupMenu>("pop_stretch");
    ASSERT_EQ(stretchBy->ListCount(), 2);
    EXPECT_EQ(stretchBy->List(0), "by value");
    EXPECT_EQ(stretchBy->List(1), "by percentile");
    EXPECT_EQ(stretchBy->ListIndex(), 0);

    // Nothing beyond the table: no further member of any array.
    for (const char* array : {"btn_hist", "lne_hist", "fld_orig", "fld_stretch", "btn_adj", "fld_equal"})
        EXPECT_EQ(dialog->Find(array, 2), nullptr) << array;
    // These arrays are longer than the ones in the loop: their last members are 7 and 4, so the
    // first free indexes are 8 and 5.
    EXPECT_EQ(dialog->Find("lbl_hist", 8), nullptr);
    EXPECT_EQ(dialog->Find("grp_hist", 5), nullptr);
    // This test has no fixture, so it closes its dialog itself.
    dialog->Close();
}

} // namespace
