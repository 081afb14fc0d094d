/*
 * Drives Window1 with drops and clicks and checks its rows, thumbnails, buttons and the file that
 * it writes. A test puts PNG files into a sandbox folder, Drop sends the folder to inputLB and
 * runs the event loop, and ListedRows reads back what the listing made of it. WritePng keeps the
 * pictures in written_, so that row tags and pictures read from the packed file can be compared
 * with the originals. The listing rules stand in a table of FolderCase entries, each of which
 * fills the dropped folder with its own function.
 */
#include "SheetFiles.h"
#include "TestSupport.h"
#include "MenuBar1.h"
#include "Window1.h"
#include "Window2.h"
#include "pictureUnpackerClass.h"

#include "files/FolderItem.h"
#include "graphics/Picture.h"
#include "graphics/RGBSurface.h"
#include "plugins/Png.h"
#include "ui/GroupBox.h"
#include "ui/Listbox.h"
#include "ui/MenuItem.h"
#include "ui/PushButton.h"
#include "ui/Seams.h"
#include "ui/TestDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <ostream>

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

// Each row's name and dimensions text.
using Rows = std::vector<std::pair<std::string, std::string>>;

// The packer window on screen, taking real drops; beeps are counted.
class PackerWindowTest : public ::testing::Test {
public:
    // Public, like WritePng, because the fill functions of FolderCase are lambdas outside the
    // fixture.
    const Sandbox& box() const { return box_; }

    // A PNG file of an icon; remembered so that the listed picture can be compared with it.
    void WritePng(const std::string& path, int32_t w, int32_t h, int seed = 1) {
        fs::create_directories(fs::path(path).parent_path());
        auto pic = MakeIcon(w, h, seed);
        ASSERT_TRUE(SavePicture(New<FolderItem>(path), pic));
        // The key is the bare file name, so a second file of the same name replaces the first
        // entry even when it lies in another folder.
        written_[fs::path(path).filename().string()] = pic;
    }

protected:
    void SetUp() override {
        // The handlers capture this fixture, so TearDown resets them after the window is closed
        // and its remaining events have run.
        seams::SetBeep([this] { ++beeps_; });
        seams::SetMsgBox([this](const std::string& text) { messages_.push_back(text); });
        window_ = SharedWindow<Window1>();
        testdrive::ProcessEvents(0);
    }
    void TearDown() override {
        // The window comes from SharedWindow and not from NewWindow. SettingsAndControls expects
        // an empty list and no folder, so a window filled by one test must not live on into the
        // next.
        window_->Close();
        testdrive::ProcessEvents(0);
        seams::ResetAll();
    }

    // The paths go in as file URIs in the given order, which matters because the window looks at
    // the first one only. Events are processed before returning, so callers can check the rows at
    // once.
    void Drop(const std::vector<std::string>& paths) {
        std::vector<std::string> uris;
        for (const auto& p : paths) uris.push_back(testdrive::FileUri(p));
        testdrive::DropUris(window_->inputLB, uris);
        testdrive::ProcessEvents(0);
    }

    Rows ListedRows() const {
        Rows rows;
        for (int32_t r = 0; r < window_->inputLB->ListCount(); ++r)
            rows.emplace_back(window_->inputLB->Cell(r, 0), window_->inputLB->Cell(r, 1));
        return rows;
    }

    Sandbox box_;
    Ref<Window1> window_;
    int beeps_ = 0;
    std::vector<std::string> messages_;
    std::map<std::string, Ref<Picture>> written_;
};

// One folder content and the rows expected from it. fill receives the fixture and the full path of
// the folder; rows are in the order of the list.
struct FolderCase {
    const char* label;
    std::function<void(PackerWindowTest&, const std::string& folder)> fill;
    Rows rows;
};

void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.label; }

