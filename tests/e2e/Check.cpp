// The checks of the real-window runs that need more than a shell: packed files read back, and
// screenshot regions compared with what a person should see there. Regions are given in screen
// pixels (left top width height). Each check prints one line and exits 0 when it holds.
//
//   e2e_check packed FILE FOLDER               the file's pictures equal the folder's PNGs
//   e2e_check names FILE                       the file's picture names, one a line, in order
//   e2e_check listrows SHOT L T W H FOLDER     one thumbnail per listed PNG, in order, one per row
//                                              (FOLDER "-": no thumbnail at all)
//   e2e_check canvas SHOT L T W H FILE NAME    the region shows NAME's picture, centred, masked
//   e2e_check photo SHOT L T W H PHOTO         the region shows PHOTO centred, unchanged
//   e2e_check plot SHOT L T W H PHOTO          the region shows PHOTO's value histogram bars
//   e2e_check stretch SHOT L T W H PHOTO LO HI the region shows PHOTO stretched to LO..HI
//   e2e_check stretch SHOT L T W H PHOTO LO HI XL XT XW XH
//                                              the same, not looking under the screen rectangle X
//   e2e_check plot SHOT L T W H PHOTO LO HI    the bars of PHOTO's histogram after that stretch
//   e2e_check differ A B L T W H               the region differs between two screenshots
//   e2e_check caption SHOT L T W H enabled|disabled
//                                              a button's caption reads black, or greyed out
//   e2e_check tabs SHOT L T W H                the centres of the tabs in a tab bar, one a line
//   e2e_check crop SHOT L T W H OUT            writes the region to the PNG file OUT
//   e2e_check textlines SHOT L T W H N         the region holds N lines of dark text
//   e2e_check backdrop SHOT L T W H [PW PH]    the image canvas's framed grey backdrop, bare or
//                                              around a centred picture of PW x PH

#include "E2ePictures.h"

#include "files/FolderItem.h"
#include "graphics/Picture.h"
#include "graphics/RGBSurface.h"
#include "pictureUnpackerClass.h"
#include "plugins/Png.h"
#include "ui/Application.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

struct Region {
    int32_t left, top, width, height;
};

int Fail(const std::string& what) {
    std::printf("FAIL: %s\n", what.c_str());
    return 1;
}

int Pass(const std::string& what) {
    std::printf("ok: %s\n", what.c_str());
    return 0;
}

Ref<Picture> Load(const std::string& path) {
    auto pic = e2e::ReadPng(path);
    if (!pic) std::printf("FAIL: %s is no readable PNG\n", path.c_str());
    return pic;
}

bool Inside(const Ref<Picture>& shot, const Region& r) {
    return r.left >= 0 && r.top >= 0 && r.width > 0 && r.height > 0 && r.left + r.width <= shot->Width() &&
           r.top + r.height <= shot->Height();
}

int MaxDiff(Color a, Color b) {
    return std::max({std::abs(a.Red() - b.Red()), std::abs(a.Green() - b.Green()), std::abs(a.Blue() - b.Blue())});
}

std::string Hex(Color c) {
    char text[8];
    std::snprintf(text, sizeof text, "%06x", c.Packed());
    return text;
}

int Alpha(const Ref<Picture>& pic, int32_t x, int32_t y) {
    auto mask = pic->Mask(false);
    return mask ? 255 - mask->RGBSurface()->Pixel(x, y).Red() : 255;
}

// The listed PNGs of a folder in the program's own order, as the packer window lists them.
std::vector<Ref<FolderItem>> ListedPngs(const std::string& folder) {
    std::vector<Ref<FolderItem>> files;
    if (folder == "-") return files;
    auto dir = New<FolderItem>(folder);
    for (int32_t i = 1; i <= dir->Count(); ++i) {
        auto item = dir->Item(i);
        if (!item || !item->Visible() || item->Directory()) continue;
        std::string name = item->Name();
        if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".png") == 0) files.push_back(item);
    }
    return files;
}

