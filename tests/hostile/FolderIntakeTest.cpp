// Folders from strangers, dropped on the packer window: files that cannot be read, links that
// go round in circles, names no XML can hold as they are, and files that vanish while the folder
// is listed. The listing finishes, lists what it can read, and the packed document stays
// well-formed XML that reads back.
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

#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using testsupport::ComparePictures;
using testsupport::MakeIcon;
using testsupport::Sandbox;

namespace {

class FolderIntake : public ::testing::Test {
protected:
    void SetUp() override {
        seams::SetMsgBox([this](const std::string& text) { messages.push_back(text); });
        seams::SetBeep([] {});
        folder = box.MakeFolder("icons");
        window = SharedWindow<Window1>();
    }
    void TearDown() override {
        window->Close();
        seams::ResetAll();
    }

    void SavePng(const std::string& name, const Ref<Picture>& picture) {
        ASSERT_TRUE(SavePicture(New<FolderItem>(folder + "/" + name), picture, 0.0)) << name;
    }
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (int32_t i = 0; i < window->inputLB->ListCount(); ++i) rows.push_back(window->inputLB->Cell(i, 0));
        return rows;
    }
    std::string Packed() const { return Sandbox::ReadFile(box.PathOf("icons.xml.txt")); }

    Sandbox box;
    std::string folder;
    Ref<Window1> window;
    std::vector<std::string> messages;
};

// One item that passes the listing's tests by its name but holds no picture that can be read.
struct UnreadableCase {
    std::string label;
    std::function<void(const std::string& folder)> make;
    bool asUnprivilegedUser;
};

void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.label; }

class UnreadableItem : public FolderIntake, public ::testing::WithParamInterface<UnreadableCase> {};

// As root, file permissions do not stop a read. The mode-000 case reads the folder with the
// thread's file-system user switched to nobody, which takes root's override away on this thread
// only; the other cases fail the read in ways that permissions play no part in.
std::vector<UnreadableCase> UnreadableCases() {
    auto write = [](const std::string& path, const std::string& bytes) {
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    };
    return {
        {"a named pipe that no one writes", [](const std::string& d) { ASSERT_EQ(mkfifo((d + "/pipe.png").c_str(), 0644), 0); }, false},
        {"a folder named like a picture", [](const std::string& d) { fs::create_directory(d + "/folder.png"); }, false},
        {"a link to nothing", [](const std::string& d) { fs::create_symlink(d + "/nowhere", d + "/gone.png"); }, false},
        {"a link to a file whose read fails", [](const std::string& d) { fs::create_symlink("/proc/self/mem", d + "/mem.png"); }, false},
        {"two links to each other", [](const std::string& d) {
             fs::create_symlink(d + "/loop-b.png", d + "/loop-a.png");
             fs::create_symlink(d + "/loop-a.png", d + "/loop-b.png");
         }, false},
        {"a link to itself", [](const std::string& d) { fs::create_symlink(d + "/self.png", d + "/self.png"); }, false},
        {"a link to its own folder", [](const std::string& d) { fs::create_symlink(".", d + "/here.png"); }, false},
        {"a link to the folder above", [](const std::string& d) { fs::create_symlink("..", d + "/up.png"); }, false},
        {"an empty file", [=](const std::string& d) { write(d + "/empty.png", ""); }, false},
        {"text named like a picture", [=](const std::string& d) { write(d + "/text.png", "just text\n"); }, false},
        {"a PNG cut short", [=](const std::string& d) {
             Sandbox scratch;
             auto f = New<FolderItem>(scratch.PathOf("whole.png"));
             SavePicture(f, MakeIcon(32, 32, 3), 0.0);
             std::string bytes = Sandbox::ReadFile(f->NativePath());
             write(d + "/short.png", bytes.substr(0, bytes.size() / 2));
         }, false},
        {"a PNG claiming 10^6 x 10^6 pixels", [=](const std::string& d) {
             write(d + "/huge.png", hostile::PngWithHeader(1000000, 1000000, hostile::ZlibStored(std::string(4001, '\0'))));
         }, false},
        {"a PNG of mode 000", [=](const std::string& d) {
             Sandbox scratch;
             auto f = New<FolderItem>(scratch.PathOf("whole.png"));
             SavePicture(f, MakeIcon(8, 8, 4), 0.0);
             write(d + "/locked.png", Sandbox::ReadFile(f->NativePath()));
             ASSERT_EQ(chmod((d + "/locked.png").c_str(), 0), 0);
         }, true},
    };
}

