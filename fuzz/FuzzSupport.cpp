/*
 * Sets up the runtime for the fuzz targets and the corpus maker, and gives them a private folder
 * to work in. InitRuntime must run before the rest, as it fills scratchPath, from which the
 * scratch functions build their paths. A target writes its input there, has it read back as a
 * picture and hands the result to TouchPicture, which aborts on sizes that disagree.
 */
#include "FuzzSupport.h"

#include "files/FolderItem.h"
#include "graphics/Picture.h"
#include "graphics/RGBSurface.h"
#include "ui/Application.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

namespace fuzzsupport {

namespace {
std::string scratchPath;
}

void InitRuntime() {
    static bool done = false;
    if (done) return;
    done = true;
    // The environment has to be complete before RuntimeInit, since Qt chooses its platform when
    // the application object is made.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QT_LOGGING_RULES", "*=false", 1);
    const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string pattern = std::string(base) + "/imagetools-fuzz-XXXXXX";
    // mkdtemp replaces the X characters in place, so pattern then holds the folder's real path.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make the scratch folder");
    scratchPath = pattern;
    setenv("TMPDIR", scratchPath.c_str(), 1);
    // The toolkit keeps argc and argv for the life of the process, and libFuzzer's own flags are
    // not the toolkit's business.
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    RuntimeInit(argc, argv);
    std::atexit([] {
        std::string command = "rm -rf '" + scratchPath + "'";
        if (std::system(command.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", scratchPath.c_str());
    });
}

Ref<FolderItem> Scratch() { return New<FolderItem>(scratchPath); }

Ref<FolderItem> WriteScratchFile(const std::string& name, const uint8_t* data, std::size_t size) {
    std::string path = scratchPath + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + path);
    if (size && std::fwrite(data, 1, size, f) != size) {
        std::fclose(f);
        throw std::runtime_error("cannot write " + path);
    }
    std::fclose(f);
    return New<FolderItem>(path);
}

uint32_t TouchPicture(const Ref<Picture>& picture) {
    if (!picture) return 0;
    uint32_t sum = 0;
    int32_t w = picture->Width(), h = picture->Height();
    if (w <= 0 || h <= 0) std::abort();
    // Over 4194304 pixels only some rows are read: 4096 x 2048 gives step 2048 / 64 + 1 = 33. The
    // 64-bit product cannot overflow.
    int32_t step = int64_t(w) * h > (int64_t(1) << 22) ? h / 64 + 1 : 1;
    auto* s = picture->RGBSurface();
    for (int32_t y = 0; y < h; y += step)
        for (int32_t x = 0; x < w; ++x) sum = sum * 31 + s->Pixel(x, y).Packed();
    // The stepping can miss the last row (2047 in that example, after 2046), where a short buffer
    // would show.
    for (int32_t x = 0; x < w; ++x) sum += s->Pixel(x, h - 1).Packed();
    if (auto mask = picture->Mask(false)) {
        if (mask->Width() != w || mask->Height() != h) std::abort();
        auto* m = mask->RGBSurface();
        for (int32_t y = 0; y < h; y += step)
            for (int32_t x = 0; x < w; ++x) sum += m->Pixel(x, y).Packed();
    }
    return sum;
}

} // namespace fuzzsupport