int Packed(const std::string& file, const std::string& folder) {
    auto reader = New<pictureUnpackerClass>(New<FolderItem>(file));
    if (reader->lastError != 0) return Fail("reading " + file + " gives lastError " + std::to_string(reader->lastError));
    auto sources = ListedPngs(folder);
    if (reader->pictureCount() != int32_t(sources.size()))
        return Fail(std::to_string(reader->pictureCount()) + " pictures packed, " + std::to_string(sources.size()) +
                    " PNGs in the folder");
    for (const auto& src : sources) {
        auto want = OpenAsPictureWithMask(src, 0.0);
        if (!want) return Fail(src->Name() + " is no readable PNG");
        auto got = reader->returnPicture(src->Name());
        if (reader->lastError != 0 || !got) return Fail(src->Name() + " is not in the packed file");
        if (got->Width() != want->Width() || got->Height() != want->Height())
            return Fail(src->Name() + " comes back " + std::to_string(got->Width()) + " x " +
                        std::to_string(got->Height()));
        for (int32_t y = 0; y < want->Height(); ++y)
            for (int32_t x = 0; x < want->Width(); ++x) {
                Color a = got->RGBSurface()->Pixel(x, y), b = want->RGBSurface()->Pixel(x, y);
                if (a != b || Alpha(got, x, y) != Alpha(want, x, y))
                    return Fail(src->Name() + " differs at " + std::to_string(x) + "," + std::to_string(y) + ": " +
                                Hex(a) + "/" + std::to_string(Alpha(got, x, y)) + " read back, " + Hex(b) + "/" +
                                std::to_string(Alpha(want, x, y)) + " in the PNG");
            }
    }
    return Pass(std::to_string(sources.size()) + " pictures read back equal, colour under transparency and alpha included");
}

int Names(const std::string& file) {
    auto reader = New<pictureUnpackerClass>(New<FolderItem>(file));
    if (reader->lastError != 0) return Fail("reading " + file + " gives lastError " + std::to_string(reader->lastError));
    for (int32_t i = 0; i < reader->pictureCount(); ++i) std::printf("%s\n", reader->pictureName(i).c_str());
    return 0;
}

double HueDistance(double a, double b) {
    double d = std::fabs(a - b);
    return std::min(d, 1.0 - d);
}

// A strongly coloured pixel: a thumbnail's, never the list's text, lines or background.
bool Coloured(Color c) { return c.Saturation() >= 0.5 && c.Value() >= 0.3; }

