/*
 * Gives tests a throwaway folder and pictures with repeatable content. A Sandbox creates its
 * folder on construction and deletes it on destruction, so it must outlive the use of any path it
 * hands out. Generated pictures depend only on their size and on the callbacks or seed given, and
 * ComparePictures tells two pictures apart by colour and mask, answering an empty string when they
 * match.
 */
#include "TestSupport.h"

#include "files/FolderItem.h"
#include "graphics/Picture.h"
#include "graphics/RGBSurface.h"
#include "ui/TestDriver.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace testsupport {

Sandbox::Sandbox() {
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp needs the six X characters at the end and replaces
    // them in place, so buffer holds the real name afterwards.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/imagetools-test-XXXXXX";
    std::string buffer = pattern;
    if (!mkdtemp(buffer.data())) throw std::runtime_error("cannot make a sandbox folder");
    path_ = buffer;
}

Sandbox::~Sandbox() {
    // Errors go into ec because a destructor must not throw. The walk changes a folder before it
    // descends into it, so a locked folder opens in time. Symlinks are skipped because permissions
    // would follow them and change a target outside the sandbox.
    std::error_code ec;
    // Tests may leave read-only folders behind; make them writable before removal.
    for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::end(it); it.increment(ec))
        if (!it->is_symlink()) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

Ref<FolderItem> Sandbox::Folder() const { return New<FolderItem>(path_); }

std::string Sandbox::PathOf(const std::string& relative) const { return path_ + "/" + relative; }

std::string Sandbox::MakeFolder(const std::string& relative) const {
    std::string p = PathOf(relative);
    fs::create_directories(p);
    return p;
}

std::string Sandbox::WriteFile(const std::string& relative, const std::string& bytes) const {
    std::string p = PathOf(relative);
    // Creates missing parents, so a nested relative path works without MakeFolder.
    fs::create_directories(fs::path(p).parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return p;
}

std::string Sandbox::ReadFile(const std::string& path) {
    // A file that cannot be opened yields an empty string, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

Ref<Picture> MakePicture(int32_t w, int32_t h, const std::function<Color(int32_t, int32_t)>& colour,
                         const std::function<int(int32_t, int32_t)>& alpha) {
    auto p = NewPicture(w, h, 32);
    if (!p) return nullptr;
    auto* s = p->RGBSurface();
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) s->Pixel(x, y, colour(x, y));
    if (alpha) {
        auto* m = p->Mask()->RGBSurface();
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                // The mask holds the inverse of alpha: opaque 255 becomes black 0, and transparent
                // 0 becomes white 255.
                int g = 255 - alpha(x, y);
                m->Pixel(x, y, Color::RGB(g, g, g));
            }
    }
    return p;
}

Ref<Picture> MakeIcon(int32_t w, int32_t h, int seed) {
    double cx = (w - 1) / 2.0, cy = (h - 1) / 2.0, r = std::min(w, h) / 2.0 - 0.5;
    return MakePicture(
        w, h,
        [=](int32_t x, int32_t y) {
            return Color::RGB((x * 7 + seed * 31) % 256, (y * 11 + seed * 17) % 256, (x * y + seed * 5) % 256);
        },
        [=](int32_t x, int32_t y) {
            double d = std::hypot(x - cx, y - cy) - r;   // < 0 inside
            // Fades the disc's edge over one pixel. For 16 x 16 the centre is 7.5 and r is 7.5:
            // pixel (0, 7) lies 0.017 outside, giving alpha 123, while the corner is clamped to 0.
            double a = std::clamp(0.5 - d, 0.0, 1.0);
            return int(std::lround(a * 255));
        });
}

Ref<Picture> MakePhoto(int32_t w, int32_t h, int seed) {
    auto p = NewPicture(w, h, 32);
    if (!p) return nullptr;
    std::mt19937 rng(static_cast<unsigned>(seed));
    std::uniform_int_distribution<int> noise(-12, 12);
    for (int32_t y = 0; y < h; ++y) {
        uint32_t* row = p->Scanline(y);
        for (int32_t x = 0; x < w; ++x) {
            // The max keeps a picture one pixel wide from dividing by zero. Noise can push a value
            // to -12 or 267 before Color::RGB gets it. Each pixel draws three numbers in the order
            // r, g, b, so reordering these lines changes the picture for a given seed.
            int r = int(255.0 * x / std::max(1, w - 1)) + noise(rng);
            int g = int(255.0 * y / std::max(1, h - 1)) + noise(rng);
            int b = int(127.5 + 127.5 * std::sin((x + y) * 0.01)) + noise(rng);
            row[x] = Color::RGB(r, g, b).Packed();
        }
    }
    return p;
}

std::string ComparePictures(const Ref<Picture>& a, const Ref<Picture>& b) {
    // Two nil pictures count as equal.
    if (!a || !b) return a == b ? "" : "one picture is nil";
    std::ostringstream out;
    if (a->Width() != b->Width() || a->Height() != b->Height()) {
        out << "size " << a->Width() << "x" << a->Height() << " vs " << b->Width() << "x" << b->Height();
        return out.str();
    }
    // A picture without a mask is read as 0 throughout, so it equals one whose mask is entirely
    // black.
    auto ma = a->Mask(false), mb = b->Mask(false);
    for (int32_t y = 0; y < a->Height(); ++y)
        for (int32_t x = 0; x < a->Width(); ++x) {
            Color ca = a->RGBSurface()->Pixel(x, y), cb = b->RGBSurface()->Pixel(x, y);
            if (ca != cb) {
                out << "colour at " << x << "," << y << ": " << std::hex << ca.Packed() << " vs " << cb.Packed();
                return out.str();
            }
            int ga = ma ? ma->RGBSurface()->Pixel(x, y).Red() : 0;
            int gb = mb ? mb->RGBSurface()->Pixel(x, y).Red() : 0;
            if (ga != gb) {
                out << "mask at " << x << "," << y << ": " << ga << " vs " << gb;
                return out.str();
            }
        }
    return "";
}

bool WaitFor(const std::function<bool()>& done, int timeoutMs) { return testdrive::WaitUntil(done, timeoutMs); }

} // namespace testsupport
