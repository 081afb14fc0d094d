#include "TestSupport.h"

#include "btn_adj.h"
#include "btn_demo.h"
#include "btn_hist.h"
#include "fld_minmax.h"
#include "fld_orig.h"
#include "fld_stretch.h"
#include "tvk_canvasCore.h"
#include "tvk_histEqual.h"
#include "win_demo.h"
#include "win_histView.h"

#include "core/Strings.h"
#include "files/FolderItem.h"
#include "graphics/Picture.h"
#include "graphics/RGBSurface.h"
#include "ui/PopupMenu.h"
#include "ui/Seams.h"
#include "ui/TabPanel.h"
#include "ui/TestDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using testsupport::MakePhoto;
using testsupport::Sandbox;

namespace {

constexpr int kStepMs = 30000;

bool HasColour(const Ref<Picture>& p, Color c) {
    if (!p) return false;
    for (int32_t y = 0; y < p->Height(); ++y)
        for (int32_t x = 0; x < p->Width(); ++x)
            if (p->RGBSurface()->Pixel(x, y) == c) return true;
    return false;
}

// The lowest and highest level above 0 of one channel, as the engine counts them.
std::pair<int, int> LevelRange(const Ref<Picture>& p, int (*level)(Color)) {
    int lo = 256, hi = 0;
    for (int32_t y = 0; y < p->Height(); ++y)
        for (int32_t x = 0; x < p->Width(); ++x) {
            int l = level(p->RGBSurface()->Pixel(x, y));
            if (l > 0) lo = std::min(lo, l), hi = std::max(hi, l);
        }
    return {lo, hi};
}

int ValueLevel(Color c) {
    return std::max({c.Red(), c.Green(), c.Blue()});
}
int RedLevel(Color c) {
    return c.Red();
}

// One person's session with the real engine: the image window, its open-file dialog answered by
// a PNG file, and the dialogs the engine makes.
class Session : public ::testing::Test {
protected:
    void SetUp() override {
        photo = MakePhoto(120, 90);
        path = sandbox.PathOf("photo.png");
        ASSERT_TRUE(New<FolderItem>(path)->SaveAsPicture(photo));
        seams::SetOpenFile([this](const seams::OpenFileRequest&) { return New<FolderItem>(path); });
        window = SharedWindow<win_demo>();
        window->Show();
        testdrive::Click(window->Find<btn_demo>("btn_demo", 1));
        ASSERT_TRUE(window->Find<tvk_canvasCore>("cnv_demo")->hasImage());
    }
    void TearDown() override {
        auto engine = window->pFSM;
        if (dialog() && !engine->isDone()) engine->signal("stop", nullptr);
        EXPECT_TRUE(testdrive::WaitUntil([&] { return engine->isDone(); }, kStepMs));
        window->Close();
        seams::ResetAll();
    }

    Ref<win_histView> dialog() const {
        return std::dynamic_pointer_cast<win_histView>(window->pFSM->toDialog());
    }

    template <class T> Ref<T> child(const Ref<win_histView>& d, const std::string& name, int32_t index = -1) {
        auto c = d->Find<T>(name, index);
        EXPECT_NE(c, nullptr) << name;
        return c;
    }

    // The engine has finished its steps (only their last follow-up, "idle", is in its slot, and it
    // has passed idle), and the dialog takes input again: unlocked, its tab panel enabled by the
    // timer that has seen the engine idle.
    bool Settled(const Ref<win_histView>& d) {
        return window->pFSM->fsm_signal() == "idle" && window->pFSM->isIdle() && !d->hist_lock() &&
               d->Find<TabPanel>("tab_hist")->Enabled();
    }

    // Presses "Analyze" and waits for a dialog other than `old` to show its first statistics.
    Ref<win_histView> Analyze(const Ref<win_histView>& old = nullptr) {
        testdrive::Click(window->Find<btn_demo>("btn_demo", 0));
        Ref<win_histView> d;
        bool shown = testdrive::WaitUntil(
            [&] {
                d = dialog();
                return d && d != old && d->Visible() && d->Find<fld_orig>("fld_orig", 0)->Text() != "##0" &&
                       Settled(d);
            },
            kStepMs);
        EXPECT_TRUE(shown);
        return shown ? d : nullptr;
    }