int ListRows(const Ref<Picture>& shot, const Region& r, const std::string& folder) {
    auto sources = ListedPngs(folder);
    std::vector<double> hues;
    for (const auto& src : sources) {
        auto pic = OpenAsPictureWithMask(src, 0.0);
        if (!pic) return Fail(src->Name() + " is no readable PNG");
        double sx = 0, sy = 0;   // mean hue as an angle, so that red's wrap-around averages right
        for (int32_t y = 0; y < pic->Height(); ++y)
            for (int32_t x = 0; x < pic->Width(); ++x)
                if (Alpha(pic, x, y) >= 200) {
                    double h = pic->RGBSurface()->Pixel(x, y).Hue() * 2 * M_PI;
                    sx += std::cos(h), sy += std::sin(h);
                }
        double h = std::atan2(sy, sx) / (2 * M_PI);
        hues.push_back(h < 0 ? h + 1 : h);
    }
    // Runs of rows of the region that hold coloured pixels: one run per thumbnail.
    struct Run {
        int32_t top, bottom, left, right;
        double sx, sy;
    };
    std::vector<Run> runs;
    bool open = false;
    for (int32_t y = r.top; y < r.top + r.height; ++y) {
        int32_t count = 0, left = r.left + r.width, right = -1;
        double sx = 0, sy = 0;
        for (int32_t x = r.left; x < r.left + r.width; ++x) {
            Color c = shot->RGBSurface()->Pixel(x, y);
            if (!Coloured(c)) continue;
            ++count;
            left = std::min(left, x), right = std::max(right, x);
            sx += std::cos(c.Hue() * 2 * M_PI), sy += std::sin(c.Hue() * 2 * M_PI);
        }
        if (count >= 3) {
            if (!open) runs.push_back({y, y, left, right, 0, 0});
            Run& run = runs.back();
            run.bottom = y, run.left = std::min(run.left, left), run.right = std::max(run.right, right);
            run.sx += sx, run.sy += sy;
        }
        open = count >= 3;
    }
    std::string seen;
    for (const auto& run : runs)
        seen += " [y " + std::to_string(run.top) + ".." + std::to_string(run.bottom) + ", x " +
                std::to_string(run.left) + ".." + std::to_string(run.right) + "]";
    if (runs.size() != sources.size())
        return Fail(std::to_string(runs.size()) + " thumbnails in the list, " + std::to_string(sources.size()) +
                    " PNGs listed:" + seen);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const Run& run = runs[i];
        int32_t h = run.bottom - run.top + 1, w = run.right - run.left + 1;
        if (h < 10 || h > 16 || w < 10 || w > 16)
            return Fail("thumbnail " + std::to_string(i + 1) + " is " + std::to_string(w) + " x " + std::to_string(h) +
                        ", not squeezed to 16 x 16:" + seen);
        double hue = std::atan2(run.sy, run.sx) / (2 * M_PI);
        if (hue < 0) hue += 1;
        if (HueDistance(hue, hues[i]) > 20.0 / 360)
            return Fail("row " + std::to_string(i + 1) + " shows hue " + std::to_string(int(hue * 360)) + ", " +
                        sources[i]->Name() + " has " + std::to_string(int(hues[i] * 360)));
        if (i > 0) {
            int32_t pitch = run.top - runs[i - 1].top, first = runs[1].top - runs[0].top;
            if (pitch < 16 || std::abs(pitch - first) > 1)
                return Fail("thumbnails are not one per row:" + seen);
        }
        if (std::abs(run.left - runs[0].left) > 2) return Fail("thumbnails are not in one column:" + seen);
    }
    return Pass(std::to_string(runs.size()) + " thumbnails, one per row in folder order, hues matching:" + seen);
}

// Compares the region, at the best offset within slack of the centred place, with the expected
// picture; answers the largest channel difference found at that offset.
int BestMatch(const Ref<Picture>& shot, const Region& r, int32_t pw, int32_t ph,
              const std::function<Color(int32_t, int32_t, Color)>& expected, int32_t slack, int32_t& atX, int32_t& atY,
              const Region* hidden = nullptr) {
    int best = 256;
    int32_t cx = r.left + (r.width - pw) / 2, cy = r.top + (r.height - ph) / 2;
    for (int32_t oy = -slack; oy <= slack; ++oy)
        for (int32_t ox = -slack; ox <= slack; ++ox) {
            int worst = 0;
            for (int32_t y = 0; y < ph && worst < best; ++y)
                for (int32_t x = 0; x < pw && worst < best; ++x) {
                    int32_t sx = cx + ox + x, sy = cy + oy + y;
                    if (hidden && sx >= hidden->left && sx < hidden->left + hidden->width && sy >= hidden->top &&
                        sy < hidden->top + hidden->height)
                        continue;
                    Color seen = shot->RGBSurface()->Pixel(sx, sy);
                    worst = std::max(worst, MaxDiff(seen, expected(x, y, seen)));
                }
            if (worst < best) best = worst, atX = cx + ox, atY = cy + oy;
        }
    return best;
}

