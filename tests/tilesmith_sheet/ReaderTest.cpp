/*
 * Tests pictureUnpackerClass, which takes a packed document as text or as a file and answers its
 * pictures by name or by position. The sheets and documents come from the sheetfiles helpers, so
 * the reader is checked without the packer. Work falls into two stages: the constructor reads the
 * document and leaves its result in initialized and lastError, with codes from 1 to 5 for trouble,
 * and each lookup then sets lastError to 0, or to 7 when it answers defaultPicture. The result of
 * the reading must therefore be checked before the first lookup.
 */
#include "SheetFiles.h"
#include "TestSupport.h"
#include "pictureUnpackerClass.h"

#include "core/Dictionary.h"
#include "files/FolderItem.h"
#include "graphics/Picture.h"
#include "graphics/RGBSurface.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <ostream>
#include <regex>

using namespace testsupport;
using sheetfiles::IconPlace;

namespace {

// Keeps the reader's temporary files in a folder of the test's own, so that leftovers show.
class ReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("TMPDIR");
        // An unset variable and an empty one look the same in oldTmp_; hadTmp_ tells TearDown
        // whether to set the variable again or to remove it.
        oldTmp_ = old ? old : "";
        hadTmp_ = old != nullptr;
        tmp_ = box_.MakeFolder("tmp");
        setenv("TMPDIR", tmp_.c_str(), 1);
    }
    void TearDown() override {
        EXPECT_TRUE(sheetfiles::TempPictures(tmp_).empty()) << "a temporary sheet file was left behind";
        if (hadTmp_)
            setenv("TMPDIR", oldTmp_.c_str(), 1);
        else
            unsetenv("TMPDIR");
    }

    // Two pictures in one column (20 and 16 wide), one in a second column: the geometry that the
    // writer produces, narrow mask at the column's right half included.
    void MakeThreeIconDocument() {
        icons_ = {MakeIcon(20, 12, 1), MakeIcon(16, 16, 2), MakeIcon(9, 7, 3)};
        places_ = {{"wide.png", 0, 0, 20, 12}, {"narrow.png", 0, 12, 16, 16}, {"other.png", 40, 0, 9, 7}};
        // The first column is 20 wide, so its masks start at x = 20 and the second column at 40;
        // there the mask of the picture 9 wide starts at 49 and the sheet ends at 58. The height
        // is 12 + 16 = 28. The last argument lists the x of each mask.
        auto sheet = sheetfiles::ComposeSheet(58, 28, icons_, places_, {20, 20, 49});
        payload_ = sheetfiles::Payload(sheet);
        text_ = sheetfiles::Document(payload_, places_);
    }

    // The lookups overwrite lastError with 7, so a caller that wants the code of the failed
    // reading has to check it before calling this. The reader is passed as non-const for the same
    // reason.
    static void ExpectUninitialised(pictureUnpackerClass& r) {
        EXPECT_FALSE(r.initialized);
        EXPECT_EQ(r.pictureCount(), 0);
        EXPECT_EQ(r.pictureName(0), "");
        EXPECT_EQ(r.returnPicture("a.png"), r.defaultPicture);
        EXPECT_EQ(r.lastError, 7);
        EXPECT_EQ(r.returnPicture(0), r.defaultPicture);
        EXPECT_EQ(r.lastError, 7);
    }

    Sandbox box_;
    std::string tmp_, oldTmp_;
    bool hadTmp_ = false;
    std::vector<Ref<Picture>> icons_;
    std::vector<IconPlace> places_;
    std::string payload_, text_;
};

TEST_F(ReaderTest, ServesEveryPictureWithItsMaskFromTextAndFromFile) {
    MakeThreeIconDocument();
    auto path = box_.WriteFile("icons.xml.txt", text_);
    // One reader is built from the text and one from a file with the same text, so both
    // constructors go through the same checks.
    for (auto reader : {New<pictureUnpackerClass>(text_), New<pictureUnpackerClass>(New<FolderItem>(path))}) {
        ASSERT_EQ(reader->lastError, 0);
        ASSERT_TRUE(reader->initialized);
        ASSERT_EQ(reader->pictureCount(), 3);
        for (std::size_t i = 0; i < icons_.size(); ++i) {
            auto p = reader->returnPicture(places_[i].name);
            EXPECT_EQ(reader->lastError, 0);
            EXPECT_EQ(ComparePictures(p, icons_[i]), "") << places_[i].name;
        }
        // Lookups by position agree with lookups by name, and answer the stored objects.
        for (int32_t i = 0; i < reader->pictureCount(); ++i)
            EXPECT_EQ(reader->returnPicture(i), reader->returnPicture(reader->pictureName(i)));
    }
}

