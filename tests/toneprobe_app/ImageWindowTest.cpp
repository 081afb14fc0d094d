/*
 * Drives the image window by simulated clicks and checks what its canvas and buttons then show.
 * The open-file dialog is replaced by a function that records each request and hands back the next
 * path from a list, so a case fills that list before it clicks. Cases cover the start state,
 * loading, cancelled or unreadable choices, and the drawing of a small picture. A last test,
 * without the fixture, flattens the shared menu bar into rows and compares them with a table.
 */
#include "TestSupport.h"

#include "btn_demo.h"
#include "mbar_demo.h"
#include "tvk_canvasCore.h"
#include "tvk_histEqual.h"
#include "win_demo.h"

#include "files/FolderItem.h"
#include "graphics/Picture.h"
#include "graphics/RGBSurface.h"
#include "ui/MenuItem.h"
#include "ui/Seams.h"
#include "ui/TestDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testsupport::ComparePictures;
using testsupport::MakePhoto;
using testsupport::Sandbox;

namespace {

// A fresh image window per case, with the open-file dialog answered from a list of files.
class ImageWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // Installed before any click can ask for a file. The function captures this fixture, so
        // TearDown has to remove it before the fixture goes away.
        seams::SetOpenFile([this](const seams::OpenFileRequest& r) -> Ref<FolderItem> {
            requests.push_back(r);
            // Running out of answers acts like a cancelled dialog, but the request has already
            // been recorded and counts in requests.
            if (answers.empty()) return nullptr;
            auto next = answers.front();
            answers.erase(answers.begin());
            return next.empty() ? nullptr : New<FolderItem>(next);
        });
        window = SharedWindow<win_demo>();
        window->Show();
        canvas = window->Find<tvk_canvasCore>("cnv_demo");
        analyze = window->Find<btn_demo>("btn_demo", 0);
        load = window->Find<btn_demo>("btn_demo", 1);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so cases can use these
        // three pointers unchecked.
        ASSERT_NE(canvas, nullptr);
        ASSERT_NE(analyze, nullptr);
        ASSERT_NE(load, nullptr);
    }
    void TearDown() override {
        window->Close();
        seams::ResetAll();
    }

    // Gives back the full path, ready to be used as an answer. The check is EXPECT because a fatal
    // ASSERT cannot be used in a function that returns a value.
    std::string SavePng(const std::string& name, const Ref<Picture>& picture) {
        std::string path = sandbox.PathOf(name);
        EXPECT_TRUE(New<FolderItem>(path)->SaveAsPicture(picture));
        return path;
    }

    Sandbox sandbox;
    std::vector<seams::OpenFileRequest> requests;
    std::vector<std::string> answers; // "" answers as a cancelled dialog
    Ref<win_demo> window;
    Ref<tvk_canvasCore> canvas;
    Ref<btn_demo> analyze, load;
};

TEST_F(ImageWindow, StartsWithAnEmptyCanvasAndOnlyLoadImageEnabled) {
    EXPECT_EQ(window->Title(), "Toneprobe");
    EXPECT_EQ(window->Width(), 560);
    EXPECT_EQ(window->Height(), 450);
    EXPECT_EQ(window->MenuBar(), mbar_demo::shared());
    ASSERT_NE(window->pFSM, nullptr);
    EXPECT_TRUE(window->pFSM->isReady());

    // The caption is compared only for push buttons, so the canvas row leaves it empty.
    struct Row {
        Ref<Control> control;
        int32_t left, top, width, height;
        std::string caption;
        bool enabled;
    };
    for (const Row& r :
         {Row{canvas, 20, 20, 512, 384, "", true}, Row{analyze, 465, 415, 69, 20, "Analyze", false},
          Row{load, 365, 415, 90, 20, "Load Image", true}}) {
        SCOPED_TRACE(r.control->Name());
        EXPECT_EQ(r.control->Left(), r.left);
        EXPECT_EQ(r.control->Top(), r.top);
        EXPECT_EQ(r.control->Width(), r.width);
        EXPECT_EQ(r.control->Height(), r.height);
        EXPECT_TRUE(r.control->Visible());
        EXPECT_EQ(r.control->Enabled(), r.enabled);
        if (auto b = std::dynamic_pointer_cast<PushButton>(r.control)) EXPECT_EQ(b->Caption(), r.caption);
    }
    EXPECT_FALSE(canvas->hasImage());
    EXPECT_EQ(analyze->Index(), 0);
    EXPECT_EQ(load->Index(), 1);
}

TEST_F(ImageWindow, LoadImageAsksForAnyFileAndShowsThePicture) {
    auto photo = MakePhoto(600, 300);
    answers = {SavePng("photo.png", photo)};
    testdrive::Click(load);
    // Fatal, since requests[0] is read next.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].prompt, "Choose a test image for analysis");
    EXPECT_EQ(requests[0].actionCaption, "Choose");
    EXPECT_EQ(requests[0].title, "Load Test Image");
    // No type name and no extensions: the dialog is asked for without any file filter.
    EXPECT_EQ(requests[0].fileTypeName, "");
    EXPECT_TRUE(requests[0].extensions.empty());
    ASSERT_TRUE(canvas->hasImage());
    // ComparePictures reports by text, and the empty string is the result for a match.
    EXPECT_EQ(ComparePictures(canvas->getImage(), photo), "");
    EXPECT_TRUE(analyze->Enabled());
}