int CanvasShows(const Ref<Picture>& shot, const Region& r, const std::string& file, const std::string& name) {
    auto reader = New<pictureUnpackerClass>(New<FolderItem>(file));
    if (reader->lastError != 0) return Fail("reading " + file + " gives lastError " + std::to_string(reader->lastError));
    // The canvas's own background, from its top-left corner, which no centred picture reaches.
    Color back = shot->RGBSurface()->Pixel(r.left + 3, r.top + 3);
    auto composite = [&](const Ref<Picture>& pic) {
        return [pic, back](int32_t x, int32_t y, Color) {
            Color c = pic->RGBSurface()->Pixel(x, y);
            int a = Alpha(pic, x, y);
            auto mix = [a](int fg, int bg) { return (fg * a + bg * (255 - a) + 127) / 255; };
            return Color::RGB(mix(c.Red(), back.Red()), mix(c.Green(), back.Green()), mix(c.Blue(), back.Blue()));
        };
    };
    std::string others;
    int32_t x = 0, y = 0;
    for (int32_t i = 0; i < reader->pictureCount(); ++i) {
        std::string other = reader->pictureName(i);
        if (other == name) continue;
        auto pic = reader->returnPicture(other);
        if (BestMatch(shot, r, pic->Width(), pic->Height(), composite(pic), 1, x, y) <= 3)
            others += " " + other;
    }
    auto pic = reader->returnPicture(name);
    if (reader->lastError != 0) return Fail(name + " is not in " + file);
    int diff = BestMatch(shot, r, pic->Width(), pic->Height(), composite(pic), 1, x, y);
    if (diff > 3)
        return Fail("the canvas does not show " + name + " centred over " + Hex(back) + " (channels off by " +
                    std::to_string(diff) + ")" + (others.empty() ? "" : "; it matches" + others));
    if (!others.empty()) return Fail("the canvas matches other pictures too:" + others);
    for (int32_t sy = r.top; sy < r.top + r.height; ++sy)
        for (int32_t sx = r.left; sx < r.left + r.width; ++sx) {
            bool onPicture = sx >= x && sx < x + pic->Width() && sy >= y && sy < y + pic->Height();
            if (!onPicture && MaxDiff(shot->RGBSurface()->Pixel(sx, sy), back) > 3)
                return Fail("the canvas shows more than " + name + ": " + Hex(shot->RGBSurface()->Pixel(sx, sy)) +
                            " at " + std::to_string(sx - r.left) + "," + std::to_string(sy - r.top));
        }
    return Pass("the canvas shows " + name + " (" + std::to_string(pic->Width()) + " x " + std::to_string(pic->Height()) +
                ") at " + std::to_string(x - r.left) + "," + std::to_string(y - r.top) + " with its mask over " + Hex(back) +
                ", channels within " + std::to_string(diff));
}

int PhotoShows(const Ref<Picture>& shot, const Region& r, const Ref<Picture>& photo,
               const std::function<Color(Color)>& transform, const std::string& what, int tolerance,
               const Region* hidden = nullptr) {
    int32_t x = 0, y = 0;
    int diff = BestMatch(shot, r, photo->Width(), photo->Height(),
                         [&](int32_t px, int32_t py, Color) { return transform(photo->RGBSurface()->Pixel(px, py)); },
                         0, x, y, hidden);
    if (diff > tolerance)
        return Fail("the image canvas does not show the photo " + what + " (channels off by " + std::to_string(diff) + ")");
    return Pass("the image canvas shows the photo " + what + " at " + std::to_string(x - r.left) + "," +
                std::to_string(y - r.top) + ", channels within " + std::to_string(diff));
}

int Backdrop(const Ref<Picture>& shot, const Region& r, int32_t pw, int32_t ph) {
    int32_t px = (r.width - pw) / 2, py = (r.height - ph) / 2;
    for (int32_t y = 0; y < r.height; ++y)
        for (int32_t x = 0; x < r.width; ++x) {
            if (x >= px && x < px + pw && y >= py && y < py + ph) continue;
            bool frame = x == 0 || y == 0 || x == r.width - 1 || y == r.height - 1;
            Color want = frame ? Color::RGB(127, 127, 127) : Color::RGB(230, 230, 230);
            Color seen = shot->RGBSurface()->Pixel(r.left + x, r.top + y);
            if (seen != want)
                return Fail("backdrop " + Hex(seen) + " at " + std::to_string(x) + "," + std::to_string(y) + ", expected " +
                            Hex(want));
        }
    return Pass("framed grey backdrop" + (pw ? " around the " + std::to_string(pw) + " x " + std::to_string(ph) + " picture"
                                             : std::string(", nothing on it")));
}

