/*
 * Runs Window1::convertImages on lists filled by hand and checks the sheet document that it
 * writes, by parsing the file or by reading it back with pictureUnpackerClass. The expected layout
 * has at most four columns, each twice as wide as its widest picture, with the pictures in the
 * left half and their masks in the right half. Messages and beeps are gathered in events_, so an
 * empty list stands for a run without complaint. The fixture points TMPDIR at a folder of its own
 * before the run and looks for leftover sheet files there afterwards.
 */
#include "SheetFiles.h"
#include "TestSupport.h"
#include "Window1.h"
#include "pictureUnpackerClass.h"

#include "files/FolderItem.h"
#include "graphics/Picture.h"
#include "graphics/RGBSurface.h"
#include "ui/Listbox.h"
#include "ui/Seams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <regex>

using namespace testsupport;
using sheetfiles::IconPlace;
namespace fs = std::filesystem;

namespace {

struct Size {
    int32_t w, h;
};

// A packer window whose list is filled as the folder listing fills it, with messages, beeps and
// temporary files caught by the test.
class PackerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The value is copied into a string because the setenv below may invalidate the pointer
        // from getenv. hadTmp_ is kept as well, since an unset variable and an empty one both
        // leave oldTmp_ empty but have to be restored differently.
        const char* old = std::getenv("TMPDIR");
        hadTmp_ = old != nullptr;
        oldTmp_ = old ? old : "";
        tmp_ = box_.MakeFolder("tmp");
        setenv("TMPDIR", tmp_.c_str(), 1);
        // Messages and beeps share one list, so a test can check their order as well as their
        // number.
        seams::SetMsgBox([this](const std::string& text) { events_.push_back("msg:" + text); });
        seams::SetBeep([this] { events_.push_back("beep"); });
        window_ = NewWindow<Window1>();
        folder_ = box_.MakeFolder("toolbar");
        // The document goes beside the folder and not into it, under the folder's name with
        // .xml.txt added.
        output_ = box_.PathOf("toolbar.xml.txt");
    }
    // The seams hold functions that capture this fixture, so they are reset before it is
    // destroyed, and only after the window that could still call them is closed.
    void TearDown() override {
        window_->Close();
        seams::ResetAll();
        EXPECT_TRUE(sheetfiles::TempPictures(tmp_).empty()) << "a temporary sheet file was left behind";
        if (hadTmp_)
            setenv("TMPDIR", oldTmp_.c_str(), 1);
        else
            unsetenv("TMPDIR");
    }

    // Rows as the listing leaves them; the files themselves need not exist, since the packer
    // never reads them again.
    void List(const std::vector<Ref<Picture>>& pictures, std::vector<std::string> names = {}) {
        // Rows are added without clearing the list first, so a test calls this once on its new
        // window.
        window_->parentFolder = New<FolderItem>(folder_);
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            // Missing names are made from the index, so a third picture without a name becomes
            // p2.png. The parameter is a copy, and the caller's vector stays as it was.
            if (names.size() <= i) names.push_back("p" + std::to_string(i) + ".png");
            window_->inputLB->AddRow(names[i]);
            // Tag 0 of the new row holds the file and tag 1 the decoded picture, the same places
            // that the window tests find filled after a real drop.
            int32_t row = window_->inputLB->LastIndex();
            window_->inputLB->CellTag(row, 0, New<FolderItem>(folder_ + "/" + names[i]));
            window_->inputLB->CellTag(row, 1, pictures[i]);
        }
        pictures_ = pictures;
        names_ = names;
    }
    void ListSizes(const std::vector<Size>& sizes) {
        std::vector<Ref<Picture>> pictures;
        for (std::size_t i = 0; i < sizes.size(); ++i) pictures.push_back(MakeIcon(sizes[i].w, sizes[i].h, int(i) + 1));
        List(pictures);
    }

    sheetfiles::Parsed ConvertAndParse() {
        window_->convertImages();
        // The text after << is evaluated only when the check fails, so front() is not called on an
        // empty list. ASSERT cannot be used here, because it returns without a value and this
        // method has a result.
        EXPECT_TRUE(events_.empty()) << events_.front();
        EXPECT_TRUE(fs::exists(output_));
        return sheetfiles::Parse(Sandbox::ReadFile(output_));
    }

    // Every picture's colour at its place and its mask, grey as stored, at maskX.
    void ExpectDrawn(const sheetfiles::Parsed& parsed, const std::vector<int32_t>& maskX) {
        // A failed ASSERT leaves only this method, not the test that called it. Callers must first
        // check that parsed.icons has an entry for each listed picture, since the loop indexes it
        // and maskX without a check.
        ASSERT_TRUE(parsed.sheet);
        auto* s = parsed.sheet->RGBSurface();
        for (std::size_t i = 0; i < pictures_.size(); ++i) {
            const auto& p = pictures_[i];
            const auto& place = parsed.icons[i];
            auto mask = p->Mask(false);
            for (int32_t y = 0; y < p->Height(); ++y)
                for (int32_t x = 0; x < p->Width(); ++x) {
                    ASSERT_EQ(s->Pixel(place.x + x, place.y + y), p->RGBSurface()->Pixel(x, y)) << i;
                    // A picture without a mask still has a mask area on the sheet, and the default
                    // Color is expected there.
                    Color grey = mask ? mask->RGBSurface()->Pixel(x, y) : Color();
                    ASSERT_EQ(s->Pixel(maskX[i] + x, place.y + y), grey) << i << " mask";
                }
        }
    }

    // Declared first and therefore destroyed last, after the window and the pictures have been
    // released.
    Sandbox box_;
    std::string tmp_, oldTmp_, folder_, output_;
    bool hadTmp_ = false;
    std::vector<std::string> events_;
    Ref<Window1> window_;
    std::vector<Ref<Picture>> pictures_;
    std::vector<std::string> names_;
};

