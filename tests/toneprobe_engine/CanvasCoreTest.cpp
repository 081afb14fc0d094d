/*
 * Opens a canvas control in a real window, grabs the pixels it draws and compares them with
 * positions worked out by hand. It also sends the codes "show", "setd", "updt" and "lock" and
 * checks the stored picture, the number of paints and the raised event. The fixture opens a fresh
 * window for each of its tests, and Shown() runs pending events before it grabs, so a test signals
 * first and looks afterwards. The last test does without the fixture, because its event must be
 * bound before the canvas opens.
 */
#include "tvk_canvasCore.h"

#include "TestSupport.h"

#include "graphics/Graphics.h"
#include "graphics/Picture.h"
#include "graphics/RGBSurface.h"
#include "ui/TestDriver.h"
#include "ui/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

// The canvas with its paints counted.
class CountingCanvas : public tvk_canvasCore {
public:
    CountingCanvas() {
        // The handler passes on to canvas_Paint after counting, so the pixel tests still see the
        // canvas's own drawing.
        Paint.Bind([this](Graphics& g) {
            ++paints;
            canvas_Paint(g);
        });
    }
    std::atomic<int> paints{0};
};

class CanvasWindow : public Window {
public:
    Ref<CountingCanvas> canvas;

protected:
    void Layout() override {
        Title("Canvas");
        Width(560);
        Height(450);
    }
    void CreateControls() override {
        canvas = New<CountingCanvas>();
        // The pixel positions in the fixture's tests rest on this size: the last column is 511 and
        // the last row 383.
        canvas->SetBounds(20, 20, 512, 384);
        Add(canvas, "cnv_demo");
    }
};

// Each pixel tells its own place: red and green the low bytes of x and y, blue their high bits.
Color Place(int32_t x, int32_t y) {
    // Unique while both coordinates stay below 4096. For x = 300, y = 100 the red is 300 - 256 =
    // 44, the green 100 and the blue 1 << 4 = 16.
    return Color::RGB(x & 0xFF, y & 0xFF, ((x >> 8) << 4) | (y >> 8));
}

const Color kFrame = Color::RGB(127, 127, 127);
const Color kInside = Color::RGB(230, 230, 230);

class CanvasCoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = NewWindow<CanvasWindow>();
        window->Show();
        canvas = window->canvas;
    }
    void TearDown() override { window->Close(); }
    Ref<Picture> Shown() {
        testdrive::ProcessEvents(20);
        return testdrive::Grab(std::static_pointer_cast<Control>(canvas));
    }

    Ref<CanvasWindow> window;
    Ref<CountingCanvas> canvas;
};

TEST_F(CanvasCoreTest, BeforeAnyPictureOnlyTheFramedBackdropShows) {
    EXPECT_FALSE(canvas->hasImage());
    EXPECT_EQ(canvas->getImage(), nullptr);
    auto shot = Shown();
    ASSERT_EQ(shot->Width(), 512);
    ASSERT_EQ(shot->Height(), 384);
    auto s = shot->RGBSurface();
    for (auto [x, y] : {std::pair{0, 0}, {511, 0}, {511, 383}, {0, 383}, {256, 0}, {0, 200}})
        EXPECT_EQ(s->Pixel(x, y), kFrame) << x << "," << y;
    // (1, 1) and (510, 382) touch the corners diagonally from inside, which pins the frame to a
    // width of one pixel.
    for (auto [x, y] : {std::pair{1, 1}, {510, 382}, {256, 192}}) EXPECT_EQ(s->Pixel(x, y), kInside) << x << "," << y;
}

// Along each axis the offset or the crop is zero. A smaller picture stands at half the spare room,
// a larger one loses half its excess, both in whole numbers: 101 x 600 gives dx = (512 - 101) / 2
// = 205 and sy = (600 - 384) / 2 = 108.
struct PaintCase {
    int32_t pw, ph;
    int32_t dx, dy;   // where the picture stands
    int32_t sx, sy;   // its first pixel shown
};

class PaintRuleTest : public CanvasCoreTest, public ::testing::WithParamInterface<PaintCase> {};