// The stretch by value of the value channel from the photo's own range (the dialog's Original
// Minimum and Maximum: its lowest and highest level present, level 0 never counted) to lo..hi.
struct StretchOf {
    int omin = 256, omax = -1, lo, hi;
    float scale;
    StretchOf(const Ref<Picture>& photo, int lo_, int hi_) : lo(lo_), hi(hi_) {
        for (int32_t y = 0; y < photo->Height(); ++y)
            for (int32_t x = 0; x < photo->Width(); ++x) {
                int l = e2e::ValueLevel(photo->RGBSurface()->Pixel(x, y));
                if (l > 0) omin = std::min(omin, l), omax = std::max(omax, l);
            }
        scale = float(double(hi - lo) / double(omax - omin));
    }
    Color operator()(Color c) const {
        int l = e2e::ValueLevel(c);
        double v = std::trunc((l - omin) * double(scale) + lo);
        v = std::trunc(std::max(0.0, v));
        v = std::trunc(std::min(255.0, v));
        return Color::HSV(c.Hue(), c.Saturation(), v / 255.0);
    }
    std::string Text() const {
        return "stretched from " + std::to_string(omin) + ".." + std::to_string(omax) + " to " + std::to_string(lo) +
               ".." + std::to_string(hi);
    }
};

int Stretch(const Ref<Picture>& shot, const Region& r, const Ref<Picture>& photo, int lo, int hi,
            const Region* hidden) {
    StretchOf stretched(photo, lo, hi);
    int changed = 0;
    for (int32_t y = 0; y < photo->Height(); ++y)
        for (int32_t x = 0; x < photo->Width(); ++x)
            if (MaxDiff(stretched(photo->RGBSurface()->Pixel(x, y)), photo->RGBSurface()->Pixel(x, y)) > 2) ++changed;
    if (changed < photo->Width() * photo->Height() / 2) return Fail("this stretch would hardly change the photo");
    return PhotoShows(shot, r, photo, stretched, stretched.Text() + (hidden ? " where no window covers it" : ""), 1,
                      hidden);
}

int Plot(const Ref<Picture>& shot, const Region& r, const Ref<Picture>& photo,
         const std::function<Color(Color)>& transform) {
    std::map<int, int64_t> counts;
    for (int32_t y = 0; y < photo->Height(); ++y)
        for (int32_t x = 0; x < photo->Width(); ++x) {
            int l = e2e::ValueLevel(transform(photo->RGBSurface()->Pixel(x, y)));
            if (l > 0) ++counts[l];
        }
    int64_t m = 0;
    for (auto& [l, n] : counts) m = std::max(m, n);
    const int32_t W = r.width, H = r.height;
    // Expected top of the black bar in each column; H where no level lands.
    std::vector<int32_t> top(std::size_t(W), H);
    for (auto& [l, n] : counts) {
        int32_t x = int32_t(std::trunc((l + 1) * W / 257.0));
        int32_t t = int32_t(std::trunc(double(H) - double(n * H) / double(m)));
        if (x < W) top[std::size_t(x)] = std::min(top[std::size_t(x)], t);
    }
    int bars = 0;
    for (int32_t x = 0; x < W; ++x) {
        // The bar seen: the dark pixels standing on the bottom row.
        int32_t seen = H;
        while (seen > 0 && shot->RGBSurface()->Pixel(r.left + x, r.top + seen - 1).Value() < 0.3) --seen;
        int32_t above = 0;
        for (int32_t y = 0; y < seen; ++y)
            if (shot->RGBSurface()->Pixel(r.left + x, r.top + y).Value() < 0.3) ++above;
        int32_t want = top[std::size_t(x)];
        if (want < H) ++bars;
        bool ok = want == H ? seen == H : std::abs(seen - want) <= 1;
        if (!ok || above > 0)
            return Fail("plot column " + std::to_string(x) + ": bar from row " + std::to_string(seen) + " up, expected " +
                        (want == H ? std::string("none") : "row " + std::to_string(want)) +
                        (above ? ", with stray dark pixels above" : ""));
    }
    return Pass("the plot shows " + std::to_string(bars) + " bars of the value histogram (levels " +
                std::to_string(counts.begin()->first) + ".." + std::to_string(counts.rbegin()->first) +
                ", tallest count " + std::to_string(m) + "), each as high as its count, nothing elsewhere");
}