// Count -> pictures per column and the fill of each column.
struct GridShape {
    int32_t count, perColumn;
    std::vector<int32_t> fill;
};

// Worked values of (count + 3) / 4 in whole numbers: 5 gives 2 and columns of 2, 2 and 1; 9 gives
// 3 and just three columns; 17 gives 5 with 2 left for the fourth. Counts that are not listed are
// checked by the formula alone.
const GridShape kGridTable[] = {
    {1, 1, {1}},           {2, 1, {1, 1}},        {3, 1, {1, 1, 1}},     {4, 1, {1, 1, 1, 1}},
    {5, 2, {2, 2, 1}},     {6, 2, {2, 2, 2}},     {7, 2, {2, 2, 2, 1}},  {9, 3, {3, 3, 3}},
    {10, 3, {3, 3, 3, 1}}, {13, 4, {4, 4, 4, 1}}, {17, 5, {5, 5, 5, 2}}, {100, 25, {25, 25, 25, 25}},
};

class GridShapeTest : public PackerTest, public ::testing::WithParamInterface<int32_t> {};

// Rebuilds the fill of the columns from the parsed positions and then compares it with the rule.
// For 5 pictures the x values 0, 0, 2, 2, 4 give the columns 0, 0, 1, 1, 2 and the fill {2, 2, 1}.
TEST_P(GridShapeTest, PacksColumnByColumnInListOrder) {
    const int32_t count = GetParam();
    ListSizes(std::vector<Size>(std::size_t(count), Size{1, 1}));
    auto parsed = ConvertAndParse();
    ASSERT_EQ(int32_t(parsed.icons.size()), count);

    // 1 x 1 pictures: column c starts at x = 2c and row k stands at y = k.
    std::vector<int32_t> fill;
    for (int32_t i = 0; i < count; ++i) {
        const auto& icon = parsed.icons[std::size_t(i)];
        EXPECT_EQ(icon.name, names_[std::size_t(i)]);
        // An odd x would lie in a mask half, and the division by 2 below would hide that.
        ASSERT_EQ(icon.x % 2, 0);
        std::size_t column = std::size_t(icon.x / 2);
        // A column number one past the last known one opens a new column. A return to an earlier
        // column, or a skipped one, makes the next check fail.
        if (column == fill.size()) fill.push_back(0);
        ASSERT_EQ(column + 1, fill.size()) << "pictures stand column by column";
        EXPECT_EQ(icon.y, fill.back()) << "top to bottom without gaps";
        ++fill.back();
    }
    ASSERT_LE(fill.size(), 4u);
    for (std::size_t c = 0; c + 1 < fill.size(); ++c) EXPECT_EQ(fill[c], fill[0]) << "only the last column is short";
    EXPECT_GE(fill.back(), 1);
    EXPECT_EQ(fill[0], (count + 3) / 4);
    for (const auto& row : kGridTable)
        if (row.count == count) {
            EXPECT_EQ(fill[0], row.perColumn);
            EXPECT_EQ(fill, row.fill);
        }
    ASSERT_TRUE(parsed.sheet);
    EXPECT_EQ(parsed.sheet->Width(), 2 * int32_t(fill.size()));
    EXPECT_EQ(parsed.sheet->Height(), fill[0]);
}

