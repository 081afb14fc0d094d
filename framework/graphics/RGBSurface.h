#pragma once

#include "graphics/Color.h"
#include "graphics/Picture.h"

// Per-pixel access to a picture's colour. Inline and unchecked beyond a bounds test, so that
// the engine's loops can read every pixel of a large picture at memory speed. Pixel reads the
// picture's size and buffer before its test, so that a loop keeps them in registers.
class RGBSurface {
public:
    explicit RGBSurface(Picture& picture) : picture_(picture) {}

    // Black outside the picture.
    Color Pixel(int32_t x, int32_t y) const {
        const uint32_t* bits = picture_.Bits();
        uint32_t w = uint32_t(picture_.Width()), h = uint32_t(picture_.Height());
        // A row outside the picture counts as having no pixels. The width of row y depends on y
        // alone, so a loop along a row computes it once and tests only x per pixel.
        uint32_t rowWidth = w & (0u - uint32_t(uint32_t(y) < h));
        if (uint32_t(x) >= rowWidth) return Color();
        return Color(bits[std::size_t(uint32_t(y)) * w + uint32_t(x)]);
    }
    // Ignored outside the picture.
    void Pixel(int32_t x, int32_t y, Color c) {
        uint32_t* bits = picture_.Bits();
        uint32_t w = uint32_t(picture_.Width()), h = uint32_t(picture_.Height());
        uint32_t rowWidth = w & (0u - uint32_t(uint32_t(y) < h));
        if (uint32_t(x) >= rowWidth) return;
        bits[std::size_t(uint32_t(y)) * w + uint32_t(x)] = 0xFF000000u | c.Packed();
    }

private:
    Picture& picture_;
};
