/*
 * Saves and reads PNG files and compares the pixels with the source picture or with Qt's decoder.
 * Fixtures come from Qt's writer, from libpng for kinds Qt does not write, and from chunks put
 * together by hand for oversized headers. Each test works in its own Sandbox folder. A replaced
 * array allocator records the largest request, which the header test resets before opening a file
 * and checks afterwards.
 */
#include "files/FolderItem.h"
#include "graphics/Graphics.h"
#include "graphics/Picture.h"
#include "graphics/RGBSurface.h"
#include "plugins/Png.h"

#include "TestSupport.h"

#include <QImage>

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <new>
#include <sys/resource.h>
#include <sys/stat.h>

// The largest picture buffer asked for, to show that a refused header allocates nothing.
static std::atomic<std::size_t> largestArrayRequest{0};

// Replaces the nothrow form of array new for the whole program. Memory obtained through plain
// new[], malloc or a standard container is not counted here.
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    std::size_t seen = largestArrayRequest.load();
    // A failed exchange reloads seen with the current maximum, so the loop ends once this size is
    // stored or another thread has stored one at least as large.
    while (size > seen && !largestArrayRequest.compare_exchange_weak(seen, size)) {}
    // The function is noexcept, so a std::bad_alloc that escaped would end the program. Callers of
    // the nothrow form expect null instead.
    try {
        return ::operator new[](size);
    } catch (...) {
        return nullptr;
    }
}

namespace {

using testsupport::ComparePictures;
using testsupport::Sandbox;

// Picture and mask as Qt reads the file: the reference decoder.
Ref<Picture> QtReference(const std::string& path) {
    QImage image(QString::fromStdString(path));
    if (image.isNull()) return nullptr;
    // One common format with straight alpha lets the functions below read palette, grey and 16-bit
    // files alike.
    image = image.convertToFormat(QImage::Format_ARGB32);
    return testsupport::MakePicture(
        image.width(), image.height(),
        [&](int x, int y) {
            QRgb p = image.pixel(x, y);
            return Color::RGB(qRed(p), qGreen(p), qBlue(p));
        },
        [&](int x, int y) { return qAlpha(image.pixel(x, y)); });
}

// Largest difference of colour (where visible) or opacity between two pictures of one size.
int Difference(const Ref<Picture>& a, const Ref<Picture>& b) {
    // The loop runs over the size of a, so callers must make sure that both sizes agree. A missing
    // mask counts as opacity 255 everywhere, which makes it equal to an all-black mask.
    int worst = 0;
    for (int y = 0; y < a->Height(); ++y)
        for (int x = 0; x < a->Width(); ++x) {
            int aa = a->HasMask() ? 255 - a->Mask()->RGBSurface()->Pixel(x, y).Red() : 255;
            int ab = b->HasMask() ? 255 - b->Mask()->RGBSurface()->Pixel(x, y).Red() : 255;
            worst = std::max(worst, std::abs(aa - ab));
            // The colour under a clear pixel cannot be seen and may differ between decoders. If
            // only one side is clear, the colours still count.
            if (aa == 0 && ab == 0) continue;
            Color ca = a->RGBSurface()->Pixel(x, y), cb = b->RGBSurface()->Pixel(x, y);
            worst = std::max({worst, std::abs(ca.Red() - cb.Red()), std::abs(ca.Green() - cb.Green()),
                              std::abs(ca.Blue() - cb.Blue())});
        }
    return worst;
}

QImage Pattern(QImage::Format format, int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32);
    // Alpha varies along with the colours, and formats without alpha lose it in the conversion at
    // the end. At 23 x 17 red reaches 198 and green 208, so neither wraps.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgba(x * 9, y * 13, (x * y) & 255, (x * 37 + y * 11) & 255));
    if (format == QImage::Format_Indexed8) {
        image.setColorTable({qRgba(255, 0, 0, 255), qRgba(0, 255, 0, 128), qRgba(0, 0, 255, 0), qRgba(9, 9, 9, 200)});
        // Built by hand because a conversion would choose its own palette. The entries have alpha
        // 255, 128, 0 and 200, and (x + y) % 4 lays them out as diagonal stripes.
        QImage indexed(w, h, QImage::Format_Indexed8);
        indexed.setColorTable({qRgba(255, 0, 0, 255), qRgba(0, 255, 0, 128), qRgba(0, 0, 255, 0), qRgba(9, 9, 9, 200)});
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) indexed.setPixel(x, y, uint((x + y) % 4));
        return indexed;
    }
    return image.convertToFormat(format);
}

struct PngKind {
    const char* what;
    QImage::Format format;
    bool hasAlpha;
    int tolerance;   // 16-bit channels may round one step apart from Qt's conversion
};

class PngVariants : public ::testing::TestWithParam<PngKind> {};