// Range leaves out its end, so the counts run from 1 to 100. The test needs at least one picture,
// because it reads fill[0] and fill.back().
INSTANTIATE_TEST_SUITE_P(Counts, GridShapeTest, ::testing::Range(1, 101));

// One layout worked out by hand. places and maskX have one entry for each entry of sizes, in list
// order; the sheet is as wide as the doubled columns together and as high as the tallest column.
struct SheetCase {
    const char* label;
    std::vector<Size> sizes;
    Size sheet;
    std::vector<std::pair<int32_t, int32_t>> places;
    std::vector<int32_t> maskX;
};

// googletest finds this function by the type of its argument and prints the label instead of the
// bytes of the struct.
void PrintTo(const SheetCase& c, std::ostream* os) { *os << c.label; }

class SheetLayoutTest : public PackerTest, public ::testing::WithParamInterface<SheetCase> {};

TEST_P(SheetLayoutTest, PlacesPicturesAndMasks) {
    const auto& c = GetParam();
    ListSizes(c.sizes);
    auto parsed = ConvertAndParse();
    ASSERT_TRUE(parsed.sheet);
    EXPECT_EQ(parsed.sheet->Width(), c.sheet.w);
    EXPECT_EQ(parsed.sheet->Height(), c.sheet.h);
    // This has to be an ASSERT, because the loop and ExpectDrawn index icons up to the number of
    // pictures.
    ASSERT_EQ(parsed.icons.size(), c.sizes.size());
    for (std::size_t i = 0; i < c.sizes.size(); ++i) {
        EXPECT_EQ(parsed.icons[i].name, names_[i]);
        EXPECT_EQ(parsed.icons[i].x, c.places[i].first) << i;
        EXPECT_EQ(parsed.icons[i].y, c.places[i].second) << i;
        EXPECT_EQ(parsed.icons[i].width, c.sizes[i].w);
        EXPECT_EQ(parsed.icons[i].height, c.sizes[i].h);
    }
    ExpectDrawn(parsed, c.maskX);
}

// In Column16Then24High five pictures make two per column. The first column is 16 wide, 32 with
// its masks, and 16 + 24 = 40 high; the columns of 8 start at 32 and 48, their masks at 40 and 56,
// and the sheet ends at 64. Column20Then16 and Column16Then20 show that the widest picture sets
// the column wherever it stands. Labels become parts of test names, so they must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, SheetLayoutTest,
    ::testing::Values(
        SheetCase{"One20x30", {{20, 30}}, {40, 30}, {{0, 0}}, {20}},
        SheetCase{"Four16", std::vector<Size>(4, {16, 16}), {128, 16}, {{0, 0}, {32, 0}, {64, 0}, {96, 0}}, {16, 48, 80, 112}},
        SheetCase{"Five16", std::vector<Size>(5, {16, 16}), {96, 32}, {{0, 0}, {0, 16}, {32, 0}, {32, 16}, {64, 0}},
                  {16, 16, 48, 48, 80}},
        SheetCase{"Three10to30", {{10, 10}, {20, 20}, {30, 30}}, {120, 30}, {{0, 0}, {20, 0}, {60, 0}}, {10, 40, 90}},
        SheetCase{"Column16Then24High", {{16, 16}, {16, 24}, {8, 8}, {8, 8}, {8, 8}}, {64, 40},
                  {{0, 0}, {0, 16}, {32, 0}, {32, 8}, {48, 0}}, {16, 16, 40, 40, 56}},
        SheetCase{"Column20Then16", {{20, 10}, {16, 10}, {8, 8}, {8, 8}, {8, 8}}, {72, 20},
                  {{0, 0}, {0, 10}, {40, 0}, {40, 8}, {56, 0}}, {20, 20, 48, 48, 64}},
        SheetCase{"Column16Then20", {{16, 10}, {20, 10}, {8, 8}, {8, 8}, {8, 8}}, {72, 20},
                  {{0, 0}, {0, 10}, {40, 0}, {40, 8}, {56, 0}}, {20, 20, 48, 48, 64}}),
    [](const auto& info) { return std::string(info.param.label); });

