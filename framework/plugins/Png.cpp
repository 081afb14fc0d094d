/*
 * Loads a PNG file into a picture, with a mask when the file carries transparency, and saves a
 * picture as a new PNG file. Each public function opens the file, fills a state object step by
 * step and hands it to a worker that makes the libpng calls. Rows pass through one buffer of four
 * bytes a pixel, R, G, B and alpha, where alpha is converted to or from the mask's inverted grey.
 * Any failure ends in nil or false, and a failed save removes the file it had created.
 */
#include "plugins/Png.h"

#include "files/FilesPrivate.h"
#include "files/FolderItem.h"
#include "graphics/GraphicsPrivate.h"
#include "graphics/Picture.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// libpng reports errors by longjmp. Every resource lives in a state object outside the frame
// that calls setjmp, and that frame holds nothing with a destructor, so a jump leaks nothing;
// the caller releases the state whichever way the work ended.

namespace {

// Ancillary chunks (text, profiles) may not make libpng allocate more than this.
constexpr png_alloc_size_t kChunkMemoryLimit = 16 * 1024 * 1024;

void SilentWarning(png_structp, png_const_charp) {}
// libpng does not allow its error handler to return. The 1 becomes setjmp's result, which sends
// the worker to its return false.
void ErrorJump(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Members are filled in one at a time, so the destructor copes with any prefix of them. mask is
// the picture's own mask, held here only while rows are read.
struct ReadState {
    FILE* fp = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    Ref<Picture> picture;
    Ref<Picture> mask;
    std::vector<png_byte> row;

    ~ReadState() {
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        if (fp) std::fclose(fp);
    }
};

// Needs png and info already created and fp just past the 8 signature bytes. On false, s may hold
// a partly filled picture, which the caller drops.
bool ReadPng(ReadState& s, double gamma) {
    if (setjmp(png_jmpbuf(s.png))) return false;
    png_set_sig_bytes(s.png, 8);
    png_init_io(s.png, s.fp);
    png_set_user_limits(s.png, Picture::kMaxSide, Picture::kMaxSide);
    png_set_chunk_malloc_max(s.png, kChunkMemoryLimit);
    png_set_chunk_cache_max(s.png, 1000);
    png_read_info(s.png, s.info);

    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colourType = 0, interlace = 0;
    png_get_IHDR(s.png, s.info, &width, &height, &bitDepth, &colourType, &interlace, nullptr, nullptr);
    // The header alone decides: a bomb is refused before a single row is allocated.
    if (uint64_t(width) * uint64_t(height) > uint64_t(Picture::kMaxPixels)) return false;
    struct stat file;
    // Limits the pixel count by the file's size as well. The product is already within kMaxPixels,
    // so it cannot overflow here.
    if (fstat(fileno(s.fp), &file) != 0 || int64_t(width) * height > MostPicturePixels(int64_t(file.st_size)))
        return false;

    // A tRNS chunk counts as alpha because png_set_expand turns it into a full alpha channel.
    bool alpha = (colourType & PNG_COLOR_MASK_ALPHA) || png_get_valid(s.png, s.info, PNG_INFO_tRNS);
    // These transformations bring every colour type and bit depth to 8-bit RGBA. They must all be
    // set before png_read_update_info, which makes png_get_rowbytes report the converted size.
    png_set_expand(s.png);
    if (bitDepth == 16) png_set_scale_16(s.png);
    if (!(colourType & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(s.png);
    if (!alpha) png_set_filler(s.png, 0xFF, PNG_FILLER_AFTER);
    if (gamma > 0) png_set_gamma(s.png, gamma, PNG_DEFAULT_sRGB);
    // 1 for a plain file, 7 for an interlaced one.
    int passes = png_set_interlace_handling(s.png);
    png_read_update_info(s.png, s.info);
    if (png_get_rowbytes(s.png, s.info) != std::size_t(width) * 4) return false;

    s.picture = NewPicture(int32_t(width), int32_t(height), 32);
    if (!s.picture) return false;
    if (alpha) {
        // Mask() creates the mask inside the picture, so returning the picture is enough to hand
        // over both. An opaque file leaves the picture without one.
        s.mask = s.picture->Mask();
        if (!s.mask) return false;
    }
    s.row.resize(std::size_t(width) * 4);
    png_bytep row = s.row.data();
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < height; ++y) {
            uint32_t* pixels = s.picture->Scanline(int32_t(y));
            uint32_t* maskPixels = s.mask ? s.mask->Scanline(int32_t(y)) : nullptr;
            // Later passes of an interlaced file fill in the row that earlier ones left.
            if (pass > 0) {
                // libpng changes only the current pass's pixels in the buffer, and the buffer is
                // shared by all rows, so the rest must be reloaded or they would come from another
                // row. Alpha survives the round trip because MaskAlpha's weights add up to 256:
                // alpha 200 is stored as grey 55, and 255 - (55 * 256 >> 8) = 200.
                for (png_uint_32 x = 0; x < width; ++x) {
                    uint32_t p = pixels[x];
                    row[x * 4] = png_byte(p >> 16);
                    row[x * 4 + 1] = png_byte(p >> 8);
                    row[x * 4 + 2] = png_byte(p);
                    row[x * 4 + 3] = png_byte(maskPixels ? MaskAlpha(maskPixels[x]) : 255);
                }
            }
            png_read_row(s.png, row, nullptr);
            for (png_uint_32 x = 0; x < width; ++x) {
                const png_byte* p = row + x * 4;
                pixels[x] = 0xFF000000u | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
            }
            if (maskPixels)
                for (png_uint_32 x = 0; x < width; ++x) maskPixels[x] = MaskPixel(row[x * 4 + 3]);
        }
    }
    // An error raised while reading the remaining chunks still jumps, so the file is refused even
    // though its pixels are complete.
    png_read_end(s.png, nullptr);
    return true;
}

// The destructor closes fp only if it is still set; SavePicture takes it out first to see the
// result of the close.
struct WriteState {
    FILE* fp = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<png_byte> row;

    ~WriteState() {
        if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
        if (fp) std::fclose(fp);
    }
};

bool WritePng(WriteState& s, const Picture& picture, const Picture* mask, double gamma, const PngOptions& options) {
    if (setjmp(png_jmpbuf(s.png))) return false;
    png_init_io(s.png, s.fp);
    // libpng's usual default limit of 1 000 000 a side is below kMaxSide, 1 048 576, so the
    // largest pictures need this.
    png_set_user_limits(s.png, Picture::kMaxSide, Picture::kMaxSide);
    // The level is clamped, so 12 becomes 9 and -3 becomes 0, while a strategy outside 0 to 4
    // falls back to 0.
    png_set_compression_level(s.png, options.level < 0 ? 0 : (options.level > 9 ? 9 : options.level));
    png_set_compression_strategy(s.png, options.strategy < 0 || options.strategy > 4 ? 0 : options.strategy);
    png_set_IHDR(s.png, s.info, png_uint_32(picture.Width()), png_uint_32(picture.Height()), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Only records the value in the file; the samples are written unchanged. It has to come before
    // png_write_info, which writes the chunk.
    if (gamma > 0) png_set_gAMA(s.png, s.info, gamma);
    png_write_info(s.png, s.info);
    s.row.resize(std::size_t(picture.Width()) * 4);
    png_bytep row = s.row.data();
    for (int32_t y = 0; y < picture.Height(); ++y) {
        const uint32_t* pixels = picture.Scanline(y);
        const uint32_t* maskPixels = mask ? mask->Scanline(y) : nullptr;
        for (int32_t x = 0; x < picture.Width(); ++x) {
            uint32_t p = pixels[x];
            png_byte* o = row + std::size_t(x) * 4;
            o[0] = png_byte(p >> 16);
            o[1] = png_byte(p >> 8);
            o[2] = png_byte(p);
            o[3] = png_byte(maskPixels ? MaskAlpha(maskPixels[x]) : 255);
        }
        png_write_row(s.png, row);
    }
    png_write_end(s.png, s.info);
    return true;
}

} // namespace

Ref<Picture> OpenAsPictureWithMask(const Ref<FolderItem>& file, double gamma) {
    if (!file) return nullptr;
    int fd = OpenRegularFile(file->NativePath(), O_RDONLY);
    if (fd < 0) return nullptr;
    // The stream opened below starts at the descriptor's offset, so this check must leave it at
    // the start of the file.
    if (!PngChunksFitInFile(fd)) {
        ::close(fd);
        return nullptr;
    }
    ReadState s;
    // From here s owns the descriptor through fp, and the later returns need no close of their
    // own.
    s.fp = fdopen(fd, "rb");
    if (!s.fp) {
        ::close(fd);
        return nullptr;
    }
    png_byte signature[8];
    // These are the 8 bytes that ReadPng reports to libpng as already consumed.
    if (std::fread(signature, 1, 8, s.fp) != 8 || png_sig_cmp(signature, 0, 8) != 0) return nullptr;
    s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, ErrorJump, SilentWarning);
    if (!s.png) return nullptr;
    s.info = png_create_info_struct(s.png);
    if (!s.info) return nullptr;
    if (!ReadPng(s, gamma)) return nullptr;
    return s.picture;
}

bool SavePicture(const Ref<FolderItem>& file, const Ref<Picture>& picture, double gamma, const PngOptions& options) {
    if (!file || !picture) return false;
    const std::string& path = file->NativePath();
    // O_EXCL makes the open fail when the path exists, so saving never overwrites, and that early
    // return leaves the existing file alone.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd < 0) return false;
    bool ok = false;
    {
        WriteState s;
        s.fp = fdopen(fd, "wb");
        if (!s.fp) {
            ::close(fd);
        } else {
            s.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, ErrorJump, SilentWarning);
            if (s.png) s.info = png_create_info_struct(s.png);
            // Passing false keeps a save from giving an opaque picture a mask.
            const Picture* mask = picture->Mask(false).get();
            ok = s.png && s.info && WritePng(s, *picture, mask, gamma, options);
            // A full disk may show only when the buffered tail is written out.
            ok = ok && std::fflush(s.fp) == 0;
            FILE* fp = s.fp;
            // Cleared so that the destructor does not close the stream a second time.
            s.fp = nullptr;
            // fclose stands on the left so that it runs even when ok is already false.
            ok = (std::fclose(fp) == 0) && ok;
        }
    }
    // The file was made here, exclusively: removing a partial one touches nothing else.
    if (!ok) ::unlink(path.c_str());
    return ok;
}
