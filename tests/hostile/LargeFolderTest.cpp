// A folder of 10 000 PNG files dropped on the packer window: the listing finishes with every
// file, the window keeps serving its timers while it lists, and memory stays bounded; the packed
// sheet of them all is written and read back.
#include "HostileSupport.h"
#include "TestSupport.h"

#include "Window1.h"
#include "pictureUnpackerClass.h"

#include "files/FolderItem.h"
#include "graphics/Picture.h"
#include "plugins/Png.h"
#include "ui/Listbox.h"
#include "ui/Seams.h"
#include "ui/Timer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

using testsupport::MakeIcon;
using testsupport::Sandbox;

namespace {

using Clock = std::chrono::steady_clock;

// A window with a 10 ms timer that notes the longest gap between its ticks.
class Ticker : public Window {
public:
    int ticks = 0;
    double longestGapMs = 0;

protected:
    void CreateControls() override {
        auto timer = New<Timer>();
        Add(timer, "tick");
        timer->Period(10);
        timer->Action.Bind([this] {
            auto now = Clock::now();
            if (ticks++ > 0) longestGapMs = std::max(longestGapMs, std::chrono::duration<double, std::milli>(now - last).count());
            last = now;
        });
        timer->Mode(Timer::ModeMultiple);
    }

private:
    Clock::time_point last;
};

TEST(LargeFolder, TenThousandPicturesAreListedPackedAndReadBack) {
    constexpr int kFiles = 10000;
    Sandbox box;
    std::string folder = box.MakeFolder("icons");
    std::vector<std::string> failures;
    seams::SetMsgBox([&](const std::string& text) { failures.push_back(text); });
    for (int i = 0; i < kFiles; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/icon%05d.png", i);
        ASSERT_TRUE(SavePicture(New<FolderItem>(folder + name), MakeIcon(32, 32, i), 0.0));
    }
    auto window = SharedWindow<Window1>();
    window->Show();
    auto ticker = New<Ticker>();
    ticker->Construct();

    bool resettable = hostile::ResetPeakRss();
    double before = hostile::PeakRssMiB();
    auto start = Clock::now();
    window->loadFolder(New<FolderItem>(folder));
    double listingMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    double listingPeak = hostile::PeakRssMiB();
    int ticksWhileListing = ticker->ticks;
    double gapWhileListing = ticker->longestGapMs;

    ASSERT_EQ(window->inputLB->ListCount(), kFiles);
    EXPECT_EQ(window->inputLB->Cell(kFiles - 1, 0), "icon09999.png");
    EXPECT_EQ(window->inputLB->Cell(kFiles - 1, 1), "32 x 32");
    // The listing yields once per file, so the timer ran while it listed.
    EXPECT_GT(ticksWhileListing, 0);
    if (resettable) {
        EXPECT_LT(listingPeak - before, 1024) << "listing 10 000 icons took more than a GiB";
    }

    start = Clock::now();
    window->convertImages();
    double convertMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    ASSERT_TRUE(failures.empty()) << failures.front();
    start = Clock::now();
    pictureUnpackerClass reader(New<FolderItem>(box.PathOf("icons.xml.txt")));
    double readMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    EXPECT_EQ(reader.lastError, 0);
    ASSERT_EQ(reader.pictureCount(), kFiles);
    EXPECT_EQ(testsupport::ComparePictures(reader.returnPicture("icon04321.png"), MakeIcon(32, 32, 4321)), "");

    std::printf("[ measure  ] 10 000 files: listing %.0f ms, peak %.0f MiB (%.0f MiB before), timer ticks while listing "
                "%d, longest gap %.0f ms; convert %.0f ms; read back %.0f ms; overall peak %.0f MiB\n",
                listingMs, listingPeak, before, ticksWhileListing, gapWhileListing, convertMs, readMs,
                hostile::PeakRssMiB());
    ticker->Close();
    window->Close();
    seams::ResetAll();
}

} // namespace
