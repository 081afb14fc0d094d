/*
 * Drives the viewer window as a user would: a button loads a packed document, the popup lists its
 * pictures, and choosing a row puts one on the canvas. The fixture replaces the message box and
 * the file dialog with seams, so tests supply the chosen file and read back the messages.
 * Documents come from the built-in resource, from Repack, or from the packer window itself. Shown
 * pictures are cut out of the canvas backdrop with CentrePart and compared by CompareVisible,
 * which ignores fully hidden pixels. Window and cached text are shared state, so TearDown closes
 * the one and drops the other after each test.
 */
#include "FileTypes.h"
#include "Window1.h"
#include "TestIcons.h"
#include "Window2.h"
#include "pictureUnpackerClass.h"

#include "TestSupport.h"

#include "files/FolderItem.h"
#include "graphics/Picture.h"
#include "graphics/RGBSurface.h"
#include "plugins/Png.h"
#include "plugins/XmlDocument.h"
#include "ui/Canvas.h"
#include "ui/PopupMenu.h"
#include "ui/PushButton.h"
#include "ui/Resources.h"
#include "ui/Seams.h"
#include "ui/Separator.h"
#include "ui/StaticText.h"
#include "ui/TestDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

using testsupport::ComparePictures;
using testsupport::MakePhoto;
using testsupport::Sandbox;

namespace {

std::string BuiltInText() { return ApplicationResourceFork()->GetResource("TEXT", 168); }

// A packed document made from the built-in one: the same sheet, with the icon elements given as
// (position among the built-in icons, name to give it).
std::string Repack(const std::vector<std::pair<int, std::string>>& picks) {
    // The sheet is copied whole and each pick copies its icon's position and size, so the
    // coordinates stay valid and just the name changes. {2, "a.png"} gives the third built-in icon
    // under the name a.png. The order of picks becomes the order of elements, and repeated names
    // are kept, which the duplicate tests need.
    XmlDocument source;
    source.LoadXml(BuiltInText());
    auto sourceRoot = source.FirstChild();
    std::vector<Ref<XmlNode>> icons;
    // Starts at 1 because the root's first child is the sheet, whose data is read further down.
    for (int32_t i = 1; i < sourceRoot->ChildCount(); ++i)
        if (sourceRoot->Child(i)->Name() == "icon") icons.push_back(sourceRoot->Child(i));

    XmlDocument doc;
    auto root = doc.AppendChild(doc.CreateElement("root"));
    auto sheet = root->AppendChild(doc.CreateElement("gridpicture"));
    sheet->AppendChild(doc.CreateCDATASection(sourceRoot->FirstChild()->FirstChild()->Value()));
    for (const auto& [position, name] : picks) {
        // at() throws for a position beyond the built-in icons, so a wrong pick fails the test
        // instead of reading past the end.
        auto from = icons.at(static_cast<std::size_t>(position));
        auto icon = root->AppendChild(doc.CreateElement("icon"));
        icon->SetAttribute("name", name);
        for (const char* a : {"xpos", "ypos", "width", "height"})
            icon->SetAttribute(a, from->GetAttribute(a));
    }
    return doc.ToString();
}

// The w x h area in the middle of the backdrop, colour and mask, where a centred picture of that
// size stands.
Ref<Picture> CentrePart(const Ref<Picture>& backdrop, int32_t w, int32_t h) {
    auto part = NewPicture(w, h, 32);
    // For a 16 x 16 picture on the 398 x 339 canvas this gives x0 = 191 and y0 = 161, the odd
    // pixel being dropped by integer division. w and h must not exceed the backdrop, or the start
    // becomes negative.
    const int32_t x0 = (backdrop->Width() - w) / 2, y0 = (backdrop->Height() - h) / 2;
    auto backdropMask = backdrop->Mask(false);
    auto* from = backdrop->RGBSurface();
    auto* to = part->RGBSurface();
    auto* toMask = part->Mask()->RGBSurface();
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            to->Pixel(x, y, from->Pixel(x0 + x, y0 + y));
            // A mask holds 255 - alpha, so black stands for opaque; a backdrop without a mask is
            // copied as fully opaque.
            toMask->Pixel(x, y, backdropMask ? backdropMask->RGBSurface()->Pixel(x0 + x, y0 + y)
                                             : Color::RGB(0, 0, 0));
        }
    return part;
}