int Caption(const Ref<Picture>& shot, const Region& r, const std::string& state) {
    double darkest = 1.0;
    for (int32_t y = r.top; y < r.top + r.height; ++y)
        for (int32_t x = r.left; x < r.left + r.width; ++x)
            darkest = std::min(darkest, shot->RGBSurface()->Pixel(x, y).Value());
    int level = int(darkest * 255);
    // An enabled caption is drawn in black; a disabled one in a grey well above it.
    bool enabled = level < 64, disabled = level > 96;
    if (state == "enabled" ? enabled : disabled)
        return Pass("caption " + state + " (darkest level " + std::to_string(level) + ")");
    return Fail("caption not " + state + " (darkest level " + std::to_string(level) + ")");
}

// A tab bar's tabs are bounded by darker border lines: on each row, every interval between two
// borders at least 25 pixels wide is taken for a tab. Rows through the captions split them, so
// the answer is the division that most rows agree on.
int Tabs(const Ref<Picture>& shot, const Region& r) {
    std::map<std::vector<int32_t>, int> votes;
    for (int32_t y = r.top; y < r.top + r.height; ++y) {
        std::vector<int32_t> centres;
        int32_t lastBorder = -1;
        for (int32_t x = r.left; x < r.left + r.width; ++x) {
            if (shot->RGBSurface()->Pixel(x, y).Value() >= 215 / 255.0) continue;
            if (lastBorder >= 0 && x - lastBorder > 25) centres.push_back((lastBorder + x) / 2);
            lastBorder = x;
        }
        if (!centres.empty()) ++votes[centres];
    }
    std::vector<int32_t> best;
    int most = 0;
    for (const auto& [centres, n] : votes)
        if (n > most || (n == most && centres.size() > best.size())) best = centres, most = n;
    for (int32_t c : best) std::printf("%d\n", c);
    return best.empty() ? Fail("no tabs found") : 0;
}

int Differ(const Ref<Picture>& a, const Ref<Picture>& b, const Region& r) {
    int changed = 0;
    for (int32_t y = r.top; y < r.top + r.height; ++y)
        for (int32_t x = r.left; x < r.left + r.width; ++x)
            if (a->RGBSurface()->Pixel(x, y) != b->RGBSurface()->Pixel(x, y)) ++changed;
    if (changed == 0) return Fail("the region looks the same in both screenshots");
    return Pass(std::to_string(changed) + " pixels of the region changed");
}

// Lines of text: runs of rows that hold some dark pixels, though not mostly dark ones (the bare
// screen around windows is black).
int TextLines(const Ref<Picture>& shot, const Region& r, int want) {
    int lines = 0;
    int32_t run = 0;
    for (int32_t y = r.top; y <= r.top + r.height; ++y) {
        int32_t dark = 0;
        if (y < r.top + r.height)
            for (int32_t x = r.left; x < r.left + r.width; ++x)
                if (shot->RGBSurface()->Pixel(x, y).Value() < 0.35) ++dark;
        if (dark > 0 && dark < r.width / 2) {
            ++run;
        } else {
            if (run >= 5) ++lines;
            run = 0;
        }
    }
    if (lines != want) return Fail(std::to_string(lines) + " lines of text, expected " + std::to_string(want));
    return Pass(std::to_string(lines) + " lines of text");
}

