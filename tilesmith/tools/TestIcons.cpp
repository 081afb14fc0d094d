/*
 * Draws a fixed set of small icons in code instead of loading image files. Each shape is a
 * function giving the signed distance from a point to its outline, and shapes are joined or cut by
 * combining those functions. A shape with two gradient colours makes a layer, and Render samples
 * an icon's layers in list order, later ones covering earlier ones, into a picture and its mask.
 * DrawTestIcons holds the geometry, in pixels with y growing downwards, and returns the named
 * pictures in the order they are added.
 */
#include "TestIcons.h"

#include "graphics/Color.h"
#include "graphics/Picture.h"
#include "graphics/RGBSurface.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace {

struct Vec {
    double x, y;
};

using Sdf = std::function<double(Vec)>;   // signed distance in pixels, negative inside

double Length(double x, double y) { return std::sqrt(x * x + y * y); }

Sdf Disc(Vec c, double r) {
    return [=](Vec p) { return Length(p.x - c.x, p.y - c.y) - r; };
}

// The band reaches halfWidth to either side of the circle of radius r: 10.5 and 3.5 cover the
// distances 7 to 14 from the centre.
Sdf Ring(Vec c, double r, double halfWidth) {
    return [=](Vec p) { return std::fabs(Length(p.x - c.x, p.y - c.y) - r) - halfWidth; };
}

// half is the full half size, rounding included. The box is first shrunk by radius and the
// distance then lowered by radius, which grows it back with round corners, so radius must not
// exceed the smaller half.
Sdf Box(Vec c, Vec half, double radius = 0) {
    return [=](Vec p) {
        const double qx = std::fabs(p.x - c.x) - half.x + radius;
        const double qy = std::fabs(p.y - c.y) - half.y + radius;
        return Length(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) -
               radius;
    };
}

// A stroke of that half width from a to b, with round ends.
Sdf Capsule(Vec a, Vec b, double halfWidth) {
    return [=](Vec p) {
        const double bx = b.x - a.x, by = b.y - a.y;
        const double px = p.x - a.x, py = p.y - a.y;
        // t is the nearest point's position along the stroke, 0 at a and 1 at b; the clamp is what
        // rounds the ends. The points a and b must differ, as their squared distance is the
        // divisor.
        const double t = std::clamp((px * bx + py * by) / (bx * bx + by * by), 0.0, 1.0);
        return Length(px - t * bx, py - t * by) - halfWidth;
    };
}

Sdf Polygon(std::vector<Vec> v) {
    return [v = std::move(v)](Vec p) {
        double d = 1e9;
        bool inside = false;
        // j trails i by one and starts at the last point, so the closing edge is included.
        // Neighbouring points must differ, or the edge length divided by is zero.
        for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
            const double ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
            const double wx = p.x - v[i].x, wy = p.y - v[i].y;
            const double t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0, 1.0);
            d = std::min(d, Length(wx - t * ex, wy - t * ey));
            // Counts the edges crossed to the right of p; an odd count means inside. Comparing
            // both ends with the same strict test counts a shared corner once and skips level
            // edges, so ey is never zero in the division.
            if ((v[i].y > p.y) != (v[j].y > p.y) &&
                p.x < v[i].x + (p.y - v[i].y) * ex / ey)
                inside = !inside;
        }
        return inside ? -d : d;
    };
}

// In an overlap the deeper shape wins, so no outline runs through a join that is deep enough. The
// folder's two boxes overlap by 3.5 pixels, leaving at least 1.75 of depth against an outline of
// 1.3.
Sdf Union(Sdf a, Sdf b) {
    return [=](Vec p) { return std::min(a(p), b(p)); };
}

Sdf Minus(Sdf a, Sdf b) {
    return [=](Vec p) { return std::max(a(p), -b(p)); };
}

// A shape filled with a top-to-bottom gradient and outlined in a darker tone of its colour.
struct Layer {
    Sdf shape;
    Color top, bottom;
};

Color Mix(Color a, Color b, double t) {
    auto lerp = [t](int u, int v) { return int(std::lround(u + (v - u) * t)); };
    return Color::RGB(lerp(a.Red(), b.Red()), lerp(a.Green(), b.Green()), lerp(a.Blue(), b.Blue()));
}

Color Darker(Color c) { return Mix(c, Color::RGB(0, 0, 0), 0.45); }

// Layers are composited in order with 4 x 4 samples a pixel; the mask takes 255 - coverage.
Ref<Picture> Render(int32_t w, int32_t h, const std::vector<Layer>& layers) {
    auto picture = NewPicture(w, h, 32);
    auto mask = picture->Mask();
    RGBSurface* colour = picture->RGBSurface();
    RGBSurface* grey = mask->RGBSurface();
    constexpr int kSamples = 4;
    constexpr double kOutline = 1.3;
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            // Premultiplied accumulation of the layers.
            double r = 0, g = 0, b = 0, a = 0;
            for (const Layer& layer : layers) {
                // The gradient spans the picture's height, not the shape's, so layers of one icon
                // shade alike however small they are.
                const Color fill = Mix(layer.top, layer.bottom, (y + 0.5) / h);
                const Color edge = Darker(fill);
                double lr = 0, lg = 0, lb = 0, covered = 0;
                for (int sy = 0; sy < kSamples; ++sy) {
                    for (int sx = 0; sx < kSamples; ++sx) {
                        const Vec p{x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples};
                        const double d = layer.shape(p);
                        if (d >= 0) continue;
                        // The outline lies within the shape's edge, so it never makes the shape
                        // larger.
                        const Color c = d > -kOutline ? edge : fill;
                        lr += c.Red();
                        lg += c.Green();
                        lb += c.Blue();
                        covered += 1;
                    }
                }
                const double la = covered / (kSamples * kSamples);
                if (covered > 0) {
                    lr /= covered;
                    lg /= covered;
                    lb /= covered;
                }
                // The new layer goes over what is there: with la 0.25 a quarter comes from it and
                // the rest from below.
                r = lr * la + r * (1 - la);
                g = lg * la + g * (1 - la);
                b = lb * la + b * (1 - la);
                a = la + a * (1 - la);
            }
            // Transparent pixels keep the first layer's colour rather than black, as icons from
            // drawing programs do.
            Color c = Mix(layers.front().top, layers.front().bottom, (y + 0.5) / h);
            // Dividing by a undoes the premultiplication, so edge pixels keep full colour and only
            // the mask fades them: red 200 at coverage 0.25 accumulates 50, and 50 / 0.25 is 200
            // again.
            if (a > 0) c = Color::RGB(int(std::lround(r / a)), int(std::lround(g / a)),
                                      int(std::lround(b / a)));
            colour->Pixel(x, y, c);
            // Full coverage gives 0 and none gives 255; a quarter gives 255 - 64 = 191.
            const int level = 255 - int(std::lround(a * 255));
            grey->Pixel(x, y, Color::RGB(level, level, level));
        }
    }
    return picture;
}