TEST_F(ReaderTest, LineBreaksOfThePayloadDoNotMatter) {
    MakeThreeIconDocument();
    std::string unbroken = std::regex_replace(payload_, std::regex("\r?\n"), "");
    std::string lf = std::regex_replace(payload_, std::regex("\r\n"), "\n");
    // Built from the version with plain line feeds, because replacing line feeds in a text that
    // already has carriage returns would double those.
    std::string crlf = std::regex_replace(lf, std::regex("\n"), "\r\n");
    // Thirteen is not a multiple of four, so the breaks fall inside the groups of four Base64
    // characters. The space and the tab show that other white space has to be ignored too.
    std::string odd = std::regex_replace(unbroken, std::regex("(.{13})"), "$1 \n\t");
    // Guards the test itself: if the payload had no line breaks, the variants would hardly differ
    // and prove little.
    ASSERT_NE(unbroken, payload_);
    for (const auto& payload : {unbroken, lf, crlf, odd}) {
        pictureUnpackerClass reader(sheetfiles::Document(payload, places_));
        ASSERT_EQ(reader.lastError, 0);
        for (std::size_t i = 0; i < icons_.size(); ++i)
            EXPECT_EQ(ComparePictures(reader.returnPicture(places_[i].name), icons_[i]), "");
    }
}

// The writer puts every mask of a column at the column's right half; a narrow picture's mask is
// found there, not right after the picture's own width.
TEST_F(ReaderTest, NarrowPictureMaskIsTakenFromTheColumnsRightHalf) {
    MakeThreeIconDocument();
    pictureUnpackerClass reader(text_);
    // The column is 20 wide and this picture 16, so its mask starts at x = 20. A mask cut at x =
    // 16 would begin with four columns of bare sheet and lose the last four of the real mask.
    auto narrow = reader.returnPicture("narrow.png");
    ASSERT_TRUE(narrow->HasMask());
    EXPECT_EQ(ComparePictures(narrow, icons_[1]), "");
}

// One way to make the reading fail. make gets the sandbox for cases that need a file, and a
// payload that is a valid 8 x 8 picture, so that a case can break one thing and leave the rest
// sound.
struct FailureCase {
    const char* label;
    std::function<Ref<pictureUnpackerClass>(Sandbox&, const std::string& payload)> make;
    int32_t lastError;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.label; }

class ReaderFailureTest : public ReaderTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ReaderFailureTest, FailsWithItsCodeAndAnswersAsUninitialised) {
    std::string payload = sheetfiles::Payload(MakeIcon(8, 8, 4));
    auto reader = GetParam().make(box_, payload);
    // Has to come before ExpectUninitialised, whose lookups replace the code with 7.
    EXPECT_EQ(reader->lastError, GetParam().lastError);
    ASSERT_TRUE(reader->defaultPicture);
    ExpectUninitialised(*reader);
}

// Width and height are passed as text, so that the cases can write zero, negative and huge values.
std::string iconXml(const std::string& w, const std::string& h) {
    return "<icon name=\"a.png\" xpos=\"0\" ypos=\"0\" width=\"" + w + "\" height=\"" + h + "\"/>";
}

// Builds the order that the reader expects, with the sheet as the first child of the root and the
// icons after it. The IconFirst case spells out its document itself in order to break that order.
std::string withSheet(const std::string& payload, const std::string& icons) {
    return "<root><gridpicture><![CDATA[" + payload + "]]></gridpicture>" + icons + "</root>";
}

Ref<pictureUnpackerClass> fromText(const std::string& s) { return New<pictureUnpackerClass>(s); }

