// A 100-megapixel picture in toneprobe works end to end: it loads, is analysed, stretched and
// applied, with peak memory a small multiple of the picture.
#include "HostileSupport.h"
#include "TestSupport.h"

#include "btn_adj.h"
#include "btn_demo.h"
#include "btn_hist.h"
#include "fld_minmax.h"
#include "fld_stretch.h"
#include "tvk_canvasCore.h"
#include "tvk_histEqual.h"
#include "win_demo.h"
#include "win_histView.h"

#include "files/FolderItem.h"
#include "graphics/Picture.h"
#include "graphics/RGBSurface.h"
#include "plugins/Png.h"
#include "ui/Seams.h"
#include "ui/TabPanel.h"
#include "ui/TestDriver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

using testsupport::Sandbox;

namespace {

using Clock = std::chrono::steady_clock;
// Upper bound of five minutes for each wait, not an expected time.
constexpr int kStepMs = 300000;

double Since(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

TEST(LargePicture, HundredMegapixelsLoadAnalyseStretchAndApply) {
    constexpr int32_t kSide = 10000;
    // Four bytes a pixel: 10000 x 10000 x 4 bytes is about 381 MiB, the unit for the memory limit
    // at the end.
    const double pictureMiB = double(kSide) * kSide * 4 / 1048576.0;
    Sandbox box;
    std::string path = box.PathOf("large.png");
    {
        // Smooth ramps with a fine pattern, so every level of every channel is in use; blue is never
        // 0, so no pixel has value level 0, which the histogram never counts.
        auto picture = NewPicture(kSide, kSide, 32);
        ASSERT_NE(picture, nullptr);
        for (int32_t y = 0; y < kSide; ++y) {
            uint32_t* row = picture->Scanline(y);
            for (int32_t x = 0; x < kSide; ++x)
                row[x] = Color::RGB(x * 255 / kSide, y * 255 / kSide, ((x ^ y) & 0xFF) | 1).Packed();
        }
        // The picture is released at the end of this block, so the test no longer holds it when
        // the baseline is taken.
        ASSERT_TRUE(SavePicture(New<FolderItem>(path), picture, 0.0, PngOptions{1, 3}));
    }
    // Answers the file dialog that the load button opens, so the click below needs no user.
    seams::SetOpenFile([&](const seams::OpenFileRequest&) { return New<FolderItem>(path); });
    seams::SetBeep([] {});
    auto window = SharedWindow<win_demo>();
    window->Show();
    auto canvas = window->Find<tvk_canvasCore>("cnv_demo");
    auto engine = window->pFSM;

    // Building the picture has already raised the peak. Unless it can be reset, the later
    // difference would hide real use, so the limit is checked only when this succeeds.
    bool resettable = hostile::ResetPeakRss();
    double before = hostile::PeakRssMiB();
    auto start = Clock::now();
    testdrive::Click(window->Find<btn_demo>("btn_demo", 1));
    double loadMs = Since(start);
    // There is no wait before this check: the click has to return with the image already loaded.
    ASSERT_TRUE(canvas->hasImage()) << "a 100-megapixel PNG did not load";
    ASSERT_EQ(canvas->getImage()->Width(), kSide);
    double loadPeak = hostile::PeakRssMiB();

    // The engine being idle is not enough: the dialog must also have dropped its lock and enabled
    // its tabs again before the test may use it.
    auto settled = [&](const Ref<win_histView>& d) {
        return engine->fsm_signal() == "idle" && engine->isIdle() && !d->hist_lock() &&
               d->Find<TabPanel>("tab_hist")->Enabled();
    };
    start = Clock::now();
    testdrive::Click(window->Find<btn_demo>("btn_demo", 0));
    Ref<win_histView> d;
    // The dialog is fetched anew on each poll, as it may not exist yet. The order of the
    // conditions matters, because settled dereferences d.
    ASSERT_TRUE(testdrive::WaitUntil(
        [&] { return (d = std::dynamic_pointer_cast<win_histView>(engine->toDialog())) && d->Visible() && settled(d); },
        kStepMs));
    double analyseMs = Since(start);
    // The count of all 10000 x 10000 pixels, grouped by spaces; it would fall short if some pixels
    // had value level 0.
    EXPECT_EQ(d->Find<fld_minmax>("fld_minmax", 2)->Text(), "100 000 000");
    double analysePeak = hostile::PeakRssMiB();

    testdrive::SelectPanel(d->Find<TabPanel>("tab_hist"), 2);
    testdrive::TypeText(d->Find<fld_stretch>("fld_stretch", 0), "20");
    testdrive::TypeText(d->Find<fld_stretch>("fld_stretch", 1), "200");
    // Holding the old plot keeps its address from being reused, so a different pointer below
    // proves that a new plot was drawn. Waiting for settled alone could succeed before the stretch
    // had begun.
    auto plot = d->Find<tvk_canvasCore>("cnv_hist")->getImage();
    start = Clock::now();
    testdrive::Click(d->Find<btn_adj>("btn_adj", 0));
    ASSERT_TRUE(testdrive::WaitUntil(
        [&] { return d->Find<tvk_canvasCore>("cnv_hist")->getImage() != plot && settled(d); }, kStepMs));
    double stretchMs = Since(start);
    auto apply = d->Find<btn_hist>("btn_hist", 0);
    ASSERT_TRUE(testdrive::WaitUntil([&] { return apply->Enabled(); }, kStepMs));
    // Keeps the original picture alive while the result is applied, so both count towards the
    // peak.
    auto loaded = canvas->getImage();
    testdrive::Click(apply);
    ASSERT_TRUE(testdrive::WaitUntil([&] { return canvas->getImage() != loaded; }, kStepMs));
    EXPECT_EQ(canvas->getImage()->Height(), kSide);
    // The counter is not reset between the steps, so this covers everything from loading to
    // applying.
    double peak = hostile::PeakRssMiB();

    std::printf("[ measure  ] 100 megapixels (%.0f MiB a copy): load %.0f ms, peak %.0f MiB; analysis %.0f ms, peak "
                "%.0f MiB; stretch and re-analysis %.0f ms; peak of the whole session %.0f MiB (%.0f MiB before)\n",
                pictureMiB, loadMs, loadPeak, analyseMs, analysePeak, stretchMs, peak, before);
    if (resettable) {
        // The limit comes to about 2489 MiB: six times 381 plus 200 for everything else.
        EXPECT_LT(peak - before, 6 * pictureMiB + 200) << "more than six copies of the picture at once";
    }

    // A command sent while a step runs is replaced by the step's follow-up: stop once settled.
    ASSERT_TRUE(testdrive::WaitUntil([&] { return settled(d); }, kStepMs));
    engine->signal("stop", nullptr);
    // The engine must finish before the window is closed; the stop is only a request, so its end
    // is waited for.
    EXPECT_TRUE(testdrive::WaitUntil([&] { return engine->isDone(); }, kStepMs));
    window->Close();
    seams::ResetAll();
}

} // namespace