TEST_P(UnreadableItem, IsLeftOutAndTheRestOfTheFolderListed) {
    const UnreadableCase& c = GetParam();
    SavePng("a-good.png", MakeIcon(16, 16, 1));
    SavePng("z-good.png", MakeIcon(24, 8, 2));
    c.make(folder);
    std::unique_ptr<hostile::ScopedUnprivilegedFiles> nobody;
    if (c.asUnprivilegedUser) {
        // The sandbox is root's and closed to others, and the PNG plug-in writes files for their
        // owner alone; nobody must be able to list the folder and read the good files.
        ASSERT_EQ(chmod(box.Path().c_str(), 0755), 0);
        for (const char* good : {"/a-good.png", "/z-good.png"}) ASSERT_EQ(chmod((folder + good).c_str(), 0644), 0);
        nobody = std::make_unique<hostile::ScopedUnprivilegedFiles>();
        if (!nobody->Active()) GTEST_SKIP() << "the file-system user of this thread cannot be changed here";
        if (FILE* f = std::fopen((folder + "/locked.png").c_str(), "rb")) {
            std::fclose(f);
            GTEST_SKIP() << "a file of mode 000 is still readable as nobody here";
        }
    }
    window->loadFolder(New<FolderItem>(folder));
    nobody.reset();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"a-good.png", "z-good.png"})) << c.label;
    EXPECT_EQ(window->inputLB->Cell(1, 1), "24 x 8");

    window->convertImages();
    EXPECT_TRUE(messages.empty()) << messages.front();
    pictureUnpackerClass reader(New<FolderItem>(box.PathOf("icons.xml.txt")));
    EXPECT_EQ(reader.lastError, 0);
    EXPECT_EQ(reader.pictureCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(Folders, UnreadableItem, ::testing::ValuesIn(UnreadableCases()),
                         [](const ::testing::TestParamInfo<UnreadableCase>& info) {
                             std::string name;
                             for (char ch : info.param.label) name += std::isalnum((unsigned char)ch) ? ch : '_';
                             return name;
                         });

// The name a packed document keeps for a file name: XML 1.0 cannot hold invalid UTF-8 or the
// control characters other than tab, line feed and carriage return, not even as character
// references, so each such byte or character is written as U+FFFD; everything else is kept.
std::string KeptName(const std::string& name) {
    const std::string replacement = "\xEF\xBF\xBD";
    std::string kept;
    for (std::size_t i = 0; i < name.size();) {
        unsigned char b = name[i];
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        if (extra == 0) {
            kept += (b < 0x20 && b != '\t' && b != '\n' && b != '\r') ? replacement : std::string(1, char(b));
            ++i;
            continue;
        }
        std::string sequence = extra > 0 ? name.substr(i, std::size_t(extra) + 1) : std::string();
        if (extra > 0 && sequence.size() == std::size_t(extra) + 1 && hostile::XmlCharacterProblem(sequence).empty()) {
            kept += sequence;
            i += sequence.size();
        } else {
            kept += replacement;
            ++i;
        }
    }
    return kept;
}

TEST_F(FolderIntake, NamesNoXmlCanHoldAreWrittenWellFormedAndReadBack) {
    const std::vector<std::string> names = {
        "new\nline.png",  "tab\there.png",      "carriage\rreturn.png", "bell\x07 and escape\x1b.png",
        "quote\"apostrophe'.png", "amp&ersand.png", "less<greater>.png", "cdata end ]]>.png",
        "bad utf8 \xff\xfe.png",  "cut sequence \xe6\x97.png", "\xc3\xa9t\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac.png",
        "  spaced  .png",  "&amp;.png",
    };
    std::vector<Ref<Picture>> pictures;
    for (std::size_t i = 0; i < names.size(); ++i) {
        pictures.push_back(MakeIcon(10 + int32_t(i), 12, int(i)));
        SavePng(names[i], pictures.back());
    }
    window->loadFolder(New<FolderItem>(folder));
    ASSERT_EQ(window->inputLB->ListCount(), int32_t(names.size()));

    window->convertImages();
    ASSERT_TRUE(messages.empty()) << messages.front();
    std::string doc = Packed();
    EXPECT_EQ(hostile::XmlCharacterProblem(doc), "");

    pictureUnpackerClass reader(doc);
    ASSERT_EQ(reader.lastError, 0);
    ASSERT_EQ(reader.pictureCount(), int32_t(names.size()));
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::string kept = KeptName(names[i]);
        EXPECT_EQ(ComparePictures(reader.returnPicture(kept), pictures[i]), "") << kept;
        EXPECT_EQ(reader.lastError, 0) << kept;
    }
}

// A window whose timer removes files from the folder while the packer window lists it: the
// listing yields once per item, and the timer runs in that yield.
class Saboteur : public Window {
public:
    std::function<void()> act;
    int32_t rowsWhenActed = -1;
    Ref<Listbox> watched;

protected:
    void CreateControls() override {
        auto timer = New<Timer>();
        Add(timer, "sabotage");
        timer->Period(1);
        timer->Action.Bind([this, t = timer.get()] {
            t->Mode(Timer::ModeOff);
            rowsWhenActed = watched->ListCount();
            act();
        });
        timer->Mode(Timer::ModeSingle);
    }
};

TEST_F(FolderIntake, FilesThatVanishWhileTheFolderIsListedAreLeftOut) {
    constexpr int kFiles = 600;
    auto name = [](int i) {
        char text[16];
        std::snprintf(text, sizeof text, "f%04d.png", i);
        return std::string(text);
    };
    for (int i = 0; i < kFiles; ++i) SavePng(name(i), MakeIcon(8, 8, i));
    auto saboteur = New<Saboteur>();
    saboteur->watched = window->inputLB;
    // Every file after the first 300 goes; some of them come back as folders of the same name.
    saboteur->act = [&] {
        for (int i = 300; i < kFiles; ++i) {
            fs::remove(folder + "/" + name(i));
            if (i % 50 == 0) fs::create_directory(folder + "/" + name(i));
        }
    };
    saboteur->Construct();
    window->loadFolder(New<FolderItem>(folder));

    ASSERT_GE(saboteur->rowsWhenActed, 0) << "the timer did not run while the folder was listed";
    ASSERT_LT(saboteur->rowsWhenActed, 300) << "the listing ended before the files vanished";
    std::vector<std::string> expected;
    for (int i = 0; i < 300; ++i) expected.push_back(name(i));
    EXPECT_EQ(Rows(), expected);

    window->convertImages();
    EXPECT_TRUE(messages.empty()) << messages.front();
    pictureUnpackerClass reader(New<FolderItem>(box.PathOf("icons.xml.txt")));
    EXPECT_EQ(reader.lastError, 0);
    EXPECT_EQ(reader.pictureCount(), 300);
    saboteur->Close();
}

} // namespace