TEST_F(ImageWindow, CancellingOrAFileThatIsNoPictureKeepsWhatIsShown) {
    answers = {""};
    testdrive::Click(load);
    EXPECT_FALSE(canvas->hasImage());
    EXPECT_FALSE(analyze->Enabled());

    // A real file this time, but one that cannot be read as a picture; it must leave the window as
    // a cancel does.
    answers = {sandbox.WriteFile("notes.txt", "not a picture")};
    testdrive::Click(load);
    EXPECT_FALSE(canvas->hasImage());
    EXPECT_FALSE(analyze->Enabled());

    auto photo = MakePhoto(40, 30);
    // One answer per click: a good picture, a file that merely begins like a PNG, then a cancel.
    // The first pass loads the photo and the other two must leave it and the enabled button alone,
    // so the same checks fit all three.
    answers = {SavePng("small.png", photo), sandbox.WriteFile("broken.png", "\x89PNG broken"), ""};
    for (int i = 0; i < 3; ++i) {
        testdrive::Click(load);
        ASSERT_TRUE(canvas->hasImage());
        EXPECT_EQ(ComparePictures(canvas->getImage(), photo), "");
        EXPECT_TRUE(analyze->Enabled());
    }
    // One cancel, one text file and three clicks in the loop make five; each click must have
    // asked, whatever the answer was.
    EXPECT_EQ(requests.size(), 5u);
}

TEST_F(ImageWindow, ASmallPictureStandsCentredOnTheBackdrop) {
    answers = {SavePng("small.png", MakePhoto(100, 50))};
    testdrive::Click(load);
    // Gives the canvas time to repaint before its pixels are grabbed.
    testdrive::ProcessEvents(50);
    auto shown = testdrive::Grab(canvas);
    ASSERT_NE(shown, nullptr);
    // The frame, the backdrop's light grey outside the picture, the picture in the middle.
    EXPECT_EQ(shown->RGBSurface()->Pixel(0, 0), Color::RGB(127, 127, 127));
    EXPECT_EQ(shown->RGBSurface()->Pixel(5, 5), Color::RGB(230, 230, 230));
    // The canvas is 512 by 384 and the picture 100 by 50, so its corner lies at (206, 167). Canvas
    // point (256, 192) is then picture point (50, 25).
    EXPECT_EQ(shown->RGBSurface()->Pixel(256, 192), canvas->getImage()->RGBSurface()->Pixel(50, 25));
}

// One menu entry, flattened. An empty parent marks a title on the bar itself.
struct ItemRow {
    std::string parent, name, text, shortcut;
    bool quit, autoEnable;
};

TEST(MenuBar, HoldsFileQuitAndTheEditItemsInOrder) {
    const std::vector<ItemRow> expected = {
        {"", "FileMenu", "&File", "", false, false},
        {"FileMenu", "FileQuit", "Quit", "Cmd+Q", true, true},
        {"", "EditMenu", "&Edit", "", false, false},
        {"EditMenu", "EditUndo", "&Undo", "Cmd+Z", false, true},
        {"EditMenu", "", "-", "", false, true},
        {"EditMenu", "EditCut", "Cu&t", "Cmd+X", false, true},
        {"EditMenu", "EditCopy", "&Copy", "Cmd+C", false, true},
        {"EditMenu", "EditPaste", "&Paste", "Cmd+V", false, true},
        {"EditMenu", "EditClear", "Clear", "", false, true},
    };
    auto bar = mbar_demo::shared();
    // A second call must give the same bar, not a new one.
    EXPECT_EQ(mbar_demo::shared(), bar);
    std::vector<ItemRow> rows;
    // Each title is followed directly by its own items, which is the order of the expected table.
    // Only these two levels are visited.
    for (int32_t i = 0; i < bar->Count(); ++i) {
        auto title = bar->Item(i);
        rows.push_back({"", title->Name(), title->Text(), title->KeyboardShortcut(),
                        std::dynamic_pointer_cast<QuitMenuItem>(title) != nullptr, title->AutoEnable()});
        for (int32_t j = 0; j < title->Count(); ++j) {
            auto item = title->Item(j);
            rows.push_back({title->Name(), item->Name(), item->Text(), item->KeyboardShortcut(),
                            std::dynamic_pointer_cast<QuitMenuItem>(item) != nullptr, item->AutoEnable()});
        }
    }
    // Fatal, because the loop indexes both lists by the same number.
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(rows[i].parent, expected[i].parent);
        EXPECT_EQ(rows[i].name, expected[i].name);
        EXPECT_EQ(rows[i].text, expected[i].text);
        EXPECT_EQ(rows[i].shortcut, expected[i].shortcut);
        EXPECT_EQ(rows[i].quit, expected[i].quit);
        EXPECT_EQ(rows[i].autoEnable, expected[i].autoEnable);
    }

    // The window's accessors must return the very items of the shared bar, not copies with equal
    // names.
    auto window = SharedWindow<win_demo>();
    EXPECT_EQ(window->FileQuit(), bar->Child("FileQuit"));
    EXPECT_EQ(window->EditClear(), bar->Child("EditClear"));
    EXPECT_EQ(window->EditMenu(), bar->Child("EditMenu"));
    window->Close();
}

} // namespace
