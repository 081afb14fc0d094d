/*
 * Exercises FolderItem on real files: listing, naming, creating, reading, deleting and opening or
 * saving pictures. The fixture works in a Sandbox folder that the tests fill themselves, so
 * expected listings can be written out in full. Refusals are mostly checked as a nil or false
 * result, followed in several tests by a look at the disk to see that nothing was changed. The
 * tests of special places set TMPDIR for the whole process and put it back afterwards.
 */
#include "files/BinaryStream.h"
#include "files/FolderItem.h"
#include "files/TextInputStream.h"
#include "graphics/Picture.h"
#include "graphics/RGBSurface.h"
#include "plugins/Png.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QImage>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using testsupport::Sandbox;

class FolderItemTest : public ::testing::Test {
protected:
    // Must be declared before folder, whose initialiser calls it.
    Sandbox box;
    Ref<FolderItem> folder = box.Folder();
};

std::vector<std::string> Listing(const Ref<FolderItem>& folder) {
    std::vector<std::string> names;
    // Count comes first because it takes the listing that Item then reads; items are numbered from
    // 1.
    int32_t n = folder->Count();
    for (int32_t i = 1; i <= n; ++i) names.push_back(folder->Item(i)->Name());
    return names;
}

// Names are compared in lower case, which puts "_" before the letters, and ties are settled by the
// exact bytes, so "a.PNG" precedes "a.png". Digits compare as characters, hence "10" before "9".
TEST_F(FolderItemTest, ItemsComeByNameIgnoringCaseThenExactly) {
    for (const char* name : {"b.png", "a.png", "C", "A.png", "_x", ".hidden", "a.PNG", "10", "9"})
        box.WriteFile(name, "x");
    box.MakeFolder("Sub");
    EXPECT_EQ(Listing(folder),
              (std::vector<std::string>{".hidden", "10", "9", "_x", "A.png", "a.PNG", "a.png", "b.png", "C", "Sub"}));
    // Ten items exist, so 0 and 11 lie just outside the range and give nil instead of raising.
    EXPECT_EQ(folder->Item(0), nullptr);
    EXPECT_EQ(folder->Item(11), nullptr);
    EXPECT_TRUE(folder->Item(10)->Directory());
    EXPECT_EQ(folder->Item(10)->Parent()->NativePath(), folder->NativePath());
}

TEST_F(FolderItemTest, ItemsAfterCountUseThatListing) {
    box.WriteFile("one", "1");
    ASSERT_EQ(folder->Count(), 1);
    box.WriteFile("two", "2");
    // The second file is on disk by now, but the listing dates from the Count above. Only the next
    // Count brings it in, which keeps a loop over the items steady while files are being added.
    EXPECT_EQ(folder->Item(2), nullptr);
    EXPECT_EQ(folder->Item(1)->Name(), "one");
    EXPECT_EQ(folder->Count(), 2);
    EXPECT_EQ(folder->Item(2)->Name(), "two");
}

TEST_F(FolderItemTest, CountOfAFileOrMissingFolderIsZero) {
    auto file = New<FolderItem>(box.WriteFile("f", "x"));
    EXPECT_EQ(file->Count(), 0);
    // A path that cannot be listed behaves like an empty folder, so callers can loop over it
    // without a check.
    EXPECT_EQ(folder->Child("missing")->Count(), 0);
    EXPECT_EQ(folder->Child("missing")->Item(1), nullptr);
}

TEST_F(FolderItemTest, NamesParentsVisibilityAndKinds) {
    // An item is only a path and may be made before its file. The same object reports the file
    // once it has been written further down.
    auto file = folder->Child("name.with.dots.png");
    EXPECT_EQ(file->Name(), "name.with.dots.png");
    EXPECT_FALSE(file->Exists());
    EXPECT_TRUE(file->Visible());
    EXPECT_FALSE(folder->Child(".secret")->Visible());
    EXPECT_TRUE(folder->Exists());
    EXPECT_TRUE(folder->Directory());
    // The root is where a walk up through the parents ends.
    EXPECT_EQ(New<FolderItem>("/")->Parent(), nullptr);
    EXPECT_EQ(New<FolderItem>("/usr")->Parent()->NativePath(), "/");
    // The trailing slash is dropped first; otherwise the last name would be empty.
    EXPECT_EQ(New<FolderItem>("/usr/lib/")->Name(), "lib");
    box.WriteFile("name.with.dots.png", "x");
    EXPECT_TRUE(file->Exists());
    EXPECT_FALSE(file->Directory());
}