class FolderListingTest : public PackerWindowTest, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(FolderListingTest, ListsTheVisiblePngFilesOfTheDroppedFolder) {
    std::string folder = box_.MakeFolder("drop");
    GetParam().fill(*this, folder);
    Drop({folder});
    // No case may beep, not even the empty folder: a folder without pictures is a valid drop that
    // gives an empty list.
    EXPECT_EQ(beeps_, 0);
    EXPECT_EQ(ListedRows(), GetParam().rows);
    // The folder is remembered even when nothing in it could be listed, while the button below is
    // enabled only when there are rows.
    ASSERT_TRUE(window_->parentFolder);
    EXPECT_EQ(window_->parentFolder->NativePath(), folder);
    EXPECT_EQ(window_->PushButton1->Enabled(), !GetParam().rows.empty());
    for (int32_t r = 0; r < window_->inputLB->ListCount(); ++r) {
        auto file = window_->inputLB->CellTag(r, 0).As<FolderItem>();
        ASSERT_TRUE(file);
        EXPECT_EQ(file->NativePath(), folder + "/" + window_->inputLB->Cell(r, 0));
        auto pic = window_->inputLB->CellTag(r, 1).As<Picture>();
        // Looking up a name that WritePng never stored adds an empty entry to the map, so a row
        // for an unexpected file has no picture to match.
        EXPECT_EQ(ComparePictures(pic, written_[file->Name()]), "") << file->Name();
        auto thumb = window_->inputLB->RowPicture(r);
        ASSERT_TRUE(thumb);
        // The thumbnail is square whatever the shape of the picture; the table includes one of 48
        // x 32.
        EXPECT_EQ(thumb->Width(), 16);
        EXPECT_EQ(thumb->Height(), 16);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, FolderListingTest,
    ::testing::Values(
        FolderCase{"EmptyFolder", [](PackerWindowTest&, const std::string&) {}, {}},
        FolderCase{"SubFoldersOnly",
                   [](PackerWindowTest& t, const std::string& f) {
                       // One folder has a name that ends in .png and holds a real picture. It must
                       // not be listed as a file, and neither folder may be searched for files
                       // inside it.
                       t.WritePng(f + "/sub.png/inner.png", 4, 4);
                       t.WritePng(f + "/icons/a.png", 4, 4);
                   },
                   {}},
        FolderCase{"HiddenPng", [](PackerWindowTest& t, const std::string& f) { t.WritePng(f + "/.hidden.png", 4, 4); }, {}},
        FolderCase{"UpperCaseEnding",
                   [](PackerWindowTest& t, const std::string& f) { t.WritePng(f + "/ICON.PNG", 10, 12); },
                   {{"ICON.PNG", "10 x 12"}}},
        FolderCase{"PngByContent",
                   [](PackerWindowTest& t, const std::string& f) {
                       // The content decides and not the ending: a PNG without an ending and one
                       // named .gif are both listed, while plain text is passed over.
                       t.WritePng(f + "/picture", 7, 5);
                       t.WritePng(f + "/renamed.gif", 3, 2);
                       t.box().WriteFile("drop/notes.txt", "plain text");
                   },
                   {{"picture", "7 x 5"}, {"renamed.gif", "3 x 2"}}},
        FolderCase{"UnreadablePng",
                   [](PackerWindowTest& t, const std::string& f) {
                       t.box().WriteFile("drop/bad.png", "this is no picture");
                       // The length 16 is given because the text contains zero bytes, which would
                       // end it early. The file has the PNG signature and the start of the first
                       // chunk but no data, so a check of the signature alone would wrongly accept
                       // it.
                       t.box().WriteFile("drop/cut.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
                       t.WritePng(f + "/good.png", 4, 6);
                   },
                   {{"good.png", "4 x 6"}}},
        FolderCase{"Picture48x32",
                   [](PackerWindowTest& t, const std::string& f) { t.WritePng(f + "/wide.png", 48, 32); },
                   {{"wide.png", "48 x 32"}}},
        FolderCase{"FolderOrder",
                   [](PackerWindowTest& t, const std::string& f) {
                       // The files are written in the order c, A, b and must be listed as A, b, c.
                       // Each has its own size, so the dimensions column shows a mix-up too.
                       t.WritePng(f + "/c.png", 3, 3, 1);
                       t.WritePng(f + "/A.png", 1, 1, 2);
                       t.WritePng(f + "/b.png", 2, 2, 3);
                   },
                   {{"A.png", "1 x 1"}, {"b.png", "2 x 2"}, {"c.png", "3 x 3"}}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(PackerWindowTest, ThumbnailIsThePictureSqueezedToSixteenSquare) {
    std::string folder = box_.MakeFolder("drop");
    // Left half red, right half blue, fully opaque: the squeeze keeps the halves.
    auto pic = MakePicture(48, 32, [](int32_t x, int32_t) { return x < 24 ? Color(0xFF0000) : Color(0x0000FF); });
    ASSERT_TRUE(SavePicture(New<FolderItem>(folder + "/wide.png"), pic));
    Drop({folder});
    ASSERT_EQ(window_->inputLB->ListCount(), 1);
    auto thumb = window_->inputLB->RowPicture(0);
    ASSERT_TRUE(thumb);
    // Sixteen columns for 48 make each thumbnail column cover three of the picture, so the colour
    // border at 24 falls at 8. Columns 2 and 13 are well away from it, where smoothing cannot mix
    // the halves. Row 15 would be empty if the proportions were kept, since 32 rows would then
    // shrink to about 11.
    EXPECT_EQ(thumb->RGBSurface()->Pixel(2, 8), Color(0xFF0000));
    EXPECT_EQ(thumb->RGBSurface()->Pixel(13, 8), Color(0x0000FF));
    EXPECT_EQ(thumb->RGBSurface()->Pixel(2, 15), Color(0xFF0000)) << "the whole height is used";
}

TEST_F(PackerWindowTest, LaterDropsReplaceRowsAndFolder) {
    std::string first = box_.MakeFolder("first"), second = box_.MakeFolder("second"), empty = box_.MakeFolder("empty");
    WritePng(first + "/a.png", 4, 4);
    WritePng(first + "/b.png", 5, 5);
    WritePng(second + "/c.png", 6, 6);
    Drop({first});
    EXPECT_EQ(ListedRows(), (Rows{{"a.png", "4 x 4"}, {"b.png", "5 x 5"}}));
    Drop({second});
    EXPECT_EQ(ListedRows(), (Rows{{"c.png", "6 x 6"}}));
    EXPECT_EQ(window_->parentFolder->NativePath(), second);

    // The same folder again reads every file again.
    fs::remove(second + "/c.png");
    // The new file keeps the old name but has another size, so a row taken from the earlier
    // listing would still say 6 x 6.
    WritePng(second + "/c.png", 9, 3);
    Drop({second});
    EXPECT_EQ(ListedRows(), (Rows{{"c.png", "9 x 3"}}));
    EXPECT_TRUE(window_->PushButton1->Enabled());

    Drop({empty});
    EXPECT_EQ(ListedRows(), Rows{});
    EXPECT_FALSE(window_->PushButton1->Enabled());
    EXPECT_EQ(beeps_, 0);
}

TEST_F(PackerWindowTest, OnlyTheFirstItemOfADropCounts) {
    std::string folder = box_.MakeFolder("icons"), other = box_.MakeFolder("other");
    WritePng(folder + "/a.png", 4, 4);
    WritePng(other + "/z.png", 2, 2);
    std::string file = box_.WriteFile("loose.png", "");
    // Gives the window a known state first, so that the rejected drop below has something to leave
    // unchanged.
    Drop({other});
    ASSERT_EQ(ListedRows(), (Rows{{"z.png", "2 x 2"}}));

    // The first item is a file, so the whole drop is refused with a beep, although a usable folder
    // follows it.
    Drop({file, folder});
    EXPECT_EQ(beeps_, 1);
    EXPECT_EQ(ListedRows(), (Rows{{"z.png", "2 x 2"}})) << "a beep changes nothing";
    EXPECT_EQ(window_->parentFolder->NativePath(), other);
    EXPECT_TRUE(window_->PushButton1->Enabled());

    // A path that does not exist counts as no folder and beeps as well.
    Drop({box_.PathOf("vanished")});
    EXPECT_EQ(beeps_, 2);

    // The same two items in the other order are accepted: the folder comes first, and the file
    // behind it causes no beep.
    Drop({folder, file});
    EXPECT_EQ(beeps_, 2);
    EXPECT_EQ(ListedRows(), (Rows{{"a.png", "4 x 4"}}));
}

TEST_F(PackerWindowTest, ConvertWritesTheFileThatTheReaderReadsBack) {
    std::string folder = box_.MakeFolder("toolbar");
    WritePng(folder + "/one.png", 16, 16, 1);
    WritePng(folder + "/two.png", 24, 12, 2);
    WritePng(folder + "/three.png", 9, 30, 3);
    EXPECT_FALSE(window_->PushButton1->Enabled());
    Drop({folder});
    ASSERT_TRUE(window_->PushButton1->Enabled());
    // The click stands for the user's way to convertImages, which the packer tests call directly.
    // The output is waited for, so the click need not be handled at once.
    testdrive::Click(window_->PushButton1);
    ASSERT_TRUE(WaitFor([&] { return fs::exists(box_.PathOf("toolbar.xml.txt")); }));
    EXPECT_TRUE(messages_.empty());
    pictureUnpackerClass reader(New<FolderItem>(box_.PathOf("toolbar.xml.txt")));
    ASSERT_EQ(reader.lastError, 0);
    ASSERT_EQ(reader.pictureCount(), 3);
    // Compared by name, because written_ is sorted by name and its order says nothing about the
    // order in the document.
    for (const auto& [name, pic] : written_) EXPECT_EQ(ComparePictures(reader.returnPicture(name), pic), "") << name;
    EXPECT_EQ(window_->inputLB->ListCount(), 3) << "the list stays after packing";
}

TEST_F(PackerWindowTest, SettingsAndControls) {
    EXPECT_EQ(window_->Title(), "Tilesmith");
    EXPECT_EQ(window_->Width(), 500);
    EXPECT_EQ(window_->Height(), 350);
    EXPECT_EQ(window_->MenuBar(), MenuBar1::Shared());
    EXPECT_TRUE(window_->FileQuit());
    ASSERT_TRUE(window_->EditUndo());
    EXPECT_EQ(window_->EditUndo()->Name(), "EditUndo");

    struct Expected {
        const char* name;
        int32_t left, top, width, height;
        bool enabled;
    };
    // The numbers are absolute, so a control that is moved or resized needs a change here too. The
    // right edge of PushButton1, 360 + 120, meets that of GroupBox1, 20 + 460. PushButton1 starts
    // disabled because the list is empty.
    const Expected table[] = {{"GroupBox1", 20, 14, 460, 284, true},
                              {"PushButton1", 360, 310, 120, 20, false},
                              {"inputLB", 35, 49, 430, 235, true},
                              {"PushButton2", 20, 310, 80, 20, true}};
    for (const auto& e : table) {
        auto c = window_->Find(e.name);
        ASSERT_TRUE(c) << e.name;
        EXPECT_EQ(c->Left(), e.left) << e.name;
        EXPECT_EQ(c->Top(), e.top) << e.name;
        EXPECT_EQ(c->Width(), e.width) << e.name;
        EXPECT_EQ(c->Height(), e.height) << e.name;
        EXPECT_EQ(c->Enabled(), e.enabled) << e.name;
    }
    EXPECT_EQ(window_->GroupBox1->Caption(), "Picture Input");
    EXPECT_EQ(window_->PushButton1->Caption(), "Convert");
    EXPECT_EQ(window_->PushButton2->Caption(), "Test");
    EXPECT_EQ(window_->inputLB->ColumnCount(), 2);
    EXPECT_EQ(window_->inputLB->ListCount(), 0);
    EXPECT_FALSE(window_->parentFolder);
    EXPECT_EQ(SharedWindow<Window1>(), window_) << "one shared instance";
}

TEST_F(PackerWindowTest, TestShowsTheViewer) {
    testdrive::Click(window_->PushButton2);
    ASSERT_TRUE(WaitFor([] { return FindOpenWindow(typeid(Window2)) != nullptr; }));
    auto viewer = FindOpenWindow(typeid(Window2));
    EXPECT_TRUE(viewer->Visible());
    // Closed here because TearDown closes only the packer window, and a viewer left open would
    // satisfy the search in a later run of this test.
    viewer->Close();
}

} // namespace
