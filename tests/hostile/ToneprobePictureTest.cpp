// Pictures from strangers in toneprobe: a file that is no picture, a cut-off JPEG or a
// decompression bomb loads as no picture and leaves the shown one in place; the smallest
// pictures (1 x 1, 1 x N, N x 1) go through every adjustment and "Apply".
#include "HostileSupport.h"
#include "TestSupport.h"

#include "btn_adj.h"
#include "btn_demo.h"
#include "btn_hist.h"
#include "fld_equal.h"
#include "fld_minmax.h"
#include "fld_orig.h"
#include "fld_stretch.h"
#include "tvk_canvasCore.h"
#include "tvk_histEqual.h"
#include "win_demo.h"
#include "win_histView.h"

#include "files/FolderItem.h"
#include "graphics/Picture.h"
#include "graphics/RGBSurface.h"
#include "ui/PopupMenu.h"
#include "ui/Seams.h"
#include "ui/TabPanel.h"
#include "ui/TestDriver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <sys/stat.h>

namespace fs = std::filesystem;
using testsupport::MakePhoto;
using testsupport::Sandbox;

namespace {

// Longest wait in milliseconds, handed to the WaitUntil calls in this file: 30 seconds.
constexpr int kStepMs = 30000;

// HOSTILE_DATA_DIR comes from the build. ReadFile answers an empty string for a file it cannot
// open, so a wrong folder gives no error here.
std::string DataFile(const std::string& name) { return Sandbox::ReadFile(std::string(HOSTILE_DATA_DIR) + "/" + name); }

// The JPEG with the size in its frame header replaced: the header alone claims it.
std::string JpegClaiming(uint16_t width, uint16_t height) {
    std::string jpeg = DataFile("photo-20x30.jpg");
    // The search starts at 2 to step over the start marker FF D8. FF C0 opens a baseline frame
    // header: two bytes of marker, two of length and one of precision, so the height sits at +5
    // and the width at +7, each with its high byte first. A claim of 16000 is written as 3E 80.
    // The data file must therefore be a baseline JPEG.
    std::size_t sof = jpeg.find("\xFF\xC0", 2);
    jpeg[sof + 5] = char(height >> 8);
    jpeg[sof + 6] = char(height & 0xFF);
    jpeg[sof + 7] = char(width >> 8);
    jpeg[sof + 8] = char(width & 0xFF);
    return jpeg;
}

// Shares one window and its canvas between the picture tests. The open-file seam hands the window
// whatever path holds, so a test chooses a file by setting path and clicking, which Load does in
// one step.
class PictureWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // The lambda reads path when the dialog is asked for, not now, so this one registration
        // serves each later Load. It captures the fixture, which is why TearDown resets the seams.
        seams::SetOpenFile([this](const seams::OpenFileRequest&) { return New<FolderItem>(path); });
        seams::SetBeep([] {});
        window = SharedWindow<win_demo>();
        window->Show();
        canvas = window->Find<tvk_canvasCore>("cnv_demo");
    }
    void TearDown() override {
        auto engine = window->pFSM;
        // Only a test that pressed "Analyze" has a dialog to stop. The engine must report done
        // before the window closes, so the wait below comes before Close.
        if (engine->toDialog() && !engine->isDone()) engine->signal("stop", nullptr);
        EXPECT_TRUE(testdrive::WaitUntil([&] { return engine->isDone(); }, kStepMs));
        window->Close();
        seams::ResetAll();
    }
    // "Load Image" with the file at path chosen in the open-file dialog.
    void Load(const std::string& file) {
        // Set before the click, since the seam reads it while the click is handled. Callers look
        // at the canvas straight after Load, so they rely on the loading being over when Click
        // returns.
        path = file;
        testdrive::Click(window->Find<btn_demo>("btn_demo", 1));
    }
    // The tests read the "Analyze" button as the sign that the window holds a picture.
    bool AnalyzeEnabled() { return window->Find<btn_demo>("btn_demo", 0)->Enabled(); }

    // Declared first and so destroyed last: the folder outlives the window and canvas that may
    // still refer to files in it.
    Sandbox box;
    std::string path;
    Ref<win_demo> window;
    Ref<tvk_canvasCore> canvas;
};

// The case carries a function instead of bytes because a folder or a pipe has no bytes to write,
// and because the sandbox exists only once the test runs.
struct NoPictureCase {
    std::string label;
    std::function<std::string(const Sandbox&)> make;   // answers the file's path
};

void PrintTo(const NoPictureCase& c, std::ostream* os) { *os << c.label; }

// The name has no extension, so nothing in it hints at a file type. A second call overwrites the
// first file, which lets a test make the same case twice.
std::string Write(const Sandbox& box, const std::string& bytes) { return box.WriteFile("chosen", bytes); }