// Pixels that the mask hides entirely carry no meaning; compare the visible ones only.
std::string CompareVisible(const Ref<Picture>& a, const Ref<Picture>& b) {
    // Pictures of different size go straight to ComparePictures, which describes the size
    // difference.
    if (a->Width() != b->Width() || a->Height() != b->Height()) return ComparePictures(a, b);
    // Works on copies, so neither the reader's picture nor the canvas backdrop is altered by a
    // comparison.
    auto clean = [](const Ref<Picture>& p) {
        auto copy = NewPicture(p->Width(), p->Height(), 32);
        auto* mask = p->HasMask() ? p->Mask(false)->RGBSurface() : nullptr;
        for (int32_t y = 0; y < p->Height(); ++y)
            for (int32_t x = 0; x < p->Width(); ++x) {
                const Color m = mask ? mask->Pixel(x, y) : Color::RGB(0, 0, 0);
                // Mask level 255 is full transparency: both sides get the same default colour
                // there, so leftover colour under it cannot differ. At level 254 or below the real
                // colour is kept and must match. The mask is copied unchanged, so it is still
                // compared everywhere.
                copy->RGBSurface()->Pixel(x, y, m.Red() == 255 ? Color() : p->RGBSurface()->Pixel(x, y));
                copy->Mask()->RGBSurface()->Pixel(x, y, m);
            }
        return copy;
    };
    return ComparePictures(clean(a), clean(b));
}

class Window2Test : public ::testing::Test {
protected:
    // Runs once per suite, and the parameterized fixtures derived from this one inherit it. The
    // types must exist before a test opens the file dialog, which asks for "xml".
    static void SetUpTestSuite() { FileTypes::_Initialize(); }
    static void TearDownTestSuite() {
        FileTypes::pImagePng = FileTypes::pfolder = FileTypes::pAny = FileTypes::pXML = nullptr;
    }

    void SetUp() override {
        // Collects messages instead of showing a box; tests then check both the text and how many
        // came.
        seams::SetMsgBox([this](const std::string& text) { messages_.push_back(text); });
        window_ = SharedWindow<Window2>();
        popup_ = window_->Find<PopupMenu>("PopupMenu1");
        canvas_ = window_->Find<Canvas>("Canvas1");
        ASSERT_TRUE(popup_ && canvas_);
    }
    void TearDown() override {
        window_->Close();
        // The built-in text is cached outside the window, so closing the window does not drop it.
        // InitExternalFileTwiceReadsTheResourceOnceAndListsItTwice begins by expecting it unread.
        Window2::ReleaseTestIconsXml();
        seams::ResetAll();
    }

    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (int32_t i = 0; i < popup_->ListCount(); ++i) rows.push_back(popup_->List(i));
        return rows;
    }
    // The reader's own names in its order, then "unknown picture".
    static std::vector<std::string> ExpectedRows(pictureUnpackerClass& reader) {
        std::vector<std::string> rows;
        for (int32_t i = 0; i < reader.pictureCount(); ++i) rows.push_back(reader.pictureName(i));
        rows.push_back("unknown picture");
        return rows;
    }
    void Press(const char* button) { testdrive::Click(window_->Find<PushButton>(button)); }
    // Later dialogs answer with this file, and each request is recorded for checking. A null file
    // stands for a cancelled dialog.
    void OpenFileAnswers(Ref<FolderItem> file) {
        seams::SetOpenFile([this, file](const seams::OpenFileRequest& request) {
            requests_.push_back(request);
            return file;
        });
    }
    // A fatal assertion in a helper leaves the helper alone, not the test, so callers wrap this in
    // ASSERT_NO_FATAL_FAILURE. Without that, a missing row would let the test go on with the old
    // picture.
    void Choose(const std::string& text) {
        const auto rows = Rows();
        auto at = std::find(rows.begin(), rows.end(), text);
        ASSERT_NE(at, rows.end()) << text;
        const int row = static_cast<int>(at - rows.begin());
        testdrive::ChooseRow(popup_, row);
        ASSERT_EQ(popup_->ListIndex(), row);
    }

    Ref<Window2> window_;
    Ref<PopupMenu> popup_;
    Ref<Canvas> canvas_;
    std::vector<std::string> messages_;
    std::vector<seams::OpenFileRequest> requests_;
    Sandbox sandbox_;
};

