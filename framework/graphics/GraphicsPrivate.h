#pragma once

// Framework-internal bridge between pictures, graphics and Qt. Only framework sources include
// this header; the programs never see Qt.

#include "graphics/Graphics.h"
#include "graphics/Picture.h"

#include <QImage>

#include <memory>

class QPainter;

// The state a Graphics draws with, and what it draws on: a picture's pixels, or a painter that
// a widget holds open while it paints.
struct Graphics::Impl {
    Picture* picture = nullptr;
    QPainter* painter = nullptr;
    int32_t width = 0;
    int32_t height = 0;

    Color fore;
    int32_t penWidth = 1;
    int32_t penHeight = 1;
    std::string font = "System";
    double size = 0.0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool copyPixels = false;
};

struct Picture::Private {
    // A picture over a buffer of width x height pixels (0xFFRRGGBB), taking ownership of it.
    static Ref<Picture> Adopt(int32_t width, int32_t height, std::unique_ptr<uint32_t[]> bits);
};

// The Graphics of a picture (what Picture::Graphics hands out).
std::unique_ptr<Graphics> MakePictureGraphics(Picture& picture);
// A Graphics drawing through a painter already active on a widget of width x height pixels.
// The painter must outlive the Graphics.
std::unique_ptr<Graphics> MakePainterGraphics(QPainter& painter, int width, int height);

// A deep copy as Format_ARGB32 (straight alpha): alpha = 255 - mask grey, opaque without a mask.
QImage ToQImage(const Picture& picture);
// A deep copy of any QImage; when the image has an alpha channel that is not opaque everywhere,
// the picture gets a mask of grey 255 - alpha. Nil for a null image or one beyond NewPicture's
// limits.
Ref<Picture> FromQImage(const QImage& image);

// The opacity a mask pixel stands for: 255 - its grey (exact for grey pixels).
inline int MaskAlpha(uint32_t maskPixel) {
    int r = (maskPixel >> 16) & 0xFF, g = (maskPixel >> 8) & 0xFF, b = maskPixel & 0xFF;
    return 255 - ((r * 77 + g * 151 + b * 28) >> 8);
}
// The mask pixel that stands for an opacity.
inline uint32_t MaskPixel(int alpha) {
    uint32_t grey = uint32_t(255 - alpha);
    return 0xFF000000u | (grey << 16) | (grey << 8) | grey;
}