std::vector<NoPictureCase> NoPictureCases() {
    return {
        {"text", [](const Sandbox& b) { return Write(b, "a letter, not a picture\n"); }},
        {"an empty file", [](const Sandbox& b) { return Write(b, ""); }},
        {"random bytes", [](const Sandbox& b) {
             // The fixed seed gives the same 4096 bytes in every run, so a failure can be
             // repeated.
             std::mt19937 rng(7);
             std::string s(4096, '\0');
             for (char& c : s) c = char(rng());
             return Write(b, s);
         }},
        {"a JPEG cut inside its tables", [](const Sandbox& b) { return Write(b, DataFile("photo-20x30.jpg").substr(0, 100)); }},
        {"a JPEG cut after its start marker", [](const Sandbox& b) { return Write(b, DataFile("photo-20x30.jpg").substr(0, 2)); }},
        {"a PNG claiming 10^6 x 10^6 pixels", [](const Sandbox& b) {
             // The header claims 10^12 pixels while the data holds 4001 bytes. Allocating from the
             // header at four bytes a pixel would ask for about 4 TB.
             return Write(b, hostile::PngWithHeader(1000000, 1000000, hostile::ZlibStored(std::string(4001, '\0'))));
         }},
        {"a JPEG claiming 65500 x 65500 pixels", [](const Sandbox& b) { return Write(b, JpegClaiming(65500, 65500)); }},
        {"a JPEG of 1 KB claiming 16000 x 16000 pixels", [](const Sandbox& b) { return Write(b, JpegClaiming(16000, 16000)); }},
        {"a GIF of 49 bytes whose screen is 116 megapixels", [](const Sandbox& b) {
             return Write(b, Sandbox::ReadFile(std::string(HOSTILE_FUZZ_REGRESSIONS) + "/picture/gif-screen-of-116-megapixels.gif"));
         }},
        {"a folder", [](const Sandbox& b) { return b.MakeFolder("folder.jpg"); }},
        {"a named pipe that no one writes", [](const Sandbox& b) {
             std::string p = b.PathOf("pipe.jpg");
             // Opening a pipe for reading normally blocks until someone writes, so a loader that
             // simply opens it would hang the test. When the case is made a second time mkfifo
             // fails because the pipe exists, and the existing one is used.
             mkfifo(p.c_str(), 0644);
             return p;
         }},
    };
}

// PictureWindow already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class NoPicture : public PictureWindow, public ::testing::WithParamInterface<NoPictureCase> {};

// Each bad file is loaded twice: into an empty window, which must stay empty, and over a good 40 x
// 30 picture, which must survive.
TEST_P(NoPicture, LoadsAsNoPictureAndTheShownOneStays) {
    const NoPictureCase& c = GetParam();
    Load(c.make(box));
    EXPECT_FALSE(canvas->hasImage()) << c.label;
    EXPECT_FALSE(AnalyzeEnabled());

    ASSERT_TRUE(New<FolderItem>(box.PathOf("good.png"))->SaveAsPicture(MakePhoto(40, 30)));
    Load(box.PathOf("good.png"));
    auto shown = canvas->getImage();
    ASSERT_NE(shown, nullptr);
    Load(c.make(box));
    // Compares the picture objects, not their pixels, so even an equal copy put in its place would
    // fail.
    EXPECT_EQ(canvas->getImage(), shown) << c.label;
    EXPECT_TRUE(AnalyzeEnabled());
}

INSTANTIATE_TEST_SUITE_P(Files, NoPicture, ::testing::ValuesIn(NoPictureCases()),
                         [](const ::testing::TestParamInfo<NoPictureCase>& info) {
                             std::string name;
                             // Test names may hold only letters, digits and underscores, so "10^6
                             // x 10^6" becomes "10_6_x_10_6". The cast is needed because isalnum
                             // is undefined for negative char values.
                             for (char ch : info.param.label) name += std::isalnum((unsigned char)ch) ? ch : '_';
                             return name;
                         });

// A JPEG cut inside its picture data shows what could be decoded, at the size its header gives;
// the missing rows are filled in by the decoder.
TEST_F(PictureWindow, JpegCutInsideItsDataShowsWhatCouldBeRead) {
    std::string jpeg = DataFile("photo-20x30.jpg");
    Load(box.WriteFile("cut.jpg", jpeg.substr(0, jpeg.size() - 200)));
    // Either outcome passes; the line records which one the decoder chose, and the branches check
    // that the button agrees with it.
    std::printf("[ outcome  ] a JPEG cut inside its data loads as %s\n", canvas->hasImage() ? "a picture" : "no picture");
    if (canvas->hasImage()) {
        EXPECT_EQ(canvas->getImage()->Width(), 20);
        EXPECT_EQ(canvas->getImage()->Height(), 30);
        EXPECT_TRUE(AnalyzeEnabled());
    } else {
        EXPECT_FALSE(AnalyzeEnabled());
    }
}

// The smallest pictures through every adjustment, as the user does it: "Analyze", the
// "Adjustments" panel, the two fields, "Stretch" or "Normalize", then "Apply".
struct Adjustment {
    std::string label;
    int stretchBy;        // row of pop_stretch, -1 for "Normalize"
    std::string low, high;
};

struct TinyCase {
    int32_t width, height;
    Adjustment adjustment;
};

void PrintTo(const TinyCase& c, std::ostream* os) { *os << c.width << "x" << c.height << " " << c.adjustment.label; }