TEST_F(Window2Test, WindowAndControlSettings) {
    EXPECT_EQ(window_->Title(), "Untitled");
    EXPECT_EQ(window_->Width(), 574);
    EXPECT_EQ(window_->Height(), 373);
    EXPECT_TRUE(window_->Visible());

    struct Row {
        const char* name;
        int32_t left, top, width, height;
        std::string caption;
    };
    // The canvas ends 20 pixels from the right and bottom edges: 574 - 156 - 398 and 373 - 14 -
    // 339 are both 20. The resize test relies on the same margins.
    const Row rows[] = {
        {"PushButton1", 14, 96, 130, 20, "Select XML File..."},
        {"PopupMenu1", 14, 333, 130, 20, ""},
        {"Canvas1", 156, 14, 398, 339, ""},
        {"PushButton2", 14, 14, 130, 20, "Init internal file"},
        {"StaticText1", 14, 311, 130, 20, "Display Graphic:"},
        {"PushButton3", 14, 48, 130, 20, "Init external file"},
        {"Separator1", 20, 80, 124, 7, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto control = window_->Find(row.name);
        ASSERT_TRUE(control);
        EXPECT_EQ(control->Left(), row.left);
        EXPECT_EQ(control->Top(), row.top);
        EXPECT_EQ(control->Width(), row.width);
        EXPECT_EQ(control->Height(), row.height);
        EXPECT_TRUE(control->Enabled());
        EXPECT_TRUE(testdrive::IsShown(control));
        // Captions are checked for buttons and labels alone, so the empty captions of the other
        // rows are never compared.
        if (auto button = std::dynamic_pointer_cast<PushButton>(control)) {
            EXPECT_EQ(button->Caption(), row.caption);
        }
        if (auto label = std::dynamic_pointer_cast<StaticText>(control)) {
            EXPECT_EQ(label->Text(), row.caption);
        }
    }
    EXPECT_TRUE(window_->Find<Separator>("Separator1"));
    // Opening the window loads nothing: no rows, no picture and no reader until a button is
    // pressed.
    EXPECT_EQ(popup_->ListCount(), 0);
    EXPECT_EQ(canvas_->Backdrop(), nullptr);
    EXPECT_EQ(window_->pUnpacker, nullptr);
}

// The shipped document holds the project's own icon set, every picture and mask intact.
TEST_F(Window2Test, BuiltInDocumentHoldsTheDrawnIcons) {
    const std::string text = Window2::testiconsxml();
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text, BuiltInText());
    pictureUnpackerClass reader(text);
    ASSERT_EQ(reader.lastError, 0);
    const auto icons = DrawTestIcons();
    // Equal counts together with a lookup of each drawn icon by name show that none is missing and
    // none is extra.
    EXPECT_EQ(reader.pictureCount(), static_cast<int32_t>(icons.size()));
    for (const TestIcon& icon : icons) {
        SCOPED_TRACE(icon.name);
        auto packed = reader.returnPicture(icon.name);
        // Checked after each lookup, because an unknown name still answers a picture and is told
        // apart by lastError.
        EXPECT_EQ(reader.lastError, 0);
        EXPECT_EQ(CompareVisible(packed, icon.picture), "");
    }
}