TEST_P(PngVariants, ReadLikeTheReferenceDecoder) {
    Sandbox box;
    std::string path = box.PathOf("variant.png");
    ASSERT_TRUE(Pattern(GetParam().format, 23, 17).save(QString::fromStdString(path), "PNG"));
    auto picture = OpenAsPictureWithMask(New<FolderItem>(path), 0.0);
    ASSERT_TRUE(picture);
    // A file without transparency must give no mask at all, not merely an opaque one.
    EXPECT_EQ(picture->HasMask(), GetParam().hasAlpha);
    auto reference = QtReference(path);
    // The sizes are asserted first because Difference reads both pictures at the same coordinates.
    ASSERT_EQ(picture->Width(), reference->Width());
    ASSERT_EQ(picture->Height(), reference->Height());
    EXPECT_LE(Difference(picture, reference), GetParam().tolerance);
}

// The palette kind expects a mask purely because some entries of its colour table are not opaque.
INSTANTIATE_TEST_SUITE_P(Formats, PngVariants,
                         ::testing::Values(PngKind{"rgba8", QImage::Format_ARGB32, true, 0},
                                           PngKind{"rgb8", QImage::Format_RGB32, false, 0},
                                           PngKind{"palette_trns", QImage::Format_Indexed8, true, 0},
                                           PngKind{"grey8", QImage::Format_Grayscale8, false, 0},
                                           PngKind{"grey16", QImage::Format_Grayscale16, false, 1},
                                           PngKind{"rgba16", QImage::Format_RGBA64, true, 1},
                                           PngKind{"mono", QImage::Format_Mono, false, 0}),
                         [](const auto& info) { return std::string(info.param.what); });

// Files Qt's writer does not make: grey with alpha, 16 bits, Adam7 interlacing.
struct Written {
    const char* what;
    int colourType;
    int bitDepth;
    bool interlaced;
};

// The fatal checks need a void function. They leave only this function, so a caller goes on after
// a failure, with the test already marked as failed.
void WritePng(const std::string& path, const Written& w, int width, int height) {
    FILE* fp = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(fp);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point, so this branch releases the write
    // struct and closes the file for any of the libpng calls below.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(fp);
        FAIL() << "libpng could not write the fixture";
    }
    png_init_io(png, fp);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), w.bitDepth, w.colourType,
                 w.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Only grey with alpha, RGBA and RGB are told apart here, and the depth must be 8 or 16. For
    // rgb16 at 19 x 13 the buffer takes 19 * 13 * 3 * 2 = 1482 bytes.
    int channels = w.colourType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2 : (w.colourType == PNG_COLOR_TYPE_RGBA ? 4 : 3);
    int bytes = w.bitDepth / 8;
    std::vector<png_byte> image(std::size_t(width * height * channels * bytes));
    // A repeatable pattern that fills colour and alpha bytes alike: i = 1 gives 7919 >> 3 = 989,
    // cut to the byte 221.
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = png_byte((i * 7919) >> 3);
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    // The rows point into one buffer holding the whole image, because png_write_image goes over
    // them several times when the file is interlaced.
    for (int y = 0; y < height; ++y) rows[std::size_t(y)] = image.data() + std::size_t(y * width * channels * bytes);
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(fp);
}

class PngWritten : public ::testing::TestWithParam<Written> {};

