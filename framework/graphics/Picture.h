#pragma once

#include "core/Object.h"
#include "graphics/Color.h"

#include <cstdint>
#include <memory>
#include <mutex>

class Graphics;
class RGBSurface;

// A bitmap in memory: 32-bit colour kept straight (never premultiplied), plus an optional mask,
// a grey picture of the same size in which black is opaque and white transparent. Any size that
// NewPicture accepts works with Pixel, unscaled DrawPicture and PNG saving, taller than the
// toolkit painter's 32 767 rows included.
class Picture : public Object {
public:
    ~Picture() override;

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    int32_t Depth() const { return 32; }

    // Drawing into the picture. The object lives as long as the picture.
    class Graphics* Graphics() { return graphics_.get(); }
    // Pixel access; the object lives as long as the picture.
    class RGBSurface* RGBSurface() { return surface_.get(); }
    // The mask, created on first use all black (opaque) when create is set; nil when the
    // picture has none and create is not set.
    Ref<Picture> Mask(bool create = true);
    bool HasMask() const;
    // Replaces the mask (nil removes it). The mask must be the picture's size.
    void SetMask(Ref<Picture> mask);

    // Raw rows inside the framework: 0xFFRRGGBB per pixel (the top byte is always 0xFF, so the
    // rows are a ready Format_RGB32 image; readers ignore it), Width() pixels a row, rows adjacent.
    uint32_t* Bits() { return bits_.get(); }
    const uint32_t* Bits() const { return bits_.get(); }
    uint32_t* Scanline(int32_t y) { return bits_.get() + std::size_t(y) * std::size_t(width_); }
    const uint32_t* Scanline(int32_t y) const {
        return bits_.get() + std::size_t(y) * std::size_t(width_);
    }

    // Largest sides and area that NewPicture accepts.
    static constexpr int32_t kMaxSide = 1 << 20;
    static constexpr int64_t kMaxPixels = int64_t(1) << 28;   // 1 GiB of 32-bit pixels

    struct Private;

private:
    friend Ref<Picture> NewPicture(int32_t width, int32_t height, int32_t depth);
    friend struct Private;
    Picture(int32_t width, int32_t height, std::unique_ptr<uint32_t[]> bits);

    int32_t width_;
    int32_t height_;
    std::unique_ptr<uint32_t[]> bits_;
    // The worker and the UI thread may reach one picture's mask at once.
    mutable std::mutex maskLock_;
    Ref<Picture> mask_;
    std::unique_ptr<class Graphics> graphics_;
    std::unique_ptr<class RGBSurface> surface_;
};

// A new opaque white picture; nil, never an exception, when a side is not positive, exceeds
// Picture::kMaxSide, the area exceeds Picture::kMaxPixels, or memory runs out.
Ref<Picture> NewPicture(int32_t width, int32_t height, int32_t depth = 32);

// The main screen's colour depth (32 here).
int32_t ScreenDepth(int32_t screen = 0);