// The real PNG has no extension and is still recognised, while a text file called fake.png is not.
// The JPEG shows that being a readable picture is not enough for the PNG type.
TEST_F(FolderItemTest, MacTypeComesFromTheContent) {
    auto icon = folder->Child("icon");
    ASSERT_TRUE(SavePicture(icon, testsupport::MakeIcon(8, 8, 1), 0.0));
    auto fake = New<FolderItem>(box.WriteFile("fake.png", "not a picture at all"));
    auto empty = New<FolderItem>(box.WriteFile("empty.png", ""));
    QImage jpeg(8, 8, QImage::Format_RGB32);
    jpeg.fill(Qt::red);
    ASSERT_TRUE(jpeg.save(QString::fromStdString(box.PathOf("photo")), "JPEG"));
    EXPECT_EQ(icon->MacType(), "PNGf");
    EXPECT_EQ(fake->MacType(), "");
    EXPECT_EQ(empty->MacType(), "");
    EXPECT_EQ(folder->Child("photo")->MacType(), "");
    EXPECT_EQ(folder->MacType(), "");
    EXPECT_EQ(folder->Child("missing")->MacType(), "");
}

TEST_F(FolderItemTest, BinaryFilesAreCreatedExclusively) {
    auto file = folder->Child("temppicture123");
    auto out = file->CreateBinaryFile("");
    ASSERT_TRUE(out);
    EXPECT_TRUE(out->Write("abc"));
    out->Close();
    struct stat info;
    ASSERT_EQ(stat(file->NativePath().c_str(), &info), 0);
    // Only the owner may read or write the new file, whatever the usual permissions of the process
    // are.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // The name is taken now, so a second creation must fail and leave the bytes already written.
    EXPECT_EQ(file->CreateBinaryFile(""), nullptr);
    EXPECT_EQ(Sandbox::ReadFile(file->NativePath()), "abc");

    // A planted link, dangling or not, is refused and its target stays untouched.
    std::string target = box.WriteFile("target", "keep");
    ASSERT_EQ(symlink(target.c_str(), box.PathOf("link").c_str()), 0);
    ASSERT_EQ(symlink(box.PathOf("nowhere").c_str(), box.PathOf("dangling").c_str()), 0);
    EXPECT_EQ(folder->Child("link")->CreateBinaryFile(""), nullptr);
    EXPECT_EQ(folder->Child("dangling")->CreateBinaryFile(""), nullptr);
    EXPECT_EQ(Sandbox::ReadFile(target), "keep");
    // Creating through the dangling link would have brought this file into being.
    EXPECT_FALSE(folder->Child("nowhere")->Exists());
}

TEST_F(FolderItemTest, BinaryAndTextInput) {
    // The length is given because the text holds a zero byte, at which a plain C string would end.
    std::string bytes("a\0b\r\nc\xFF", 7);
    auto file = New<FolderItem>(box.WriteFile("data.bin", bytes));
    auto in = file->OpenAsBinaryFile(false);
    ASSERT_TRUE(in);
    EXPECT_EQ(in->Length(), 7);
    EXPECT_EQ(in->Read(3), bytes.substr(0, 3));
    // Asking for more than is left returns the remaining four bytes, and the read after that finds
    // nothing.
    EXPECT_EQ(in->Read(1000), bytes.substr(3));
    EXPECT_EQ(in->Read(10), "");
    // Text input returns the bytes as they are: the zero, the CR LF and the byte that is not valid
    // UTF-8 all survive.
    EXPECT_EQ(file->OpenAsTextFile()->ReadAll(), bytes);

    EXPECT_EQ(folder->Child("missing")->OpenAsTextFile(), nullptr);
    EXPECT_EQ(folder->Child("missing")->OpenAsBinaryFile(), nullptr);
    EXPECT_EQ(folder->OpenAsTextFile(), nullptr);
    // A FIFO is no file to read: refused at once instead of waiting for a writer.
    ASSERT_EQ(mkfifo(box.PathOf("fifo").c_str(), 0600), 0);
    EXPECT_EQ(folder->Child("fifo")->OpenAsTextFile(), nullptr);
    EXPECT_EQ(folder->Child("fifo")->OpenAsPicture(), nullptr);
}

TEST_F(FolderItemTest, DeleteRemovesFilesAndEmptyFolders) {
    auto file = New<FolderItem>(box.WriteFile("gone", "x"));
    EXPECT_TRUE(file->Delete());
    EXPECT_FALSE(file->Exists());
    auto sub = New<FolderItem>(box.MakeFolder("empty"));
    EXPECT_TRUE(sub->Delete());
    EXPECT_FALSE(sub->Exists());
    auto full = New<FolderItem>(box.MakeFolder("full"));
    box.WriteFile("full/inside", "x");
    // Deleting is not recursive: a folder with something in it is refused and its contents stay.
    EXPECT_FALSE(full->Delete());
    EXPECT_TRUE(full->Child("inside")->Exists());
}