TEST_F(Window2Test, InitExternalFileTwiceReadsTheResourceOnceAndListsItTwice) {
    EXPECT_FALSE(Window2::testiconsxmlIsRead());
    Press("PushButton3");
    EXPECT_TRUE(Window2::testiconsxmlIsRead());
    auto first = window_->pUnpacker;
    ASSERT_TRUE(first);
    EXPECT_EQ(first->lastError, 0);
    const auto rows = Rows();
    EXPECT_EQ(rows, ExpectedRows(*first));
    EXPECT_EQ(rows.size(), DrawTestIcons().size() + 1);

    Press("PushButton3");
    // first keeps the earlier reader alive, so a different pointer proves that the second press
    // made a new one.
    EXPECT_NE(window_->pUnpacker, first);
    // Equal rows show that a load replaces the list; appending would have doubled it.
    EXPECT_EQ(Rows(), rows);
    EXPECT_TRUE(messages_.empty());
    Window2::ReleaseTestIconsXml();
    EXPECT_FALSE(Window2::testiconsxmlIsRead());
}

TEST_F(Window2Test, SelectXmlFileListsTheChosenFile) {
    const std::string path = sandbox_.WriteFile("picked.xml.txt", Repack({{2, "a.png"}, {5, "b.png"}}));
    OpenFileAnswers(New<FolderItem>(path));
    Press("PushButton1");
    ASSERT_EQ(requests_.size(), 1u);
    EXPECT_EQ(requests_[0].fileTypeName, "xml");
    EXPECT_EQ(requests_[0].extensions, (std::vector<std::string>{".xml", ".txt"}));
    EXPECT_TRUE(messages_.empty());
    const auto rows = Rows();
    EXPECT_EQ(rows, ExpectedRows(*window_->pUnpacker));
    // Compared as sets, so this check does not depend on the order the reader lists names in; the
    // order is covered by ExpectedRows above.
    EXPECT_EQ(std::set<std::string>(rows.begin(), rows.end()),
              (std::set<std::string>{"a.png", "b.png", "unknown picture"}));
}

// A failed load reports one message and keeps the rows; the old rows now ask the failed reader,
// which answers its default picture.
TEST_F(Window2Test, CancelledDialogKeepsTheRows) {
    Press("PushButton3");
    const auto rows = Rows();
    // The earlier load matters: it leaves rows that the cancelled dialog could wrongly clear.
    OpenFileAnswers(nullptr);
    Press("PushButton1");
    EXPECT_EQ(messages_, std::vector<std::string>{"An error occurred."});
    EXPECT_EQ(Rows(), rows);
    ASSERT_TRUE(window_->pUnpacker);
    // The failed reader replaces the working one even though the rows stay, so rows and reader no
    // longer belong together.
    EXPECT_EQ(window_->pUnpacker->lastError, 1);

    ASSERT_NO_FATAL_FAILURE(Choose("star.png"));
    auto backdrop = canvas_->Backdrop();
    ASSERT_TRUE(backdrop);
    // The name star.png was listed by the first load, but the failed reader cannot supply it. The
    // 16 x 16 cut also fixes the size of the default picture, since CompareVisible reports a size
    // difference.
    EXPECT_EQ(CompareVisible(CentrePart(backdrop, 16, 16), window_->pUnpacker->defaultPicture), "");
}

struct BadSource {
    const char* label;
    std::string text;   // the file's content; empty: no file
    // Makes the test framework print the label instead of the raw bytes of the struct.
    friend void PrintTo(const BadSource& s, std::ostream* os) { *os << s.label; }
};

class Window2FailureTest : public Window2Test, public ::testing::WithParamInterface<BadSource> {};

// Any reader failure gives the one message and changes nothing shown.
TEST_P(Window2FailureTest, ReportsOneMessageAndChangesNothing) {
    Press("PushButton3");
    // Puts rows and a picture in place first, so that "changes nothing" is tested against
    // something visible.
    ASSERT_NO_FATAL_FAILURE(Choose("heart.png"));
    const auto rows = Rows();
    const auto backdrop = canvas_->Backdrop();
    ASSERT_TRUE(backdrop);

    const BadSource& source = GetParam();
    // Empty text means a path that is never written, so the reader meets a missing file and not an
    // empty one.
    OpenFileAnswers(source.text.empty() ? New<FolderItem>(sandbox_.PathOf("missing.xml"))
                                        : New<FolderItem>(sandbox_.WriteFile("bad.xml", source.text)));
    Press("PushButton1");
    EXPECT_EQ(messages_, std::vector<std::string>{"An error occurred."});
    EXPECT_NE(window_->pUnpacker->lastError, 0);
    EXPECT_EQ(Rows(), rows);
    // Compares the pointers: even an identical picture drawn anew would fail here.
    EXPECT_EQ(canvas_->Backdrop(), backdrop);
}

