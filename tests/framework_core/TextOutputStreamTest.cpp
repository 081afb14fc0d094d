/*
 * Checks that a text file is replaced completely or not at all. Text goes through the stream from
 * CreateTextFile, and the target changes only when Close succeeds; a dropped or failed stream
 * leaves the old content. The fixture gives each replacement test a folder holding one file with
 * known text and permissions.
 */
#include "files/FolderItem.h"
#include "files/TextOutputStream.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using testsupport::Sandbox;

class TextFileReplace : public ::testing::Test {
protected:
    void SetUp() override {
        path = box.WriteFile("sheet.xml.txt", "old content");
        // 0640 differs from the usual 0644 and from a private 0600, so permissions that were not
        // carried over show up.
        ASSERT_EQ(chmod(path.c_str(), 0640), 0);
        file = New<FolderItem>(path);
    }
    // Nothing but the target may be left in the folder: no temporary sibling survives.
    void ExpectOnlyTheTarget() {
        auto folder = box.Folder();
        ASSERT_EQ(folder->Count(), 1);
        // Items are numbered from 1.
        EXPECT_EQ(folder->Item(1)->Name(), "sheet.xml.txt");
    }
    Sandbox box;
    std::string path;
    Ref<FolderItem> file;
};

TEST_F(TextFileReplace, CloseReplacesTheFileKeepingItsPermissions) {
    auto out = file->CreateTextFile();
    ASSERT_TRUE(out);
    out->Write("<?xml version=\"1.0\"?>");
    out->Write("<root/>");
    // Both writes are done, yet the path still shows the old text until Close.
    EXPECT_EQ(Sandbox::ReadFile(path), "old content");
    EXPECT_TRUE(out->Close());
    EXPECT_EQ(Sandbox::ReadFile(path), "<?xml version=\"1.0\"?><root/>");
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    ExpectOnlyTheTarget();
    // A second Close has nothing left to replace and reports false.
    EXPECT_FALSE(out->Close());
}

TEST_F(TextFileReplace, AStreamNeverClosedLeavesTheOldFile) {
    {
        auto out = file->CreateTextFile();
        ASSERT_TRUE(out);
        // The block ends without a Close, so the stream goes away with its text unused.
        out->Write(std::string(100000, 'x'));
    }
    EXPECT_EQ(Sandbox::ReadFile(path), "old content");
    ExpectOnlyTheTarget();
}

TEST_F(TextFileReplace, AFailedWriteLeavesTheOldFileWhole) {
    // A file-size limit makes the writes fail as a full disk would.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    // The 1 MiB of text below is far above this limit. Lowering only the soft limit allows it to
    // be restored.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    auto out = file->CreateTextFile();
    // Starts as true so that the test fails if no stream could be made and Close was never tried.
    bool closed = true;
    if (out) {
        out->Write(std::string(1 << 20, 'y'));
        closed = out->Close();
    }
    // Restored before the checks, since the limit applies to the whole process.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(closed);
    EXPECT_EQ(Sandbox::ReadFile(path), "old content");
    ExpectOnlyTheTarget();
}

TEST(TextFileCreate, MakesANewFileAndRefusesAFolder) {
    Sandbox box;
    auto file = box.Folder()->Child("new.xml.txt");
    auto out = file->CreateTextFile();
    ASSERT_TRUE(out);
    out->Write("text \xC3\xA9");
    EXPECT_TRUE(out->Close());
    EXPECT_EQ(Sandbox::ReadFile(file->NativePath()), "text \xC3\xA9");
    EXPECT_EQ(New<FolderItem>(box.MakeFolder("dir"))->CreateTextFile(), nullptr);
    // A missing parent folder is not created; the answer is nil, as it is for a folder.
    EXPECT_EQ(box.Folder()->Child("missing")->Child("x.txt")->CreateTextFile(), nullptr);
}

} // namespace