class TinyPicture : public PictureWindow, public ::testing::WithParamInterface<TinyCase> {
protected:
    // The engine has finished its steps and the dialog takes input again.
    bool Settled(const Ref<win_histView>& d) {
        return window->pFSM->fsm_signal() == "idle" && window->pFSM->isIdle() && !d->hist_lock() &&
               d->Find<TabPanel>("tab_hist")->Enabled();
    }
    // Null when no dialog is open or it is of another type, so callers test the result before
    // using it.
    Ref<win_histView> dialog() { return std::dynamic_pointer_cast<win_histView>(window->pFSM->toDialog()); }
};

TEST_P(TinyPicture, GoesThroughTheAdjustmentAndApply) {
    const TinyCase& c = GetParam();
    // The seed depends on both sides, so 1 x 7 gets 38 and 7 x 1 gets 224, and their noise
    // differs.
    auto picture = MakePhoto(c.width, c.height, c.width * 31 + c.height);
    ASSERT_TRUE(New<FolderItem>(box.PathOf("tiny.png"))->SaveAsPicture(picture));
    Load(box.PathOf("tiny.png"));
    ASSERT_TRUE(AnalyzeEnabled());

    testdrive::Click(window->Find<btn_demo>("btn_demo", 0));
    Ref<win_histView> d;
    // The assignment comes first so that d is known to be non-null before it is used, and d keeps
    // the dialog for the rest of the test.
    ASSERT_TRUE(testdrive::WaitUntil([&] { return (d = dialog()) && d->Visible() && Settled(d); }, kStepMs));
    // This field shows the number of pixels: "7" for a 1 x 7 picture.
    EXPECT_EQ(d->Find<fld_minmax>("fld_minmax", 2)->Text(), std::to_string(c.width * c.height));

    testdrive::SelectPanel(d->Find<TabPanel>("tab_hist"), 2);
    // Kept from before the adjustment. Settled may still be true just after the click, before the
    // engine has started, so the wait below also asks for a different plot image.
    auto plot = d->Find<tvk_canvasCore>("cnv_hist")->getImage();
    const Adjustment& a = c.adjustment;
    if (a.stretchBy >= 0) {
        d->Find<PopupMenu>("pop_stretch")->ListIndex(a.stretchBy);
        testdrive::TypeText(d->Find<fld_stretch>("fld_stretch", 0), a.low);
        testdrive::TypeText(d->Find<fld_stretch>("fld_stretch", 1), a.high);
        testdrive::Click(d->Find<btn_adj>("btn_adj", 0));
    } else {
        testdrive::TypeText(d->Find<fld_equal>("fld_equal", 0), a.low);
        testdrive::TypeText(d->Find<fld_equal>("fld_equal", 1), a.high);
        testdrive::Click(d->Find<btn_adj>("btn_adj", 1));
    }
    ASSERT_TRUE(testdrive::WaitUntil(
        [&] { return d->Find<tvk_canvasCore>("cnv_hist")->getImage() != plot && Settled(d); }, kStepMs))
        << "the adjusted picture was not analysed again";
    ASSERT_TRUE(window->pFSM->hasModified());

    auto apply = d->Find<btn_hist>("btn_hist", 0);
    ASSERT_TRUE(testdrive::WaitUntil([&] { return apply->Enabled(); }, kStepMs));
    // Taken before the click, so that a different picture object on the canvas proves "Apply" has
    // delivered its result.
    auto loaded = canvas->getImage();
    testdrive::Click(apply);
    ASSERT_TRUE(testdrive::WaitUntil([&] { return canvas->getImage() != loaded; }, kStepMs));
    EXPECT_EQ(canvas->getImage()->Width(), c.width);
    EXPECT_EQ(canvas->getImage()->Height(), c.height);
    EXPECT_TRUE(testdrive::WaitUntil([&] { return Settled(d); }, kStepMs));
}

std::vector<TinyCase> TinyCases() {
    // The "one level" rows give equal low and high, a range of zero width where dividing by high -
    // low would divide by zero. Six adjustments on three sizes make 18 cases.
    const std::vector<Adjustment> adjustments = {
        {"stretch by value", 0, "10", "200"},
        {"stretch by value onto one level", 0, "90", "90"},
        {"stretch by percentile", 1, "10", "90"},
        {"stretch by percentile of one level", 1, "50", "50"},
        {"normalize", -1, "0", "255"},
        {"normalize one level", -1, "128", "128"},
    };
    std::vector<TinyCase> cases;
    for (auto [w, h] : std::vector<std::pair<int32_t, int32_t>>{{1, 1}, {1, 7}, {7, 1}})
        for (const auto& a : adjustments) cases.push_back({w, h, a});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Sizes, TinyPicture, ::testing::ValuesIn(TinyCases()),
                         [](const ::testing::TestParamInfo<TinyCase>& info) {
                             // The size goes in front because each label occurs once per size and
                             // test names must differ, as in "1x7_normalize_one_level".
                             std::string name = std::to_string(info.param.width) + "x" + std::to_string(info.param.height) + "_";
                             for (char ch : info.param.adjustment.label) name += std::isalnum((unsigned char)ch) ? ch : '_';
                             return name;
                         });

} // namespace