INSTANTIATE_TEST_SUITE_P(Sources, Window2FailureTest,
                         ::testing::Values(BadSource{"missing", ""},
                                           BadSource{"notXml", "this is no document"},
                                           BadSource{"noSheet", "<root/>"}),
                         [](const auto& info) { return std::string(info.param.label); });

// Removes the program folder's "testicons.xml.txt" before and after a test that writes one.
struct ProgramFolderFile {
    Ref<FolderItem> file = GetFolderItem("testicons.xml.txt", 0);
    // A copy left by an interrupted run would make the first press succeed, so it goes before the
    // test as well as after. The destructor also runs when a fatal assertion returns early.
    ProgramFolderFile() { file->Delete(); }
    ~ProgramFolderFile() { file->Delete(); }
};

TEST_F(Window2Test, InitInternalFileReadsTheProgramsFolder) {
    ProgramFolderFile internal;
    ASSERT_TRUE(internal.file->Parent());
    // The bare name resolves beside the program, not in the working folder.
    EXPECT_EQ(internal.file->Parent()->NativePath(),
              std::filesystem::read_symlink("/proc/self/exe").parent_path().string());

    // The file does not exist yet, so the first press must fail and leave the popup empty.
    Press("PushButton2");
    EXPECT_EQ(messages_, std::vector<std::string>{"An error occurred."});
    EXPECT_EQ(popup_->ListCount(), 0);

    // Drops the expected error, so that the check after the second press sees new messages alone.
    messages_.clear();
    {
        FILE* out = std::fopen(internal.file->NativePath().c_str(), "wb");
        ASSERT_TRUE(out);
        const std::string text = Repack({{0, "only.png"}});
        std::fwrite(text.data(), 1, text.size(), out);
        // Closing flushes the text to disk; the button must not be pressed before that.
        std::fclose(out);
    }
    Press("PushButton2");
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"only.png", "unknown picture"}));
}

struct CountCase {
    const char* label;
    std::vector<std::pair<int, std::string>> picks;
    std::size_t rows;   // "unknown picture" included
    friend void PrintTo(const CountCase& c, std::ostream* os) { *os << c.label; }
};

class Window2RowsTest : public Window2Test, public ::testing::WithParamInterface<CountCase> {};

// n pictures give n + 1 rows, "unknown picture" last; a name packed twice gives one row.
TEST_P(Window2RowsTest, OneRowPerNameThenUnknownPicture) {
    const CountCase& c = GetParam();
    OpenFileAnswers(New<FolderItem>(sandbox_.WriteFile("doc.xml", Repack(c.picks))));
    Press("PushButton1");
    EXPECT_TRUE(messages_.empty());
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), c.rows);
    EXPECT_EQ(rows.back(), "unknown picture");
    // Ties the rows to the reader's own order and names, where the count alone would accept wrong
    // ones.
    EXPECT_EQ(rows, ExpectedRows(*window_->pUnpacker));
}

// The duplicate case packs three elements under two names: two rows plus "unknown picture" make 3.
INSTANTIATE_TEST_SUITE_P(
    Documents, Window2RowsTest,
    ::testing::Values(CountCase{"none", {}, 1}, CountCase{"one", {{3, "x.png"}}, 2},
                      CountCase{"five",
                                {{0, "a.png"}, {1, "b.png"}, {2, "c.png"}, {3, "d.png"}, {4, "e.png"}},
                                6},
                      CountCase{"duplicate", {{0, "same.png"}, {6, "other.png"}, {7, "same.png"}}, 3}),
    [](const auto& info) { return std::string(info.param.label); });