TEST(FolderItemPlaces, TemporaryFolderAndProgramRelativeNames) {
    const char* old = std::getenv("TMPDIR");
    // Copied at once, since setenv may invalidate the pointer that getenv returned.
    std::string saved = old ? old : "";
    setenv("TMPDIR", "/var/tmp", 1);
    EXPECT_EQ(TemporaryFolder()->NativePath(), "/var/tmp");
    unsetenv("TMPDIR");
    EXPECT_EQ(TemporaryFolder()->NativePath(), "/tmp");
    // If the variable was not set before, the unsetenv above has already restored that state.
    if (old) setenv("TMPDIR", saved.c_str(), 1);

    std::string own = QCoreApplication::applicationDirPath().toStdString();
    EXPECT_EQ(GetFolderItem("testicons.xml.txt", 0)->NativePath(), own + "/testicons.xml.txt");
    EXPECT_EQ(GetFolderItem("/etc/hostname", 0)->NativePath(), "/etc/hostname");
    // The ".." is resolved, so the result is the parent's path plus "/x" and not a path that still
    // contains the dots.
    EXPECT_EQ(GetFolderItem("../x", 0)->NativePath(), New<FolderItem>(own)->Parent()->NativePath() + "/x");
}

// Picture files written by Qt in every format the programs may meet.
class OpenAsPictureFormats : public ::testing::TestWithParam<const char*> {};

TEST_P(OpenAsPictureFormats, OpensAnyFormatQtReads) {
    Sandbox box;
    QImage image(24, 16, QImage::Format_RGB32);
    // Red grows by 10 per column and green by 15 per row, so swapped axes or channels would show
    // in the sample below.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x) image.setPixel(x, y, qRgb(x * 10, y * 15, 128));
    std::string path = box.PathOf(std::string("picture.") + GetParam());
    ASSERT_TRUE(image.save(QString::fromStdString(path), GetParam()));
    auto picture = New<FolderItem>(path)->OpenAsPicture();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), 24);
    EXPECT_EQ(picture->Height(), 16);
    Color c = picture->RGBSurface()->Pixel(20, 10);
    // Pixel (20, 10) was written as 200 and 150; the margin is for JPEG, which is lossy.
    EXPECT_NEAR(c.Red(), 200, 24);
    EXPECT_NEAR(c.Green(), 150, 24);
}

INSTANTIATE_TEST_SUITE_P(Formats, OpenAsPictureFormats, ::testing::Values("png", "jpg", "bmp", "ppm"));

// The byte count is passed along because the data contains zeros.
TEST_F(FolderItemTest, OpensAGif) {
    // One red pixel; Qt reads GIF but does not write it.
    const std::string gif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00"
                          ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                          35);
    auto picture = New<FolderItem>(box.WriteFile("red.gif", gif))->OpenAsPicture();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), 1);
    EXPECT_EQ(picture->RGBSurface()->Pixel(0, 0), Color::RGB(255, 0, 0));
}

TEST_F(FolderItemTest, OpenAsPictureRefusesWhatHoldsNoPicture) {
    // The extension promises a picture but the content decides.
    EXPECT_EQ(New<FolderItem>(box.WriteFile("text.png", "hello"))->OpenAsPicture(), nullptr);
    EXPECT_EQ(New<FolderItem>(box.WriteFile("empty.jpg", ""))->OpenAsPicture(), nullptr);
    EXPECT_EQ(folder->OpenAsPicture(), nullptr);
    EXPECT_EQ(folder->Child("missing")->OpenAsPicture(), nullptr);
}

TEST_F(FolderItemTest, OpensA60MegapixelPhoto) {
    QImage photo(10000, 6000, QImage::Format_RGB32);
    // The image takes 10000 x 6000 x 4 = 240 million bytes, so the allocation itself may fail.
    ASSERT_FALSE(photo.isNull());
    for (int y = 0; y < photo.height(); ++y) {
        // Writing whole rows avoids 60 million calls of setPixel.
        auto* row = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x) row[x] = qRgb(x & 255, y & 255, (x + y) & 255);
    }
    std::string path = box.PathOf("photo.jpg");
    QImageWriter writer(QString::fromStdString(path), "jpeg");
    writer.setQuality(50);
    ASSERT_TRUE(writer.write(photo));
    // Frees the source image before the file is decoded, so that two of this size are not held at
    // once.
    photo = QImage();
    auto picture = New<FolderItem>(path)->OpenAsPicture();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), 10000);
    EXPECT_EQ(picture->Height(), 6000);
}

TEST_F(FolderItemTest, SaveAsPictureWritesAPngOfTheColours) {
    auto picture = testsupport::MakePhoto(40, 30, 2);
    auto file = folder->Child("saved");
    ASSERT_TRUE(file->SaveAsPicture(picture, 0));
    EXPECT_EQ(file->MacType(), "PNGf");
    auto back = file->OpenAsPicture();
    EXPECT_EQ(testsupport::ComparePictures(back, picture), "");
    // Like every file the framework makes for itself, it is created exclusively.
    EXPECT_FALSE(file->SaveAsPicture(picture, 0));
    // The refused second save must not have damaged the first file.
    EXPECT_EQ(testsupport::ComparePictures(file->OpenAsPicture(), picture), "");
    EXPECT_FALSE(folder->Child("other")->SaveAsPicture(nullptr, 0));
    // The parent folder does not exist, and saving does not create it.
    EXPECT_FALSE(folder->Child("missing")->Child("x")->SaveAsPicture(picture, 0));
}

} // namespace