TEST_P(PngWritten, ReadLikeTheReferenceDecoder) {
    Sandbox box;
    std::string path = box.PathOf("written.png");
    WritePng(path, GetParam(), 19, 13);
    auto picture = OpenAsPictureWithMask(New<FolderItem>(path), 0.0);
    ASSERT_TRUE(picture);
    // Reducing 16 bits to 8 may round one step differently from Qt; 8-bit channels must match
    // exactly.
    EXPECT_LE(Difference(picture, QtReference(path)), GetParam().bitDepth == 16 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PngWritten,
                         ::testing::Values(Written{"grey_alpha8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false},
                                           Written{"grey_alpha16", PNG_COLOR_TYPE_GRAY_ALPHA, 16, false},
                                           Written{"rgb16", PNG_COLOR_TYPE_RGB, 16, false},
                                           Written{"rgba8_interlaced", PNG_COLOR_TYPE_RGBA, 8, true},
                                           Written{"rgb8_interlaced", PNG_COLOR_TYPE_RGB, 8, true}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(Png, PartialAlphaRoundTripsEveryByte) {
    Sandbox box;
    auto icon = testsupport::MakeIcon(48, 40, 7);
    auto first = box.Folder()->Child("first.png");
    ASSERT_TRUE(SavePicture(first, icon, 0.0));
    auto read = OpenAsPictureWithMask(first, 0.0);
    ASSERT_TRUE(read);
    ASSERT_TRUE(read->HasMask());
    EXPECT_EQ(ComparePictures(read, icon), "");
    // Our file as the reference decoder sees it: straight colours, alpha = 255 - mask grey.
    EXPECT_EQ(Difference(QtReference(first->NativePath()), icon), 0);

    auto second = box.Folder()->Child("second.png");
    ASSERT_TRUE(SavePicture(second, read, 0.0));
    EXPECT_EQ(ComparePictures(OpenAsPictureWithMask(second, 0.0), icon), "");
    // Equal bytes show that nothing was lost in reading and that the writer adds nothing that
    // changes from one save to the next, such as a time.
    EXPECT_EQ(Sandbox::ReadFile(first->NativePath()), Sandbox::ReadFile(second->NativePath()));
}

TEST(Png, PictureWithoutMaskIsSavedOpaque) {
    Sandbox box;
    auto photo = testsupport::MakePhoto(30, 20, 4);
    auto file = box.Folder()->Child("opaque.png");
    ASSERT_TRUE(SavePicture(file, photo, 0.0));
    auto read = OpenAsPictureWithMask(file, 0.0);
    ASSERT_TRUE(read);
    EXPECT_EQ(ComparePictures(read, photo), "");
    QImage image(QString::fromStdString(file->NativePath()));
    // Qt reports 255 for a file without an alpha channel too, so this holds whether or not one was
    // written.
    EXPECT_EQ(qAlpha(image.pixel(3, 3)), 255);
}

struct Compression {
    int level, strategy;
};

class PngCompression : public ::testing::TestWithParam<Compression> {};

TEST_P(PngCompression, EveryLevelAndStrategyReadsBackTheSame) {
    Sandbox box;
    auto icon = testsupport::MakeIcon(40, 36, 11);
    auto file = box.Folder()->Child("sheet.png");
    ASSERT_TRUE(SavePicture(file, icon, 0.0, PngOptions{GetParam().level, GetParam().strategy}));
    EXPECT_EQ(ComparePictures(OpenAsPictureWithMask(file, 0.0), icon), "");
}

// Level -5 and strategy 99 lie outside what zlib accepts, levels -1 to 9 and strategies 0 to 4,
// yet the save must succeed and read back the same.
INSTANTIATE_TEST_SUITE_P(Options, PngCompression,
                         ::testing::Values(Compression{0, 0}, Compression{1, 3}, Compression{3, 1}, Compression{6, 0},
                                           Compression{9, 2}, Compression{9, 4}, Compression{-5, 99}));

TEST(Png, SheetsTallerThanThePainterLimitSaveAndRead) {
    Sandbox box;
    auto sheet = NewPicture(64, 40000, 32);
    ASSERT_TRUE(sheet);
    auto icon = testsupport::MakeIcon(32, 32, 5);
    // Ten icons, at y = 0 to 36000 in steps of 4000. The last one lies below row 32767, where
    // 16-bit coordinates end.
    for (int y = 0; y + 32 <= 40000; y += 4000) sheet->Graphics()->DrawPicture(icon, 0, y);
    sheet->Mask()->Graphics()->ForeColor(Color::RGB(40, 40, 40));
    // The right half of rows 33000 to 39999 gets grey 40, which is opacity 215, so the mask is
    // tested below that row as well.
    sheet->Mask()->Graphics()->FillRect(32, 33000, 32, 7000);
    auto file = box.Folder()->Child("tall.png");
    ASSERT_TRUE(SavePicture(file, sheet, 0.0, PngOptions{1, 3}));
    EXPECT_EQ(ComparePictures(OpenAsPictureWithMask(file, 0.0), sheet), "");
}

TEST(Png, SaveCreatesExclusivelyAndRemovesAFailedFile) {
    Sandbox box;
    auto icon = testsupport::MakeIcon(16, 16, 1);
    // A file already at the path makes the save fail and keeps its content.
    std::string existing = box.WriteFile("taken", "precious");
    EXPECT_FALSE(SavePicture(New<FolderItem>(existing), icon, 0.0));
    EXPECT_EQ(Sandbox::ReadFile(existing), "precious");
    EXPECT_FALSE(SavePicture(box.Folder()->Child("missing")->Child("x.png"), icon, 0.0));
    // With no picture to save, not even an empty file may appear.
    EXPECT_FALSE(SavePicture(box.Folder()->Child("nil.png"), nullptr, 0.0));
    EXPECT_FALSE(box.Folder()->Child("nil.png")->Exists());
    struct stat info;
    auto fresh = box.Folder()->Child("fresh.png");
    ASSERT_TRUE(SavePicture(fresh, icon, 0.0));
    ASSERT_EQ(stat(fresh->NativePath().c_str(), &info), 0);
    // Only the owner may read or write the new file, which is narrower than the usual 0644.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // A file-size limit fails the write as a full disk would; nothing partial stays.
    auto big = testsupport::MakePhoto(400, 400, 3);
    // Exceeding the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write returns an error that SavePicture can handle.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    // Only the soft limit is lowered, so the process may raise it again without special rights.
    small.rlim_cur = 2000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool ok = SavePicture(box.Folder()->Child("partial.png"), big, 0.0);
    // The limit holds for the whole process, so it is lifted before the checks, which may
    // themselves write output.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(box.Folder()->Child("partial.png")->Exists());
}

// A PNG made of chunks, each with its correct CRC.
std::string Chunk(const char* type, const std::string& data) {
    std::string out;
    // The length counts the data alone, so an empty IEND chunk has length 0 and takes 12 bytes in
    // all. Converting to char keeps the low eight bits of each shifted value, highest byte first.
    uint32_t n = uint32_t(data.size());
    out += char(n >> 24), out += char(n >> 16), out += char(n >> 8), out += char(n);
    // The CRC covers the type and the data but not the length. The type must have at least four
    // characters, since exactly four are copied.
    std::string body = std::string(type, 4) + data;
    uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size())));
    out += body;
    out += char(crc >> 24), out += char(crc >> 16), out += char(crc >> 8), out += char(crc);
    return out;
}

std::string Header(uint32_t width, uint32_t height) {
    std::string ihdr;
    for (uint32_t v : {width, height}) ihdr += char(v >> 24), ihdr += char(v >> 16), ihdr += char(v >> 8), ihdr += char(v);
    // The explicit lengths keep the zero bytes, which would otherwise end the string early.
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1A\n", 8) + Chunk("IHDR", ihdr);
}

TEST(Png, HeaderClaimingAHugeSizeIsRefusedBeforeAllocating) {
    Sandbox box;
    // The sizes fail in different ways: 20000 x 20000 has moderate sides but 4 x 10^8 pixels,
    // about 1.6 GB at four bytes each, while 2^21 x 1 has few pixels but one very long side.
    for (auto [w, h] : {std::pair<uint32_t, uint32_t>{1000000, 1000000}, {20000, 20000}, {1u << 21, 1}, {0x7FFFFFFF, 2}}) {
        std::string idat = Chunk("IDAT", std::string("\x78\x9C\x03\x00\x00\x00\x00\x01", 8));
        auto file = New<FolderItem>(box.WriteFile("bomb.png", Header(w, h) + idat + Chunk("IEND", "")));
        // Reset after the file is built, so that only the two attempts to open it count.
        largestArrayRequest = 0;
        EXPECT_EQ(OpenAsPictureWithMask(file, 0.0), nullptr) << w << "x" << h;
        EXPECT_EQ(file->OpenAsPicture(), nullptr) << w << "x" << h;
        // The bound is 64 MiB instead of zero, which leaves room for small working buffers. The
        // 2^21 x 1 picture would need just 8 MiB, so for that size the nil results are the real
        // test.
        EXPECT_LT(largestArrayRequest.load(), std::size_t(64) << 20) << w << "x" << h;
        file->Delete();
    }
}

TEST(Png, DamagedFilesGiveNoPicture) {
    Sandbox box;
    auto good = box.Folder()->Child("good.png");
    ASSERT_TRUE(SavePicture(good, testsupport::MakePhoto(64, 64, 9), 0.0));
    std::string bytes = Sandbox::ReadFile(good->NativePath());
    std::string flipped = bytes;
    // XOR with a value other than zero is sure to change the byte. The length stays the same, so
    // the damage shows only in the content.
    flipped[bytes.size() / 2] = char(flipped[bytes.size() / 2] ^ 0x55);
    // Eight bytes are the PNG signature alone, and twenty end inside the header chunk. The others
    // are a file cut in half, one changed byte, an empty file, the start of another format and
    // plain zeros.
    std::vector<std::string> damaged{bytes.substr(0, bytes.size() / 2), bytes.substr(0, 8), bytes.substr(0, 20),
                                     flipped, "", "GIF89a", std::string(1000, '\0')};
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        auto file = New<FolderItem>(box.WriteFile("damaged" + std::to_string(i) + ".png", damaged[i]));
        EXPECT_EQ(OpenAsPictureWithMask(file, 0.0), nullptr) << i;
    }
    // A missing file, a folder and a nil item must also answer nil.
    EXPECT_EQ(OpenAsPictureWithMask(box.Folder()->Child("missing.png"), 0.0), nullptr);
    EXPECT_EQ(OpenAsPictureWithMask(box.Folder(), 0.0), nullptr);
    EXPECT_EQ(OpenAsPictureWithMask(nullptr, 0.0), nullptr);
}

} // namespace