TEST_P(PaintRuleTest, CentresASmallerPictureAndCropsALargerOneAboutItsCentre) {
    const PaintCase c = GetParam();
    auto picture = testsupport::MakePicture(c.pw, c.ph, Place);
    canvas->signal("show", picture);
    EXPECT_TRUE(canvas->hasImage());
    EXPECT_EQ(canvas->getImage(), picture);
    auto shot = Shown();
    auto s = shot->RGBSurface();
    // What shows is limited by the room right of and below the offset and by what the crop leaves.
    // For 700 x 100 that is min(512, 606) = 512 by min(242, 100) = 100.
    int32_t shownW = std::min(512 - c.dx, c.pw - c.sx), shownH = std::min(384 - c.dy, c.ph - c.sy);
    for (int32_t y = 0; y < 384; ++y) {
        for (int32_t x = 0; x < 512; ++x) {
            bool inPicture = x >= c.dx && x < c.dx + shownW && y >= c.dy && y < c.dy + shownH;
            if (inPicture) {
                // A fatal assertion, so a wrong offset stops at the first bad pixel and does not
                // report up to 196608 of them.
                ASSERT_EQ(s->Pixel(x, y), Place(x - c.dx + c.sx, y - c.dy + c.sy)) << x << "," << y;
            } else {
                // The picture is drawn over the frame: at 101 x 600 it covers columns 205 to 305
                // of the top and bottom edges.
                bool edge = x == 0 || y == 0 || x == 511 || y == 383;
                ASSERT_EQ(s->Pixel(x, y), edge ? kFrame : kInside) << x << "," << y;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, PaintRuleTest,
                         ::testing::Values(PaintCase{101, 600, 205, 0, 0, 108},   // narrow and tall
                                           PaintCase{512, 384, 0, 0, 0, 0},       // the control's size
                                           PaintCase{700, 100, 0, 142, 94, 0},    // wide and low
                                           PaintCase{30, 20, 241, 182, 0, 0},     // small
                                           PaintCase{513, 385, 0, 0, 0, 0}));     // one more: 1 / 2 is 0

TEST_F(CanvasCoreTest, ShowWithNilKeepsThePictureAndRepaints) {
    auto picture = testsupport::MakePicture(40, 40, Place);
    canvas->signal("show", picture);
    // Lets the first paint happen before the count is read; a late one would otherwise pass for
    // the repaint awaited below.
    Shown();
    int before = canvas->paints;
    canvas->signal("show", nullptr);
    ASSERT_TRUE(testsupport::WaitFor([&] { return canvas->paints > before; }));
    EXPECT_EQ(canvas->getImage(), picture);
}

TEST_F(CanvasCoreTest, SetdChangesThePictureWithoutARepaint) {
    canvas->signal("show", testsupport::MakePicture(40, 40, Place));
    Shown();
    // Drains paints still pending from "show", so that a higher count later could come only from
    // after this point.
    testdrive::ProcessEvents(50);
    int before = canvas->paints;
    auto next = testsupport::MakePicture(10, 10, [](int32_t, int32_t) { return Color::RGB(1, 2, 3); });
    canvas->signal("setd", next);
    testdrive::ProcessEvents(100);
    EXPECT_EQ(canvas->paints, before);
    EXPECT_EQ(canvas->getImage(), next);
    canvas->signal("setd", nullptr);
    EXPECT_EQ(canvas->getImage(), next);
    canvas->signal("updt", nullptr);
    // The 10 x 10 picture stands at (251, 187), so the point (256, 192) lies within it.
    EXPECT_EQ(Shown()->RGBSurface()->Pixel(256, 192), Color::RGB(1, 2, 3));
}

TEST_F(CanvasCoreTest, LockRaisesImageLockWithTheNegation) {
    std::vector<bool> raised;
    canvas->imageLock.Bind([&](bool on) { raised.push_back(on); });
    // Nil raises nothing, so three signals leave two entries.
    canvas->signal("lock", nullptr);
    canvas->signal("lock", true);
    canvas->signal("lock", false);
    EXPECT_EQ(raised, (std::vector<bool>{false, true}));
}

TEST_F(CanvasCoreTest, ShowFromAWorkerThreadReachesTheScreen) {
    auto picture = testsupport::MakePicture(512, 384, [](int32_t, int32_t) { return Color::RGB(9, 99, 199); });
    std::atomic<bool> done{false};
    std::thread worker([&] {
        canvas->signal("show", picture);
        done = true;
    });
    ASSERT_TRUE(testsupport::WaitFor([&] { return done.load(); }));
    worker.join();
    EXPECT_EQ(Shown()->RGBSurface()->Pixel(100, 100), Color::RGB(9, 99, 199));
}

class OpeningWindow : public Window {
public:
    Ref<tvk_canvasCore> canvas = New<tvk_canvasCore>();
    int opened = 0;

protected:
    void CreateControls() override {
        // Bound before Add, so the event is not missed if the canvas raises it while it is being
        // added.
        canvas->imageOpen.Bind([this] { ++opened; });
        canvas->SetBounds(0, 0, 50, 40);
        Add(canvas, "cnv_hist");
    }
};

TEST(CanvasInitTest, BuildsTheFramedBackdropAndRaisesImageOpenWhenItOpens) {
    auto w = NewWindow<OpeningWindow>();
    // Creating the window is enough to open the canvas; Show() has not been called here.
    EXPECT_EQ(w->opened, 1);
    auto backdrop = w->canvas->Backdrop();
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->Width(), 50);
    EXPECT_EQ(backdrop->Height(), 40);
    EXPECT_EQ(backdrop->RGBSurface()->Pixel(0, 0), kFrame);
    EXPECT_EQ(backdrop->RGBSurface()->Pixel(49, 39), kFrame);
    EXPECT_EQ(backdrop->RGBSurface()->Pixel(25, 20), kInside);
    w->Close();
}

} // namespace