// A name packed twice shows the picture of the later element.
TEST_F(Window2Test, DuplicateNameShowsTheLaterPicture) {
    // Positions 1 and 10 share one name, so whichever picture appears tells which element won.
    OpenFileAnswers(New<FolderItem>(sandbox_.WriteFile("dup.xml", Repack({{1, "x.png"}, {10, "x.png"}}))));
    Press("PushButton1");
    ASSERT_NO_FATAL_FAILURE(Choose("x.png"));
    ASSERT_TRUE(canvas_->Backdrop());
    pictureUnpackerClass builtIn(BuiltInText());
    auto star = builtIn.returnPicture("star.png");   // the built-in icon at position 10
    EXPECT_EQ(CompareVisible(CentrePart(canvas_->Backdrop(), star->Width(), star->Height()), star), "");
}

// The canvas shows the chosen picture through its mask, centred, over the window's background.
TEST_F(Window2Test, ChosenPictureIsCentredOverTheBackground) {
    Press("PushButton3");
    EXPECT_EQ(canvas_->Backdrop(), nullptr) << "listing chose a row by itself";
    ASSERT_NO_FATAL_FAILURE(Choose("arrow.png"));
    auto arrow = window_->pUnpacker->returnPicture("arrow.png");
    auto backdrop = canvas_->Backdrop();
    ASSERT_TRUE(backdrop);
    EXPECT_EQ(backdrop->Width(), canvas_->Width());
    EXPECT_EQ(backdrop->Height(), canvas_->Height());
    EXPECT_EQ(CompareVisible(CentrePart(backdrop, arrow->Width(), arrow->Height()), arrow), "");

    // Outside the picture the canvas shows what the window shows beside it; over the opaque
    // middle of the arrow, the arrow.
    testdrive::ProcessEvents(50);
    auto shot = testdrive::Grab(window_);
    auto canvasShot = testdrive::Grab(canvas_);
    ASSERT_TRUE(shot && canvasShot);
    // Both points show bare background: (5, 5) on the canvas is far from its middle at (199, 169),
    // and (5, 200) in the window lies left of every control, the leftmost of which starts at 14.
    EXPECT_EQ(canvasShot->RGBSurface()->Pixel(5, 5), shot->RGBSurface()->Pixel(5, 200));
    const int32_t cx = canvas_->Width() / 2, cy = canvas_->Height() / 2;
    EXPECT_EQ(canvasShot->RGBSurface()->Pixel(cx, cy),
              arrow->RGBSurface()->Pixel(arrow->Width() / 2, arrow->Height() / 2));
}

// A picture larger than the canvas, packed by the packer window itself, shows its middle.
TEST_F(Window2Test, PictureLargerThanTheCanvasShowsItsMiddle) {
    // Larger than the 398 x 339 canvas both ways, so the offsets below become negative and the
    // edges are cut off.
    auto photo = MakePhoto(600, 500);
    const std::string folder = sandbox_.MakeFolder("big");
    ASSERT_TRUE(SavePicture(New<FolderItem>(folder + "/photo.png"), photo));
    // The packer reads the folder first, then convertImages writes big.xml.txt beside it, where
    // the viewer is pointed next.
    auto packer = SharedWindow<Window1>();
    packer->loadFolder(New<FolderItem>(folder));
    packer->convertImages();
    packer->Close();
    ASSERT_TRUE(messages_.empty());

    OpenFileAnswers(New<FolderItem>(sandbox_.PathOf("big.xml.txt")));
    Press("PushButton1");
    ASSERT_NO_FATAL_FAILURE(Choose("photo.png"));
    auto backdrop = canvas_->Backdrop();
    ASSERT_TRUE(backdrop);
    EXPECT_EQ(backdrop->Width(), canvas_->Width());
    EXPECT_EQ(backdrop->Height(), canvas_->Height());
    // The canvas's middle shows the photo's middle, corners included.
    const int32_t ox = (canvas_->Width() - 600) / 2, oy = (canvas_->Height() - 500) / 2;
    // (398 - 600) / 2 is -101, and (339 - 500) / 2 is -80.5, cut to -80; the tolerance of 1 leaves
    // room for rounding.
    EXPECT_LE(std::abs(ox + 101), 1);
    EXPECT_LE(std::abs(oy + 80), 1);
    // Canvas (0, 0) must show photo pixel (101, 80), the middle (199, 169) shows (300, 249), and
    // the last corner (397, 338) shows (498, 418).
    for (auto [x, y] : {std::pair{0, 0}, {199, 169}, {canvas_->Width() - 1, canvas_->Height() - 1}})
        EXPECT_EQ(backdrop->RGBSurface()->Pixel(x, y), photo->RGBSurface()->Pixel(x - ox, y - oy))
            << x << ", " << y;
}