int Crop(const Ref<Picture>& shot, const Region& r, const std::string& out) {
    auto part = NewPicture(r.width, r.height, 32);
    if (!part) return Fail("no picture of " + std::to_string(r.width) + " x " + std::to_string(r.height));
    for (int32_t y = 0; y < r.height; ++y)
        for (int32_t x = 0; x < r.width; ++x)
            part->RGBSurface()->Pixel(x, y, shot->RGBSurface()->Pixel(r.left + x, r.top + y));
    auto file = New<FolderItem>(out);
    if (file->Exists()) file->Delete();
    return SavePicture(file, part) ? 0 : Fail("cannot write " + out);
}

Region RegionOf(char** argv) { return {std::atoi(argv[0]), std::atoi(argv[1]), std::atoi(argv[2]), std::atoi(argv[3])}; }

int Usage() {
    std::fprintf(stderr, "usage: e2e_check packed|names|listrows|canvas|photo|plot|stretch|differ|caption|tabs|crop|textlines|backdrop ... (see the source)\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // The reader draws its default picture with the framework's graphics, which need the runtime;
    // no window is shown, so the offscreen platform serves.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    RuntimeInit(argc, argv);
    if (argc < 3) return Usage();
    std::string what = argv[1];
    if (what == "packed" && argc == 4) return Packed(argv[2], argv[3]);
    if (what == "names" && argc == 3) return Names(argv[2]);
    if (what == "differ" && argc == 8) {
        auto a = Load(argv[2]), b = Load(argv[3]);
        Region r = RegionOf(argv + 4);
        if (!a || !b) return 1;
        if (!Inside(a, r) || !Inside(b, r)) return Fail("region outside the screenshots");
        return Differ(a, b, r);
    }
    if (argc < 7) return Usage();
    auto shot = Load(argv[2]);
    if (!shot) return 1;
    Region r = RegionOf(argv + 3);
    if (!Inside(shot, r)) return Fail("region outside the screenshot");
    if (what == "caption" && argc == 8) return Caption(shot, r, argv[7]);
    if (what == "tabs" && argc == 7) return Tabs(shot, r);
    if (what == "crop" && argc == 8) return Crop(shot, r, argv[7]);
    if (what == "backdrop" && argc == 7) return Backdrop(shot, r, 0, 0);
    if (what == "backdrop" && argc == 9) return Backdrop(shot, r, std::atoi(argv[7]), std::atoi(argv[8]));
    if (what == "textlines" && argc == 8) return TextLines(shot, r, std::atoi(argv[7]));
    if (what == "listrows" && argc == 8) return ListRows(shot, r, argv[7]);
    if (what == "canvas" && argc == 9) return CanvasShows(shot, r, argv[7], argv[8]);
    if (what == "photo" || what == "plot" || what == "stretch") {
        auto photo = Load(argv[7]);
        if (!photo) return 1;
        if (what == "photo" && argc == 8) return PhotoShows(shot, r, photo, [](Color c) { return c; }, "unchanged", 0);
        if (what == "plot" && argc == 8) return Plot(shot, r, photo, [](Color c) { return c; });
        if (what == "plot" && argc == 10) return Plot(shot, r, photo, StretchOf(photo, std::atoi(argv[8]), std::atoi(argv[9])));
        if (what == "stretch" && argc == 10)
            return Stretch(shot, r, photo, std::atoi(argv[8]), std::atoi(argv[9]), nullptr);
        if (what == "stretch" && argc == 14) {
            Region hidden = RegionOf(argv + 10);
            return Stretch(shot, r, photo, std::atoi(argv[8]), std::atoi(argv[9]), &hidden);
        }
    }
    return Usage();
}
