#pragma once

#include "graphics/Color.h"
#include "graphics/Picture.h"

// Per-pixel access to a picture's colour. Inline and unchecked beyond a bounds test, so that
// the engine's loops can read every pixel of a large picture at memory speed.
class RGBSurface {
public:
    explicit RGBSurface(Picture& picture) : picture_(picture) {}

    // Black outside the picture.
    Color Pixel(int32_t x, int32_t y) const {
        if (unsigned(x) >= unsigned(picture_.Width()) || unsigned(y) >= unsigned(picture_.Height()))
            return Color();
        return Color(picture_.Scanline(y)[x]);
    }
    // Ignored outside the picture.
    void Pixel(int32_t x, int32_t y, Color c) {
        if (unsigned(x) >= unsigned(picture_.Width()) || unsigned(y) >= unsigned(picture_.Height()))
            return;
        picture_.Scanline(y)[x] = 0xFF000000u | c.Packed();
    }

private:
    Picture& picture_;
};