// Growing the window grows the canvas, and the picture moves to its new middle.
TEST_F(Window2Test, PictureStaysCentredWhenTheWindowResizes) {
    Press("PushButton3");
    ASSERT_NO_FATAL_FAILURE(Choose("star.png"));
    auto star = window_->pUnpacker->returnPicture("star.png");
    window_->Width(800);
    window_->Height(600);
    // The new size reaches the canvas while events run, so wait for it: 800 less the left edge and
    // the right margin is 624.
    ASSERT_TRUE(testdrive::WaitUntil([&] { return canvas_->Width() == 800 - 156 - 20; }));
    EXPECT_EQ(canvas_->Height(), 600 - 14 - 20);
    // The backdrop can lag behind the canvas, so each try grabs the canvas and then looks whether
    // the backdrop has its size.
    ASSERT_TRUE(testdrive::WaitUntil([&] {
        testdrive::Grab(canvas_);
        auto b = canvas_->Backdrop();
        return b && b->Width() == canvas_->Width() && b->Height() == canvas_->Height();
    }));
    EXPECT_EQ(CompareVisible(CentrePart(canvas_->Backdrop(), star->Width(), star->Height()), star), "");
    auto shot = testdrive::Grab(canvas_);
    // On the 624 x 566 canvas a 32 x 32 star starts at (296, 267), so canvas point (312, 284) is
    // star pixel (16, 17).
    EXPECT_EQ(shot->RGBSurface()->Pixel(canvas_->Width() / 2, canvas_->Height() / 2 + 1),
              star->RGBSurface()->Pixel(16, 17));
}

TEST_F(Window2Test, UnknownPictureShowsTheDefaultPicture) {
    Press("PushButton3");
    ASSERT_NO_FATAL_FAILURE(Choose("unknown picture"));
    auto backdrop = canvas_->Backdrop();
    ASSERT_TRUE(backdrop);
    // The document itself loaded well; 7 comes from asking for a name it does not hold.
    EXPECT_EQ(window_->pUnpacker->lastError, 7);
    EXPECT_EQ(CompareVisible(CentrePart(backdrop, 16, 16), window_->pUnpacker->defaultPicture), "");
}

// A new load leaves the picture chosen last in view until a row is chosen again; an empty
// choice changes nothing.
TEST_F(Window2Test, NewLoadKeepsTheCanvas) {
    Press("PushButton3");
    ASSERT_NO_FATAL_FAILURE(Choose("ring.png"));
    const auto shown = canvas_->Backdrop();
    ASSERT_TRUE(shown);
    OpenFileAnswers(New<FolderItem>(sandbox_.WriteFile("doc.xml", Repack({{0, "z.png"}}))));
    Press("PushButton1");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"z.png", "unknown picture"}));
    // The same object as before, so the load neither cleared the canvas nor drew the picture
    // again.
    EXPECT_EQ(canvas_->Backdrop(), shown);

    popup_->DeleteAllRows();
    // Calls the handler directly with no row left to choose, the case where the popup has no name
    // to offer.
    window_->PopupMenu1_Change();
    EXPECT_EQ(canvas_->Backdrop(), shown);
}

} // namespace
