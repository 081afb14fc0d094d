#include "E2ePictures.h"

#include "core/Strings.h"
#include "files/FolderItem.h"
#include "graphics/Picture.h"
#include "graphics/RGBSurface.h"
#include "plugins/Png.h"

#include <algorithm>
#include <cmath>

namespace e2e {

const std::vector<IconSpec>& Icons() {
    static const std::vector<IconSpec> icons = {
        {"a-red-16.png", 16, 16, 0.0 / 360},
        {"b-orange-24.png", 24, 24, 30.0 / 360},
        {"c-green-48x32.png", 48, 32, 110.0 / 360},
        {"d-cyan-12x40.png", 12, 40, 180.0 / 360},
        {"e-blue-32.png", 32, 32, 230.0 / 360},
        {"f-violet-64.png", 64, 64, 275.0 / 360},
        {"g-pink-20x10.png", 20, 10, 320.0 / 360},
    };
    return icons;
}

Ref<Picture> MakeIcon(const IconSpec& spec) {
    auto pic = NewPicture(spec.width, spec.height, 32);
    if (!pic) return nullptr;
    auto* colour = pic->RGBSurface();
    auto* mask = pic->Mask()->RGBSurface();
    double rx = spec.width / 2.0, ry = spec.height / 2.0, edge = std::min(rx, ry);
    for (int32_t y = 0; y < spec.height; ++y)
        for (int32_t x = 0; x < spec.width; ++x) {
            double dx = (x + 0.5 - rx) / rx, dy = (y + 0.5 - ry) / ry;
            double d = std::sqrt(dx * dx + dy * dy);
            // Coverage of the pixel by the ellipse's edge, about one pixel wide.
            double a = std::clamp(0.5 - (d - 1.0) * edge, 0.0, 1.0);
            int alpha = int(std::lround(a * 255));
            // Hidden colour under transparent pixels is a different hue, so a packer that
            // drops it or bleeds it into the visible pixels is caught.
            Color c = alpha > 0 ? Color::HSV(spec.hue, 0.95, 0.55 + 0.45 * std::max(0.0, 1.0 - d))
                                : Color::HSV(std::fmod(spec.hue + 0.5, 1.0), 0.4, 0.9);
            colour->Pixel(x, y, c);
            mask->Pixel(x, y, Color::RGB(255 - alpha, 255 - alpha, 255 - alpha));
        }
    return pic;
}

Ref<Picture> MakePhoto() {
    auto pic = NewPicture(kPhotoWidth, kPhotoHeight, 32);
    if (!pic) return nullptr;
    auto* s = pic->RGBSurface();
    const int span = kPhotoMaxLevel - kPhotoMinLevel;
    for (int32_t y = 0; y < kPhotoHeight; ++y)
        for (int32_t x = 0; x < kPhotoWidth; ++x) {
            // Value rises from the top left to the bottom right with a ripple; hue follows x and
            // saturation y, so every channel mapping is exercised.
            double f = (double(x) / (kPhotoWidth - 1) + double(y) / (kPhotoHeight - 1)) / 2.0;
            f = std::clamp(f + 0.04 * std::sin(x * 0.21) * std::sin(y * 0.17), 0.0, 1.0);
            int level = kPhotoMinLevel + int(std::lround(f * span));
            // Hue follows x and saturation y; the largest component is the level itself.
            double hue = 2.0 * M_PI * double(x) / kPhotoWidth;
            double sat = 0.25 + 0.6 * double(y) / (kPhotoHeight - 1);
            double w[3] = {0.5 + 0.5 * std::cos(hue), 0.5 + 0.5 * std::cos(hue - 2.0944),
                           0.5 + 0.5 * std::cos(hue - 4.1888)};
            double top = std::max({w[0], w[1], w[2]});
            int rgb[3];
            for (int i = 0; i < 3; ++i)
                rgb[i] = w[i] == top ? level : int(std::lround(level * (1.0 - sat * (1.0 - w[i] / top))));
            int r = rgb[0], g = rgb[1], b = rgb[2];
            s->Pixel(x, y, Color::RGB(r, g, b));
        }
    // The extremes are certain to be present.
    s->Pixel(0, 0, Color::RGB(kPhotoMinLevel, kPhotoMinLevel / 2, kPhotoMinLevel / 4));
    s->Pixel(kPhotoWidth - 1, kPhotoHeight - 1, Color::RGB(kPhotoMaxLevel / 3, kPhotoMaxLevel, kPhotoMaxLevel / 2));
    return pic;
}

int ValueLevel(Color c) { return ToInteger(Round(c.Value() * 255.0)); }

Ref<Picture> ReadPng(const std::string& path) { return OpenAsPictureWithMask(New<FolderItem>(path), 0.0); }

} // namespace e2e