// Five pictures make columns of 2, 2 and 1 on a 96 x 32 sheet. The third column covers x 64 to 95
// and its only picture ends at y 15, so both its picture half and its mask half must stay white
// below that.
TEST_F(PackerTest, ShorterColumnsLeaveTheSheetUndrawnBelowThem) {
    ListSizes(std::vector<Size>(5, {16, 16}));
    auto parsed = ConvertAndParse();
    ASSERT_TRUE(parsed.sheet);
    for (int32_t y = 16; y < 32; ++y)
        for (int32_t x = 64; x < 96; ++x) ASSERT_EQ(parsed.sheet->RGBSurface()->Pixel(x, y), Color(0xFFFFFF));
}

// Parsing alone would hide the line lengths, the order of the attributes and a line end after the
// root, so the raw text is checked too.
TEST_F(PackerTest, WritesTheDocumentFormBesideTheFolder) {
    ListSizes({{40, 40}, {33, 17}, {12, 50}});
    window_->convertImages();
    ASSERT_TRUE(events_.empty());
    std::string text = Sandbox::ReadFile(output_);
    auto parsed = sheetfiles::Parse(text);
    EXPECT_EQ(parsed.rootName, "root");
    EXPECT_EQ(parsed.sheetName, "gridpicture");
    EXPECT_EQ(parsed.payloadKind, "#cdata-section");
    EXPECT_EQ(text.back(), '>') << "no line end added";

    // Base64 in lines of 76 characters.
    std::vector<std::string> lines;
    std::string line;
    for (char ch : parsed.payload) {
        // Carriage returns are dropped, so both styles of line end give the same lengths. The last
        // line has no break after it and is added behind the loop.
        if (ch == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (ch != '\r') {
            line += ch;
        }
    }
    lines.push_back(line);
    ASSERT_GE(lines.size(), 2u);
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) EXPECT_EQ(lines[i].size(), 76u) << i;
    EXPECT_LE(lines.back().size(), 76u);
    EXPECT_TRUE(std::regex_match(parsed.payload, std::regex("[A-Za-z0-9+/=\r\n]+")));

    std::regex icon(R"re(<icon name="[^"]*" xpos="\d+" ypos="\d+" width="\d+" height="\d+"\s*/>)re");
    EXPECT_EQ(std::distance(std::sregex_iterator(text.begin(), text.end(), icon), std::sregex_iterator()), 3)
        << "attributes in the order name, xpos, ypos, width, height";

    // The run changes nothing in the window.
    EXPECT_EQ(window_->inputLB->ListCount(), 3);
    EXPECT_EQ(window_->parentFolder->NativePath(), folder_);
}

// Twelve pictures stand three to a column, and the columns mix their widths: 32, 7 and 48, then
// 16, 5 and 64, then 24, 3 and 50, then 1, 20 and 17. The mask of the picture 7 wide therefore
// starts 48 to the right of it, and the reader has to find it there.
TEST_F(PackerTest, RoundTripRestoresEveryPixelAndMaskExactly) {
    std::vector<Ref<Picture>> pictures;
    const Size sizes[] = {{32, 32}, {7, 19}, {48, 20}, {16, 16}, {5, 5}, {64, 64}, {24, 30}, {3, 40}, {50, 9}, {1, 1}};
    for (std::size_t i = 0; i < std::size(sizes); ++i) pictures.push_back(MakeIcon(sizes[i].w, sizes[i].h, int(i) + 7));
    // No mask at all, and a mask with every level of alpha over varied colour.
    pictures.push_back(MakePhoto(20, 14, 3));
    pictures.push_back(MakePicture(
        17, 15, [](int32_t x, int32_t y) { return Color::RGB(x * 15, y * 17, (x ^ y) * 9); },
        [](int32_t x, int32_t y) { return (x * 15 + y * 31) % 256; }));
    List(pictures, {"a.png", "b.png", "c.png", "d.png", "e.png", "f.png", "g.png", "h.png", "i.png", "j.png",
                    "photo.png", "levels.png"});
    window_->convertImages();
    ASSERT_TRUE(events_.empty());

    pictureUnpackerClass reader(New<FolderItem>(output_));
    // Checked before the lookups, because each lookup sets lastError anew.
    ASSERT_EQ(reader.lastError, 0);
    ASSERT_EQ(reader.pictureCount(), int32_t(pictures.size()));
    for (std::size_t i = 0; i < pictures.size(); ++i)
        EXPECT_EQ(ComparePictures(reader.returnPicture(names_[i]), pictures[i]), "") << names_[i];

    // Pressing "Convert" again repeats the work and writes the same file.
    std::string first = Sandbox::ReadFile(output_);
    window_->convertImages();
    EXPECT_EQ(Sandbox::ReadFile(output_), first);
}

// Far taller than the toolkit painter's 32 767 rows: 10 000 icons make one sheet 80 000 high.
TEST_F(PackerTest, TenThousandIconsMakeOneTallSheetThatReadsBack) {
    std::vector<Ref<Picture>> distinct;
    // The rows share sixteen picture objects. The factor 7 has no common divisor with 16, so any
    // sixteen rows in a run show all of them and neighbours differ.
    for (int seed = 0; seed < 16; ++seed) distinct.push_back(MakeIcon(32, 32, seed));
    std::vector<Ref<Picture>> pictures;
    for (int i = 0; i < 10000; ++i) pictures.push_back(distinct[std::size_t(i * 7 % 16)]);
    List(pictures);
    window_->convertImages();
    ASSERT_TRUE(events_.empty());

    auto parsed = sheetfiles::Parse(Sandbox::ReadFile(output_));
    ASSERT_TRUE(parsed.sheet);
    // Each column takes 10 000 / 4 = 2500 icons, so the height is 2500 x 32 and the width 4 x 64.
    // The last column starts at 3 x 64 = 192 and the last icon at 2499 x 32 = 79 968.
    EXPECT_EQ(parsed.sheet->Width(), 256);
    EXPECT_EQ(parsed.sheet->Height(), 80000);
    EXPECT_EQ(parsed.icons.back().x, 192);
    EXPECT_EQ(parsed.icons.back().y, 79968);

    pictureUnpackerClass reader(New<FolderItem>(output_));
    ASSERT_EQ(reader.lastError, 0);
    ASSERT_EQ(reader.pictureCount(), 10000);
    // Every fifth icon: each column, and rows on both sides of the painter's limit.
    for (std::size_t i = 0; i < pictures.size(); i += 5)
        ASSERT_EQ(ComparePictures(reader.returnPicture(names_[i]), pictures[i]), "") << names_[i];
}

TEST_F(PackerTest, NamesHoldAnyTextAndRoundTrip) {
    // The first literal is split because a hex escape swallows the hex digits that follow it, and
    // the c of che is one. The other names hold characters that end an attribute or a CDATA
    // section when written unescaped.
    std::vector<std::string> names = {"fl\xC3\xA8" "che \xE2\x86\x92.png", "a<b>&\"c';.png", "]]>.png",
                                      "\xE6\xBC\xA2\xE5\xAD\x97.PNG"};
    std::vector<Ref<Picture>> pictures;
    for (std::size_t i = 0; i < names.size(); ++i) pictures.push_back(MakeIcon(6, 6, int(i)));
    List(pictures, names);
    window_->convertImages();
    ASSERT_TRUE(events_.empty());
    std::string text = Sandbox::ReadFile(output_);
    // A numeric character reference would read back the same, but it would fail here.
    EXPECT_NE(text.find("fl\xC3\xA8" "che \xE2\x86\x92.png"), std::string::npos) << "written as UTF-8";
    pictureUnpackerClass reader(New<FolderItem>(output_));
    ASSERT_EQ(reader.pictureCount(), 4);
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(ComparePictures(reader.returnPicture(names[i]), pictures[i]), "") << names[i];
}

TEST_F(PackerTest, ReplacesAnEarlierFileWhole) {
    // Much longer than a document for one 8 x 8 picture, so an overwrite that kept the old tail
    // would leave a run of x behind.
    box_.WriteFile("toolbar.xml.txt", std::string(100000, 'x'));
    ListSizes({{8, 8}});
    auto parsed = ConvertAndParse();
    EXPECT_EQ(parsed.icons.size(), 1u);
    EXPECT_EQ(Sandbox::ReadFile(output_).find(std::string(50, 'x')), std::string::npos);
    std::vector<std::string> beside;
    // A helper file left beside the output would show up in this list. It is sorted because
    // directory_iterator promises no order.
    for (const auto& e : fs::directory_iterator(box_.Path())) beside.push_back(e.path().filename().string());
    std::sort(beside.begin(), beside.end());
    EXPECT_EQ(beside, (std::vector<std::string>{"tmp", "toolbar", "toolbar.xml.txt"}));
}

TEST_F(PackerTest, FolderThatCannotTakeTheFileGivesItsMessage) {
    ListSizes({{8, 8}});
    // The folder gone does not exist, so the document cannot be created in it. The run must
    // neither make that folder nor write to the usual place instead.
    window_->parentFolder = New<FolderItem>(box_.PathOf("gone/toolbar"));
    window_->convertImages();
    EXPECT_EQ(events_, std::vector<std::string>{"msg:Error saving XML file."});
    EXPECT_FALSE(fs::exists(box_.PathOf("gone")));
    EXPECT_FALSE(fs::exists(output_));
}

TEST_F(PackerTest, OutputNameTakenByAFolderKeepsThatFolder) {
    // The path makes the output name itself a folder. A run that cleared its target before writing
    // would lose keep.txt.
    box_.WriteFile("toolbar.xml.txt/keep.txt", "kept");
    ListSizes({{8, 8}});
    window_->convertImages();
    EXPECT_EQ(events_, std::vector<std::string>{"msg:Error saving XML file."});
    EXPECT_EQ(Sandbox::ReadFile(box_.PathOf("toolbar.xml.txt/keep.txt")), "kept");
}

TEST_F(PackerTest, FolderWithoutParentGivesTheSavingMessage) {
    ListSizes({{8, 8}});
    window_->parentFolder = New<FolderItem>("/");
    window_->convertImages();
    EXPECT_EQ(events_, std::vector<std::string>{"msg:Error saving XML file."});
}

TEST_F(PackerTest, BothSavesFailingGivesPictureCreationFailed) {
    ListSizes({{8, 8}, {9, 9}});
    // No temporary file can be made while TMPDIR names a missing folder. The run has to end with
    // this one message and without an output file.
    setenv("TMPDIR", box_.PathOf("no/such/folder").c_str(), 1);
    window_->convertImages();
    setenv("TMPDIR", tmp_.c_str(), 1);
    EXPECT_EQ(events_, std::vector<std::string>{"msg:Picture creation failed!"});
    EXPECT_FALSE(fs::exists(output_));
}

TEST_F(PackerTest, SheetTooWideBeepsThenSaysSoAndWritesNothing) {
    // The smallest width that no longer fits: the picture itself is allowed, but its column is
    // doubled for the mask, and 2 x (kMaxSide / 2 + 1) exceeds kMaxSide by one or two.
    auto wide = NewPicture(Picture::kMaxSide / 2 + 1, 1, 32);
    ASSERT_TRUE(wide);
    List({wide});
    window_->convertImages();
    EXPECT_EQ(events_, (std::vector<std::string>{"beep", "msg:Not enough memory to create the large picture."}));
    EXPECT_FALSE(fs::exists(output_));
}

TEST_F(PackerTest, SheetTooTallIsRefusedTheSameWay) {
    // Two pictures of the largest side in one column need a sheet taller than any picture can be.
    auto tall = NewPicture(1, Picture::kMaxSide, 32);
    ASSERT_TRUE(tall);
    // Five is the smallest count that stacks two pictures, since up to four stand one to a column.
    // The rows can share one picture object.
    List(std::vector<Ref<Picture>>(5, tall));
    window_->convertImages();
    EXPECT_EQ(events_, (std::vector<std::string>{"beep", "msg:Not enough memory to create the large picture."}));
    EXPECT_FALSE(fs::exists(output_));
}

} // namespace
