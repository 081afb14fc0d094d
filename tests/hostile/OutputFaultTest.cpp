// "Convert" where the packed file cannot be written: a read-only folder, a full disk, a folder
// in the file's place. The user sees "Error saving XML file.", and the packed file of an earlier
// conversion survives whole, with no stray file left beside it.
#include "HostileSupport.h"
#include "TestSupport.h"

#include "Window1.h"
#include "pictureUnpackerClass.h"

#include "files/FolderItem.h"
#include "graphics/Picture.h"
#include "graphics/RGBSurface.h"
#include "plugins/Png.h"
#include "ui/Listbox.h"
#include "ui/Seams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sys/stat.h>

namespace fs = std::filesystem;
using testsupport::MakeIcon;
using testsupport::Sandbox;

namespace {

// Noise does not compress, so a few of these make a document larger than the space left.
Ref<Picture> Noise(int32_t w, int32_t h, unsigned seed) {
    std::mt19937 rng(seed);
    return testsupport::MakePicture(w, h, [&](int32_t, int32_t) { return Color(rng() & 0xFFFFFF); });
}

std::set<std::string> Entries(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

class OutputFault : public ::testing::Test {
protected:
    void SetUp() override {
        seams::SetMsgBox([this](const std::string& text) { messages.push_back(text); });
        seams::SetBeep([] {});
        window = SharedWindow<Window1>();
    }
    void TearDown() override {
        window->Close();
        seams::ResetAll();
    }
    void SavePng(const std::string& path, const Ref<Picture>& picture) {
        ASSERT_TRUE(SavePicture(New<FolderItem>(path), picture, 0.0)) << path;
    }
    // Lists the folder and converts it, as a drop and "Convert" do.
    void Convert(const std::string& folder) {
        window->loadFolder(New<FolderItem>(folder));
        ASSERT_GT(window->inputLB->ListCount(), 0);
        window->convertImages();
    }

    // A first, successful conversion of a folder holding one icon; earlier is its packed file.
    void PackOneIcon(const std::string& icons, std::string& earlier) {
        fs::create_directory(icons);
        SavePng(icons + "/a.png", MakeIcon(16, 16, 1));
        Convert(icons);
        ASSERT_TRUE(messages.empty());
        earlier = Sandbox::ReadFile(icons + ".xml.txt");
        ASSERT_FALSE(earlier.empty());
    }

    Sandbox box;
    Ref<Window1> window;
    std::vector<std::string> messages;
};

TEST_F(OutputFault, ReadOnlyFolderKeepsTheEarlierFileWhole) {
    std::string mount = box.MakeFolder("mnt");
    hostile::ScopedTmpfs disk(mount, "1m");
    if (!disk.Mounted()) GTEST_SKIP() << disk.Reason() << "; as root, permissions alone cannot make a folder read-only";
    std::string icons = mount + "/icons", earlier;
    ASSERT_NO_FATAL_FAILURE(PackOneIcon(icons, earlier));
    SavePng(icons + "/b.png", MakeIcon(20, 20, 2));
    if (!disk.MakeReadOnly()) GTEST_SKIP() << disk.Reason();

    Convert(icons);
    EXPECT_EQ(messages, std::vector<std::string>{"Error saving XML file."});
    EXPECT_EQ(window->inputLB->ListCount(), 2);
    EXPECT_EQ(Sandbox::ReadFile(mount + "/icons.xml.txt"), earlier);
    EXPECT_EQ(Entries(mount), (std::set<std::string>{"icons", "icons.xml.txt"}));
}

TEST_F(OutputFault, FullDiskKeepsTheEarlierFileWhole) {
    std::string mount = box.MakeFolder("mnt");
    hostile::ScopedTmpfs disk(mount, "64k");
    if (!disk.Mounted()) GTEST_SKIP() << disk.Reason() << "; a full disk cannot be made without one";
    std::string icons = mount + "/icons", earlier;
    ASSERT_NO_FATAL_FAILURE(PackOneIcon(icons, earlier));

    SavePng(icons + "/b.png", Noise(48, 48, 2));
    SavePng(icons + "/c.png", Noise(48, 48, 3));
    // Fill the disk, then give back a few kilobytes: less than the new document needs.
    {
        std::ofstream filler(mount + "/filler", std::ios::binary);
        std::string block(4096, 'x');
        while (filler.write(block.data(), std::streamsize(block.size())) && filler.flush()) {}
    }
    std::error_code ec;
    fs::resize_file(mount + "/filler", fs::file_size(mount + "/filler") - 8192, ec);
    ASSERT_FALSE(ec) << ec.message();

    Convert(icons);
    EXPECT_EQ(messages, std::vector<std::string>{"Error saving XML file."});
    EXPECT_EQ(window->inputLB->ListCount(), 3);
    EXPECT_EQ(Sandbox::ReadFile(mount + "/icons.xml.txt"), earlier);
    EXPECT_EQ(Entries(mount), (std::set<std::string>{"filler", "icons", "icons.xml.txt"}));
    pictureUnpackerClass reader(earlier);
    EXPECT_EQ(reader.lastError, 0);
    EXPECT_EQ(reader.pictureCount(), 1);
}

TEST_F(OutputFault, FolderInTheFilesPlaceIsLeftAsItWas) {
    std::string icons = box.MakeFolder("icons");
    SavePng(icons + "/a.png", MakeIcon(16, 16, 1));
    box.WriteFile("icons.xml.txt/keep.txt", "kept");
    Convert(icons);
    EXPECT_EQ(messages, std::vector<std::string>{"Error saving XML file."});
    EXPECT_TRUE(fs::is_directory(box.PathOf("icons.xml.txt")));
    EXPECT_EQ(Sandbox::ReadFile(box.PathOf("icons.xml.txt/keep.txt")), "kept");
    EXPECT_EQ(Entries(box.Path()), (std::set<std::string>{"icons", "icons.xml.txt"}));
}

// A conversion that succeeds replaces the earlier file in one step and keeps its permissions.
TEST_F(OutputFault, SuccessfulConversionReplacesTheEarlierFileWhole) {
    std::string icons = box.MakeFolder("icons");
    SavePng(icons + "/a.png", MakeIcon(16, 16, 1));
    box.WriteFile("icons.xml.txt", "an earlier packed file");
    ASSERT_EQ(chmod(box.PathOf("icons.xml.txt").c_str(), 0640), 0);
    Convert(icons);
    EXPECT_TRUE(messages.empty());
    pictureUnpackerClass reader(New<FolderItem>(box.PathOf("icons.xml.txt")));
    EXPECT_EQ(reader.lastError, 0);
    EXPECT_EQ(reader.pictureCount(), 1);
    struct stat info;
    ASSERT_EQ(stat(box.PathOf("icons.xml.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(Entries(box.Path()), (std::set<std::string>{"icons", "icons.xml.txt"}));
}

} // namespace