    // Waits until the engine has replaced the plot and settled.
    bool NewPlotShown(const Ref<win_histView>& d, const Ref<Picture>& before) {
        auto plot = child<tvk_canvasCore>(d, "cnv_hist");
        return testdrive::WaitUntil([&] { return plot->getImage() != before && Settled(d); }, kStepMs);
    }

    Sandbox sandbox;
    Ref<Picture> photo;
    std::string path;
    Ref<win_demo> window;
};

TEST_F(Session, AnalyzeStretchApplyCancelAndAnalyzeAgain) {
    auto first = Analyze();
    ASSERT_NE(first, nullptr);

    // Placed three quarters across and half way down the image window.
    EXPECT_EQ(first->Left(), int32_t(window->Left() + window->Width() * 3 / 4.0));
    EXPECT_EQ(first->Top(), int32_t(window->Top() + window->Height() / 2.0));

    // The value channel first: black bars, its range in the statistics and the original fields.
    auto plot = child<tvk_canvasCore>(first, "cnv_hist");
    ASSERT_NE(plot->getImage(), nullptr);
    EXPECT_EQ(plot->getImage()->Width(), 465);
    EXPECT_EQ(plot->getImage()->Height(), 195);
    EXPECT_TRUE(HasColour(plot->getImage(), Color::RGB(0, 0, 0)));
    EXPECT_FALSE(HasColour(plot->getImage(), Color::RGB(255, 0, 0)));
    EXPECT_TRUE(child<StaticText>(first, "fld_pmax")->Visible());
    auto [vlo, vhi] = LevelRange(photo, ValueLevel);
    EXPECT_EQ(child<fld_minmax>(first, "fld_minmax", 0)->Text(), Format(vlo, "##0"));
    EXPECT_EQ(child<fld_minmax>(first, "fld_minmax", 1)->Text(), Format(vhi, "##0"));
    EXPECT_EQ(child<fld_minmax>(first, "fld_minmax", 2)->Text(), Format(120 * 90, "###\\ ###\\ ##0"));
    EXPECT_EQ(child<fld_orig>(first, "fld_orig", 0)->Text(), Format(vlo, "##0"));
    EXPECT_EQ(child<fld_orig>(first, "fld_orig", 1)->Text(), Format(vhi, "##0"));

    // "Red": red bars and the red channel's range; the original fields stay.
    auto before = plot->getImage();
    // Chosen as the program chooses, which raises Change as a click does: the test driver's
    // ChooseRow does not open this popup on the offscreen platform.
    child<PopupMenu>(first, "pop_hist")->ListIndex(2);
    ASSERT_TRUE(NewPlotShown(first, before));
    EXPECT_TRUE(HasColour(plot->getImage(), Color::RGB(255, 0, 0)));
    auto [rlo, rhi] = LevelRange(photo, RedLevel);
    EXPECT_EQ(child<fld_minmax>(first, "fld_minmax", 0)->Text(), Format(rlo, "##0"));
    EXPECT_EQ(child<fld_minmax>(first, "fld_minmax", 1)->Text(), Format(rhi, "##0"));
    EXPECT_EQ(child<fld_orig>(first, "fld_orig", 0)->Text(), Format(vlo, "##0"));

    // "Stretch" by value onto 50..100, then "Apply".
    auto tab = child<TabPanel>(first, "tab_hist");
    ASSERT_TRUE(testdrive::WaitUntil([&] { return tab->Enabled(); }));
    testdrive::SelectPanel(tab, 2);
    testdrive::TypeText(child<fld_stretch>(first, "fld_stretch", 0), "50");
    testdrive::TypeText(child<fld_stretch>(first, "fld_stretch", 1), "100");
    auto stretch = child<btn_adj>(first, "btn_adj", 0);
    ASSERT_TRUE(stretch->Enabled());
    before = plot->getImage();
    testdrive::Click(stretch);
    ASSERT_TRUE(NewPlotShown(first, before));
    EXPECT_TRUE(window->pFSM->hasModified());

    auto apply = child<btn_hist>(first, "btn_hist", 0);
    ASSERT_TRUE(testdrive::WaitUntil([&] { return apply->Enabled(); }));
    auto canvas = window->Find<tvk_canvasCore>("cnv_demo");
    auto loaded = canvas->getImage();
    testdrive::Click(apply);
    ASSERT_TRUE(testdrive::WaitUntil([&] { return canvas->getImage() != loaded; }, kStepMs));
    auto shown = canvas->getImage();
    ASSERT_EQ(shown->Width(), 120);
    bool redChanged = false;
    for (int32_t y = 0; y < 90; ++y)
        for (int32_t x = 0; x < 120; ++x) {
            Color was = photo->RGBSurface()->Pixel(x, y), now = shown->RGBSurface()->Pixel(x, y);
            ASSERT_EQ(now.Green(), was.Green());
            ASSERT_EQ(now.Blue(), was.Blue());
            ASSERT_LE(now.Red(), 100);
            redChanged = redChanged || now.Red() != was.Red();
        }
    EXPECT_TRUE(redChanged);

    // "Cancel" ends the run and closes the dialog.
    auto cancel = child<btn_hist>(first, "btn_hist", 1);
    ASSERT_TRUE(testdrive::WaitUntil([&] { return Settled(first) && cancel->Enabled(); }));
    testdrive::Click(cancel);
    ASSERT_TRUE(testdrive::WaitUntil([&] { return !first->IsOpen() && window->pFSM->isDone(); }, kStepMs));
    EXPECT_EQ(dialog(), nullptr);

    // A new dialog, on the picture now shown, with original fields of its own.
    auto second = Analyze(first);
    ASSERT_NE(second, nullptr);
    auto [slo, shi] = LevelRange(shown, ValueLevel);
    EXPECT_EQ(child<fld_orig>(second, "fld_orig", 0)->Text(), Format(slo, "##0"));
    EXPECT_EQ(child<fld_orig>(second, "fld_orig", 1)->Text(), Format(shi, "##0"));

    // Closing by the frame acts as "Cancel"; "Analyze" then opens a new dialog again.
    testdrive::CloseByUser(second);
    ASSERT_TRUE(testdrive::WaitUntil([&] { return !second->IsOpen() && window->pFSM->isDone(); }, kStepMs));
    auto third = Analyze(second);
    ASSERT_NE(third, nullptr);
    EXPECT_TRUE(third->IsOpen());
}

TEST_F(Session, AnalyzeWhileTheDialogIsOpenAnalysesTheShownPictureInTheSameDialog) {
    auto first = Analyze();
    ASSERT_NE(first, nullptr);
    auto plot = child<tvk_canvasCore>(first, "cnv_hist");
    auto before = plot->getImage();
    testdrive::Click(window->Find<btn_demo>("btn_demo", 0));
    ASSERT_TRUE(NewPlotShown(first, before));
    EXPECT_EQ(dialog(), first);
    EXPECT_TRUE(first->Visible());
    EXPECT_FALSE(window->pFSM->isDone());
}

TEST_F(Session, ClosingByTheFrameDuringALongStepStillEndsTheRun) {
    path = sandbox.PathOf("big.png");
    ASSERT_TRUE(New<FolderItem>(path)->SaveAsPicture(MakePhoto(1600, 1200, 3)));
    testdrive::Click(window->Find<btn_demo>("btn_demo", 1));
    auto first = Analyze();
    ASSERT_NE(first, nullptr);

    auto tab = child<TabPanel>(first, "tab_hist");
    ASSERT_TRUE(testdrive::WaitUntil([&] { return tab->Enabled(); }));
    testdrive::SelectPanel(tab, 2);
    testdrive::TypeText(child<fld_stretch>(first, "fld_stretch", 0), "10");
    testdrive::TypeText(child<fld_stretch>(first, "fld_stretch", 1), "20");
    testdrive::Click(child<btn_adj>(first, "btn_adj", 0));
    ASSERT_TRUE(testdrive::WaitUntil([&] { return first->hist_lock(); }, kStepMs));
    testdrive::CloseByUser(first);
    EXPECT_FALSE(first->Visible());
    ASSERT_TRUE(testdrive::WaitUntil([&] { return !first->IsOpen() && window->pFSM->isDone(); }, kStepMs));

    auto second = Analyze(first);
    ASSERT_NE(second, nullptr);
}

} // namespace