// The codes group the causes: 1 when there is no file to read, which includes a folder in its
// place, 2 when the text is not well-formed XML, 4 when it is empty, and 5 when the XML is sound
// but the sheet or an icon cannot be used. An empty file gives 4 and not 1, because it could be
// read. The null file is passed as a typed Ref, so that it selects the constructor for files and
// not the one for text.
INSTANTIATE_TEST_SUITE_P(
    Table, ReaderFailureTest,
    ::testing::Values(
        FailureCase{"NilFile", [](Sandbox&, const std::string&) { return New<pictureUnpackerClass>(Ref<FolderItem>()); }, 1},
        FailureCase{"MissingFile",
                    [](Sandbox& b, const std::string&) {
                        return New<pictureUnpackerClass>(New<FolderItem>(b.PathOf("none.xml.txt")));
                    },
                    1},
        FailureCase{"FolderAsFile",
                    [](Sandbox& b, const std::string&) {
                        return New<pictureUnpackerClass>(New<FolderItem>(b.MakeFolder("dir.xml.txt")));
                    },
                    1},
        FailureCase{"EmptyText", [](Sandbox&, const std::string&) { return fromText(""); }, 4},
        FailureCase{"EmptyFile",
                    [](Sandbox& b, const std::string&) {
                        return New<pictureUnpackerClass>(New<FolderItem>(b.WriteFile("empty.xml.txt", "")));
                    },
                    4},
        FailureCase{"NotXml", [](Sandbox&, const std::string& p) { return fromText("<root><gridpicture>" + p); }, 2},
        FailureCase{"PlainText", [](Sandbox&, const std::string&) { return fromText("just some text"); }, 2},
        FailureCase{"RootWithoutChildren", [](Sandbox&, const std::string&) { return fromText("<root/>"); }, 5},
        FailureCase{"IconFirst",
                    [](Sandbox&, const std::string& p) {
                        return fromText("<root>" + iconXml("8", "8") + "<gridpicture><![CDATA[" + p +
                                        "]]></gridpicture></root>");
                    },
                    5},
        FailureCase{"SheetWithoutPayload",
                    [](Sandbox&, const std::string&) {
                        return fromText("<root><gridpicture/>" + iconXml("8", "8") + "</root>");
                    },
                    5},
        FailureCase{"PayloadNoPicture",
                    [](Sandbox&, const std::string&) { return fromText(withSheet("aGVsbG8gd29ybGQ=", iconXml("8", "8"))); },
                    5},
        FailureCase{"PayloadEmpty", [](Sandbox&, const std::string&) { return fromText(withSheet("", "")); }, 5},
        FailureCase{"ZeroWidth", [](Sandbox&, const std::string& p) { return fromText(withSheet(p, iconXml("0", "8"))); }, 5},
        FailureCase{"NegativeHeight",
                    [](Sandbox&, const std::string& p) { return fromText(withSheet(p, iconXml("8", "-3"))); }, 5},
        FailureCase{"HugeIcon",
                    [](Sandbox&, const std::string& p) {
                        // Each side still fits into 32 bits, so the number itself can be read, but
                        // the product of the two is about 10 to the power of 16. The icon has to
                        // be refused because of its size.
                        return fromText(withSheet(p, iconXml("99999999", "99999999")));
                    },
                    5}),
    [](const auto& info) { return std::string(info.param.label); });

// The counterpart to the failure table: a sheet without icons is a valid document, so the reader
// is initialised with code 0 and no pictures. Only the lookup of a name fails.
TEST_F(ReaderTest, DocumentWithOnlyTheSheetServesNothingWithoutFailure) {
    pictureUnpackerClass reader(sheetfiles::Document(sheetfiles::Payload(MakeIcon(4, 4, 1)), {}));
    EXPECT_EQ(reader.lastError, 0);
    EXPECT_TRUE(reader.initialized);
    EXPECT_EQ(reader.pictureCount(), 0);
    EXPECT_EQ(reader.returnPicture("a.png"), reader.defaultPicture);
    EXPECT_EQ(reader.lastError, 7);
}

TEST_F(ReaderTest, SkipsEveryChildThatIsNoIcon) {
    auto a = MakeIcon(6, 6, 1);
    std::string p = sheetfiles::Payload(sheetfiles::ComposeSheet(12, 6, {a}, {{"a.png", 0, 0, 6, 6}}, {6}));
    // The comment, the second sheet, the unknown element and the element Icon must all be passed
    // over. Icon has complete attributes, so only its capital letter rules it out. The real icon
    // has its attributes in another order and one extra, and must still be found.
    std::string text = "<root><gridpicture><![CDATA[" + p + "]]></gridpicture>\n  <!-- note -->\n" +
                       "<gridpicture><![CDATA[" + p + "]]></gridpicture><other name=\"b.png\"/><Icon name=\"c.png\" " +
                       "xpos=\"0\" ypos=\"0\" width=\"6\" height=\"6\"/>" +
                       "<icon height=\"6\" width=\"6\" extra=\"1\" ypos=\"0\" xpos=\"0\" name=\"a.png\"/>\n</root>";
    pictureUnpackerClass reader(text);
    ASSERT_EQ(reader.lastError, 0);
    ASSERT_EQ(reader.pictureCount(), 1);
    EXPECT_EQ(reader.pictureName(0), "a.png");
    EXPECT_EQ(ComparePictures(reader.returnPicture("a.png"), a), "");
}