Color Hex(uint32_t rgb) { return Color(rgb); }

} // namespace

std::vector<TestIcon> DrawTestIcons() {
    const Vec c{16, 16};
    std::vector<TestIcon> icons;
    auto add = [&](const std::string& name, int32_t w, int32_t h, std::vector<Layer> layers) {
        icons.push_back({name, Render(w, h, layers)});
    };

    add("arrow.png", 48, 32,
        {{Polygon({{3, 11}, {27, 11}, {27, 3}, {45, 16}, {27, 29}, {27, 21}, {3, 21}}),
          Hex(0x7FB2F0), Hex(0x2A62C9)}});
    add("check.png", 32, 32,
        {{Union(Capsule({6, 17}, {13, 24}, 3.2), Capsule({13, 24}, {26, 8}, 3.2)), Hex(0x8EE08A),
          Hex(0x2E9A3A)}});
    add("circle.png", 32, 32,
        {{Disc(c, 13), Hex(0x9CC9FF), Hex(0x3573D6)},
         {Disc({12.5, 11.5}, 4.5), Hex(0xE8F3FF), Hex(0xCFE4FF)}});
    add("cross.png", 32, 32,
        {{Union(Capsule({8, 8}, {24, 24}, 3.4), Capsule({24, 8}, {8, 24}, 3.4)), Hex(0xFF8A80),
          Hex(0xC62828)}});
    // The three text bars are only 1 pixel deep from edge to middle, less than the outline, so
    // they come out wholly in the darker tone.
    add("document.png", 24, 32,
        {{Polygon({{2, 1.5}, {15, 1.5}, {22, 8.5}, {22, 30.5}, {2, 30.5}}), Hex(0xFFFFFF),
          Hex(0xDADDE3)},
         {Polygon({{15, 1.5}, {15, 8.5}, {22, 8.5}}), Hex(0xB8BEC8), Hex(0xA0A7B3)},
         {Box({11, 14}, {6, 1}), Hex(0x8A93A3), Hex(0x8A93A3)},
         {Box({11, 19}, {6, 1}), Hex(0x8A93A3), Hex(0x8A93A3)},
         {Box({9.5, 24}, {4.5, 1}), Hex(0x8A93A3), Hex(0x8A93A3)}});
    add("folder.png", 32, 32,
        {{Union(Box({10, 8.5}, {7, 3}, 2), Box({16, 18}, {14, 10}, 2.5)), Hex(0xFFD77A),
          Hex(0xE0A526)},
         {Box({16, 20}, {14, 8}, 2.5), Hex(0xFFE49C), Hex(0xF0B93A)}});
    // The triangle's upper corners sit almost exactly on the discs' edges at y 14, which keeps the
    // sides free of a step.
    add("heart.png", 32, 32,
        {{Union(Union(Disc({11, 12}, 7.2), Disc({21, 12}, 7.2)),
                Polygon({{4.1, 14}, {27.9, 14}, {16, 28.5}})),
          Hex(0xFF9EC4), Hex(0xD81B60)}});
    add("plus.png", 32, 32,
        {{Union(Box(c, {12, 4}, 1.5), Box(c, {4, 12}, 1.5)), Hex(0x80DEEA), Hex(0x00838F)}});
    add("ring.png", 32, 32, {{Ring(c, 10.5, 3.5), Hex(0xCE93D8), Hex(0x7B1FA2)}});
    add("square.png", 32, 32,
        {{Box(c, {13, 13}, 4), Hex(0xA5D6A7), Hex(0x388E3C)},
         {Minus(Box(c, {8, 8}, 2), Box(c, {5, 5}, 1)), Hex(0xE8F5E9), Hex(0xC8E6C9)}});
    {
        std::vector<Vec> star;
        const double pi = std::acos(-1.0);
        // Ten points 36 degrees apart alternate between tip and notch, starting straight up at
        // (16, 2.5).
        for (int i = 0; i < 10; ++i) {
            const double r = i % 2 == 0 ? 14.5 : 6.2;
            const double angle = -pi / 2 + i * pi / 5;
            star.push_back({16 + r * std::cos(angle), 17 + r * std::sin(angle)});
        }
        add("star.png", 32, 32, {{Polygon(star), Hex(0xFFF176), Hex(0xF9A825)}});
    }
    add("triangle.png", 32, 32,
        {{Polygon({{8, 4}, {27, 16}, {8, 28}}), Hex(0xFFCC80), Hex(0xEF6C00)}});
    return icons;
}
