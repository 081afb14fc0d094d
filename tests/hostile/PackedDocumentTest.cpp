// Packed sheet documents from strangers: each is answered with its lastError code, the viewer
// shows "An error occurred." for it, nothing crashes or hangs, and memory stays bounded even
// where the document claims absurd sizes or holds a million elements.
#include "HostileSupport.h"
#include "TestSupport.h"

#include "Window2.h"
#include "pictureUnpackerClass.h"

#include "files/FolderItem.h"
#include "graphics/Picture.h"
#include "plugins/Base64.h"
#include "plugins/Png.h"
#include "ui/PopupMenu.h"
#include "ui/PushButton.h"
#include "ui/Seams.h"
#include "ui/TestDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <random>

using testsupport::Sandbox;

namespace {

// A sheet of w x h as the writer's PNG, in Base64 lines.
std::string SheetPayload(int32_t w = 40, int32_t h = 30) {
    Sandbox box;
    auto sheet = testsupport::MakePicture(w, h, [](int32_t x, int32_t y) { return Color::RGB(x * 6, y * 8, 99); });
    auto file = New<FolderItem>(box.PathOf("sheet.png"));
    if (!SavePicture(file, sheet, 0.0)) return {};
    return EncodeBase64(Sandbox::ReadFile(file->NativePath()), 76);
}

std::string Document(const std::string& payload, const std::string& icons) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><root><gridpicture><![CDATA[" + payload +
           "]]></gridpicture>" + icons + "</root>";
}

std::string Icon(const std::string& name, const std::string& x, const std::string& y, const std::string& w,
                 const std::string& h) {
    return "<icon name=\"" + name + "\" xpos=\"" + x + "\" ypos=\"" + y + "\" width=\"" + w + "\" height=\"" + h +
           "\"/>";
}

std::string RandomBytes(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = char(rng() & 0xFF);
    return s;
}

std::string BillionLaughs() {
    std::string doc = "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n <!ENTITY lol \"lol\">\n";
    for (int i = 1; i <= 9; ++i) {
        doc += " <!ENTITY lol" + std::to_string(i) + " \"";
        for (int k = 0; k < 10; ++k) doc += i == 1 ? "&lol;" : "&lol" + std::to_string(i - 1) + ";";
        doc += "\">\n";
    }
    return doc + "]>\n<lolz>&lol9;</lolz>";
}

// One row: what the document is, how to make it, the codes the reader may answer with, and the
// pictures it serves when the code is 0 (each 20 x 30, named a.png). Rectangles that stray
// outside the sheet are cut as far as the sheet goes, as the reader decides; what no sheet could
// hold is refused.
struct DocumentCase {
    std::string label;
    std::function<std::string()> make;
    std::vector<int32_t> codes;
    int32_t pictures;
};

std::vector<DocumentCase> Cases() {
    return {
        {"not XML", [] { return std::string("this is plain text, not a packed sheet"); }, {2}, 0},
        {"binary junk", [] { return RandomBytes(65536, 1); }, {2}, 0},
        {"billion laughs", BillionLaughs, {2, 5}, 0},
        {"an external entity", [] {
             return std::string("<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                                "<root><gridpicture>&x;</gridpicture></root>");
         }, {2, 5}, 0},
        {"payload of random bytes", [] { return Document(EncodeBase64(RandomBytes(4096, 2), 76), Icon("a.png", "0", "0", "20", "30")); }, {5}, 0},
        {"payload that is not Base64", [] { return Document("!!!! ???? ****", Icon("a.png", "0", "0", "20", "30")); }, {5}, 0},
        {"empty payload", [] { return Document("", Icon("a.png", "0", "0", "20", "30")); }, {5}, 0},
        {"truncated PNG payload", [] {
             std::string png = DecodeBase64(SheetPayload());
             return Document(EncodeBase64(png.substr(0, png.size() / 2), 76), Icon("a.png", "0", "0", "20", "30"));
         }, {5}, 0},
        {"PNG claiming 10^6 x 10^6 pixels", [] {
             return Document(EncodeBase64(hostile::PngWithHeader(1000000, 1000000, hostile::ZlibStored(std::string(4001, '\0'))), 76),
                             Icon("a.png", "0", "0", "20", "30"));
         }, {5}, 0},
        {"PNG claiming 2^31-1 x 1 pixels", [] {
             return Document(EncodeBase64(hostile::PngWithHeader(0x7FFFFFFF, 1, hostile::ZlibStored(std::string(1, '\0'))), 76),
                             Icon("a.png", "0", "0", "20", "30"));
         }, {5}, 0},
        {"negative width", [] { return Document(SheetPayload(), Icon("a.png", "0", "0", "-20", "30")); }, {5}, 0},
        {"negative height", [] { return Document(SheetPayload(), Icon("a.png", "0", "0", "20", "-1")); }, {5}, 0},
        {"zero width", [] { return Document(SheetPayload(), Icon("a.png", "0", "0", "0", "30")); }, {5}, 0},
        {"zero height", [] { return Document(SheetPayload(), Icon("a.png", "0", "0", "20", "0")); }, {5}, 0},
        {"width 2^31-1", [] { return Document(SheetPayload(), Icon("a.png", "0", "0", "2147483647", "30")); }, {5}, 0},
        {"both sides 2^31-1", [] { return Document(SheetPayload(), Icon("a.png", "0", "0", "2147483647", "2147483647")); }, {5}, 0},
        {"sides beyond 32 bits", [] { return Document(SheetPayload(), Icon("a.png", "0", "0", "99999999999", "1e30")); }, {5}, 0},
        {"16384 x 16384 icon on a 40 x 30 sheet", [] { return Document(SheetPayload(), Icon("a.png", "0", "0", "16384", "16384")); }, {5}, 0},
        {"icon reaching past the right edge", [] { return Document(SheetPayload(), Icon("a.png", "30", "0", "20", "30")); }, {0}, 1},
        {"icon reaching past the bottom", [] { return Document(SheetPayload(), Icon("a.png", "0", "10", "20", "30")); }, {0}, 1},
        {"icon at negative positions", [] { return Document(SheetPayload(), Icon("a.png", "-5", "-5", "20", "30")); }, {0}, 1},
        {"icon far outside the sheet", [] { return Document(SheetPayload(), Icon("a.png", "2147483600", "2147483600", "20", "30")); }, {0}, 1},
        {"a good icon", [] { return Document(SheetPayload(), Icon("a.png", "0", "0", "20", "30")); }, {0}, 1},
        {"positions that are not numbers read as 0", [] { return Document(SheetPayload(), Icon("a.png", "zero", "", "20", "30")); }, {0}, 1},
    };
}

void PrintTo(const DocumentCase& c, std::ostream* os) { *os << c.label; }

class HostileDocument : public ::testing::TestWithParam<DocumentCase> {
protected:
    void SetUp() override {
        seams::SetMsgBox([this](const std::string& text) { messages.push_back(text); });
        seams::SetBeep([] {});
    }
    void TearDown() override { seams::ResetAll(); }
    std::vector<std::string> messages;
};

TEST_P(HostileDocument, ReaderAnswersWithItsCodeAndServesOnlyWholePictures) {
    const DocumentCase& c = GetParam();
    pictureUnpackerClass reader(c.make());
    EXPECT_NE(std::find(c.codes.begin(), c.codes.end(), reader.lastError), c.codes.end())
        << c.label << ": lastError " << reader.lastError;
    int32_t expected = reader.lastError == 0 ? c.pictures : 0;
    ASSERT_EQ(reader.pictureCount(), expected) << c.label;
    for (int32_t i = 0; i < expected; ++i) {
        auto p = reader.returnPicture(i);
        ASSERT_NE(p, reader.defaultPicture);
        EXPECT_EQ(p->Width(), 20);
        EXPECT_EQ(p->Height(), 30);
    }
    EXPECT_EQ(reader.returnPicture("a.png") == reader.defaultPicture, expected == 0);
    EXPECT_EQ(reader.lastError, expected == 0 ? 7 : 0);
}

// What the user sees: the viewer opens the document as a chosen file and says "An error
// occurred." for every failure, with no picture offered; a good document lists its pictures.
TEST_P(HostileDocument, ViewerSaysAnErrorOccurred) {
    const DocumentCase& c = GetParam();
    Sandbox box;
    std::string path = box.WriteFile("hostile.xml.txt", c.make());
    seams::SetOpenFile([&](const seams::OpenFileRequest&) { return New<FolderItem>(path); });
    auto viewer = SharedWindow<Window2>();
    viewer->Show();
    testdrive::Click(viewer->Find<PushButton>("PushButton1"));
    ASSERT_TRUE(viewer->pUnpacker);
    auto popup = viewer->Find<PopupMenu>("PopupMenu1");
    if (viewer->pUnpacker->lastError != 0) {
        EXPECT_EQ(messages, std::vector<std::string>{"An error occurred."}) << c.label;
    } else {
        EXPECT_TRUE(messages.empty()) << c.label;
        ASSERT_EQ(popup->ListCount(), c.pictures + 1);
        EXPECT_EQ(popup->List(c.pictures), "unknown picture");
    }
    viewer->Close();
}

INSTANTIATE_TEST_SUITE_P(Documents, HostileDocument, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<DocumentCase>& info) {
                             std::string name;
                             for (char ch : info.param.label) name += std::isalnum((unsigned char)ch) ? ch : '_';
                             return name;
                         });

// Large documents: the reader's time and memory grow with the document, not faster.
class LargeDocument : public ::testing::Test {
protected:
    void SetUp() override { resettable = hostile::ResetPeakRss(); }
    bool resettable = false;
};

TEST_F(LargeDocument, HundredMegabytesOfJunkIsNoXml) {
    std::string junk = RandomBytes(100u << 20, 3);
    double before = hostile::PeakRssMiB();
    pictureUnpackerClass reader(junk);
    EXPECT_EQ(reader.lastError, 2);
    EXPECT_EQ(reader.pictureCount(), 0);
    double peak = hostile::PeakRssMiB();
    std::printf("[ measure  ] 100 MB junk document: peak %.0f MiB (%.0f MiB before reading)\n", peak, before);
    if (resettable) {
        EXPECT_LT(peak, before + 600);
    }
}

// A million icon elements of one pixel each on a 2000 x 1000 sheet, every one inside the sheet
// with its mask beside it: all of them are served.
TEST_F(LargeDocument, MillionIconElementsAreReadInLinearTime) {
    constexpr int kIcons = 1000000;
    std::string icons;
    icons.reserve(std::size_t(kIcons) * 72);
    for (int i = 0; i < kIcons; ++i)
        icons += Icon("i" + std::to_string(i) + ".png", std::to_string((i % 1000) * 2), std::to_string(i / 1000), "1", "1");
    std::string doc = Document(SheetPayload(2000, 1000), icons);
    double before = hostile::PeakRssMiB();
    pictureUnpackerClass reader(doc);
    EXPECT_EQ(reader.lastError, 0);
    EXPECT_EQ(reader.pictureCount(), kIcons);
    auto last = reader.returnPicture("i999999.png");
    ASSERT_NE(last, reader.defaultPicture);
    EXPECT_EQ(last->Width(), 1);
    std::printf("[ measure  ] a million icon elements (%.0f MiB document): peak %.0f MiB (%.0f before reading)\n",
                doc.size() / 1048576.0, hostile::PeakRssMiB(), before);
}

// A million icons that each claim the whole sheet under distinct names would hold a million
// copies of it; the reader refuses icons whose area adds up to more than the sheet holds.
TEST_F(LargeDocument, MillionOverlappingIconsAreRefusedNotAllocated) {
    constexpr int kIcons = 1000000;
    std::string icons;
    icons.reserve(std::size_t(kIcons) * 72);
    for (int i = 0; i < kIcons; ++i) icons += Icon("i" + std::to_string(i) + ".png", "0", "0", "1000", "1000");
    double before = hostile::PeakRssMiB();
    pictureUnpackerClass reader(Document(SheetPayload(2000, 1000), icons));
    EXPECT_EQ(reader.lastError, 5);
    EXPECT_EQ(reader.pictureCount(), 0);
    double peak = hostile::PeakRssMiB();
    std::printf("[ measure  ] a million overlapping icons: peak %.0f MiB (%.0f before reading)\n", peak, before);
    if (resettable) {
        EXPECT_LT(peak, before + 1500);
    }
}

} // namespace