TEST_F(ReaderTest, LaterIconOfTheSameNameReplacesTheEarlier) {
    auto first = MakeIcon(6, 6, 1), second = MakeIcon(6, 6, 2);
    // The two places called same.png lie at y = 0 and y = 12 and hold different pictures. The
    // later one must win, and the name must count once, both in pictureCount and in ppPictureDB.
    std::vector<IconPlace> places = {{"same.png", 0, 0, 6, 6}, {"other.png", 0, 6, 6, 6}, {"same.png", 0, 12, 6, 6}};
    auto sheet = sheetfiles::ComposeSheet(12, 18, {first, MakeIcon(6, 6, 3), second}, places, {6, 6, 6});
    pictureUnpackerClass reader(sheetfiles::Document(sheetfiles::Payload(sheet), places));
    ASSERT_EQ(reader.pictureCount(), 2);
    EXPECT_EQ(ComparePictures(reader.returnPicture("same.png"), second), "");
    EXPECT_EQ(reader.ppPictureDB->Count(), 2);
}

TEST_F(ReaderTest, PositionsOutsideTheListAnswerTheDefaultAndAGoodLookupResetsTheCode) {
    MakeThreeIconDocument();
    pictureUnpackerClass reader(text_);
    int32_t count = reader.pictureCount();
    // Valid positions run from 0 to count - 1, so the values tried are one below, one above and
    // one far beyond.
    for (int32_t i : {-1, count, 1000}) {
        // A good lookup sets the code to 0 first. That makes it visible that pictureName leaves
        // the code alone, both here at 0 and further down at 7.
        reader.returnPicture(0);
        EXPECT_EQ(reader.pictureName(i), "");
        EXPECT_EQ(reader.lastError, 0) << "pictureName leaves the code";
        EXPECT_EQ(reader.returnPicture(i), reader.defaultPicture);
        EXPECT_EQ(reader.lastError, 7);
        EXPECT_EQ(reader.pictureName(i), "");
        EXPECT_EQ(reader.lastError, 7);
    }
    EXPECT_EQ(reader.returnPicture("no such.png"), reader.defaultPicture);
    EXPECT_EQ(reader.lastError, 7);
    EXPECT_NE(reader.returnPicture("wide.png"), reader.defaultPicture);
    EXPECT_EQ(reader.lastError, 0);
    // Sets the code to 7 again, so that the good lookup by position has something to reset, as the
    // lookup by name had before.
    reader.returnPicture(-1);
    EXPECT_NE(reader.returnPicture(count - 1), reader.defaultPicture);
    EXPECT_EQ(reader.lastError, 0);
}

TEST_F(ReaderTest, NilFileLeavesCodeOneUntilTheFirstLookup) {
    // The braces matter: with round brackets this line would declare a function named reader and
    // create no object.
    pictureUnpackerClass reader{Ref<FolderItem>()};
    EXPECT_EQ(reader.lastError, 1);
    EXPECT_EQ(reader.pictureCount(), 0);
    EXPECT_EQ(reader.pictureName(0), "");
    EXPECT_EQ(reader.lastError, 1);
    EXPECT_EQ(reader.returnPicture("anything"), reader.defaultPicture);
    // The lookup replaces the 1 of the failed reading with 7, so the cause is lost unless it was
    // checked before.
    EXPECT_EQ(reader.lastError, 7);
}

TEST_F(ReaderTest, NamesHoldAnyTextAndRoundTrip) {
    // The first literal is split so that the c of che is not taken into the hex escape before it.
    // The last name has a leading space and a double space, which must not be trimmed or merged.
    std::vector<std::string> names = {"fl\xC3\xA8" "che \xE2\x86\x92.png", "a<b>&\"c'.png", "\xE6\xBC\xA2\xE5\xAD\x97.PNG",
                                      " spaced  name .png"};
    std::vector<IconPlace> places;
    std::vector<Ref<Picture>> pictures;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The pictures stand in one column, 5 apart, so four of them need a height of 20 and, with
        // their masks at x = 5, a width of 10.
        places.push_back({names[i], 0, int32_t(i) * 5, 5, 5});
        pictures.push_back(MakeIcon(5, 5, int(i)));
    }
    auto sheet = sheetfiles::ComposeSheet(10, 20, pictures, places, {5, 5, 5, 5});
    auto path = box_.WriteFile("names.xml.txt", sheetfiles::Document(sheetfiles::Payload(sheet), places));
    pictureUnpackerClass reader(New<FolderItem>(path));
    ASSERT_EQ(reader.pictureCount(), int32_t(names.size()));
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(ComparePictures(reader.returnPicture(names[i]), pictures[i]), "") << names[i];
}

// A rectangle outside the sheet is no failure, in contrast to a width of zero: far.png lies wholly
// outside the 12 x 6 sheet and still counts, with the size that its icon asks for.
TEST_F(ReaderTest, RectanglesReachingOutsideTheSheetAreCutAsFarAsTheSheetGoes) {
    auto a = MakeIcon(6, 6, 1);
    auto sheet = sheetfiles::ComposeSheet(12, 6, {a}, {{"a.png", 0, 0, 6, 6}}, {6});
    pictureUnpackerClass reader(sheetfiles::Document(
        sheetfiles::Payload(sheet), {{"a.png", 0, 0, 6, 6}, {"far.png", 500, 500, 4, 4}, {"edge.png", -2, 3, 6, 6}}));
    ASSERT_EQ(reader.lastError, 0);
    EXPECT_EQ(reader.pictureCount(), 3);
    EXPECT_EQ(reader.returnPicture("far.png")->Width(), 4);
    auto edge = reader.returnPicture("edge.png");
    // The cut starts at x = -2, y = 3, so its pixel (2, 0) is the sheet's pixel (0, 3). The part
    // that overlaps must keep its offset and not slide to the left edge.
    EXPECT_EQ(edge->RGBSurface()->Pixel(2, 0), a->RGBSurface()->Pixel(0, 3));
}

TEST_F(ReaderTest, TemporaryFolderThatTakesNoFileGivesCodeThreeAndDefaultCuts) {
    MakeThreeIconDocument();
    setenv("TMPDIR", box_.PathOf("missing/folder").c_str(), 1);
    // Only the constructor runs with the missing folder; the variable is set back before the
    // lookups.
    pictureUnpackerClass reader(text_);
    setenv("TMPDIR", tmp_.c_str(), 1);
    EXPECT_EQ(reader.lastError, 3);
    // Unlike the other codes of the reading, 3 leaves the reader usable. The icons are still
    // counted, and a lookup succeeds and sets the code to 0.
    EXPECT_TRUE(reader.initialized);
    EXPECT_EQ(reader.pictureCount(), 3);
    auto cut = reader.returnPicture("wide.png");
    EXPECT_EQ(reader.lastError, 0);
    // wide.png starts at (0, 0), so its pixel (3, 3) must equal the same pixel of defaultPicture,
    // which takes the place of the sheet here.
    EXPECT_EQ(cut->RGBSurface()->Pixel(3, 3), reader.defaultPicture->RGBSurface()->Pixel(3, 3));
}

TEST_F(ReaderTest, DefaultPictureIsALightBlueSquareWithOutlineQuestionMarkAndMask) {
    pictureUnpackerClass reader{Ref<FolderItem>()};
    auto p = reader.defaultPicture;
    ASSERT_TRUE(p);
    ASSERT_EQ(p->Width(), 16);
    ASSERT_EQ(p->Height(), 16);
    auto* s = p->RGBSurface();
    const Color blue(0x66CCFF), black(0x000000);
    // The outline runs along 2 and 13 on both axes, which leaves 3 to 12 for the inside.
    for (int32_t i = 2; i <= 13; ++i) {
        EXPECT_EQ(s->Pixel(i, 2), black) << i;
        EXPECT_EQ(s->Pixel(i, 13), black) << i;
        EXPECT_EQ(s->Pixel(2, i), black) << i;
        EXPECT_EQ(s->Pixel(13, i), black) << i;
    }
    for (auto [x, y] : {std::pair{3, 3}, {12, 3}, {3, 12}, {12, 12}}) EXPECT_EQ(s->Pixel(x, y), blue);
    int white = 0;
    for (int32_t y = 3; y <= 12; ++y)
        for (int32_t x = 3; x <= 12; ++x) {
            Color c = s->Pixel(x, y);
            // A threshold is used instead of pure white, so slightly blended pixels of the glyph
            // still count. The blue ground cannot be counted by mistake, since its red part is
            // 0x66, or 102.
            if (c.Red() > 230 && c.Green() > 230 && c.Blue() > 230) ++white;
        }
    EXPECT_GE(white, 4) << "the white question mark";

    auto mask = p->Mask(false);
    ASSERT_TRUE(mask);
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 16; ++x) {
            // The mask is 0 over the square with its outline and 255 in the two-pixel border
            // around it. Comparing the red part is enough for a grey value.
            bool inside = x >= 2 && x <= 13 && y >= 2 && y <= 13;
            EXPECT_EQ(mask->RGBSurface()->Pixel(x, y).Red(), inside ? 0 : 255) << x << "," << y;
        }
}

} // namespace
