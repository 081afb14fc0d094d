#include "graphics/Picture.h"

#include "core/Exceptions.h"
#include "graphics/Graphics.h"
#include "graphics/GraphicsPrivate.h"
#include "graphics/RGBSurface.h"

#include <algorithm>
#include <new>

// The graphics and the surface are made with the picture, so that no two threads can race
// to make them on first use.
Picture::Picture(int32_t width, int32_t height, std::unique_ptr<uint32_t[]> bits)
    : width_(width), height_(height), bits_(std::move(bits)), graphics_(MakePictureGraphics(*this)),
      surface_(std::make_unique<class RGBSurface>(*this)) {}

Picture::~Picture() = default;

bool Picture::HasMask() const {
    std::lock_guard<std::mutex> guard(maskLock_);
    return mask_ != nullptr;
}

Ref<Picture> Picture::Mask(bool create) {
    std::lock_guard<std::mutex> guard(maskLock_);
    if (!mask_ && create) {
        Ref<Picture> mask = NewPicture(width_, height_, 32);
        if (!mask) return nullptr;
        std::fill_n(mask->Bits(), std::size_t(width_) * std::size_t(height_), 0xFF000000u);
        mask_ = std::move(mask);
    }
    return mask_;
}

void Picture::SetMask(Ref<Picture> mask) {
    if (mask && (mask->Width() != width_ || mask->Height() != height_))
        throw RuntimeException("a mask must have its picture's size");
    if (mask.get() == this) throw RuntimeException("a picture cannot be its own mask");
    std::lock_guard<std::mutex> guard(maskLock_);
    mask_ = std::move(mask);
}

Ref<Picture> Picture::Private::Adopt(int32_t width, int32_t height, std::unique_ptr<uint32_t[]> bits) {
    // The constructor is private, so make_shared cannot reach it. On a failed allocation the
    // shared_ptr frees what it was given.
    try {
        return Ref<Picture>(new Picture(width, height, std::move(bits)));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

Ref<Picture> NewPicture(int32_t width, int32_t height, int32_t depth) {
    if (width <= 0 || height <= 0 || width > Picture::kMaxSide || height > Picture::kMaxSide)
        return nullptr;
    std::size_t count = std::size_t(width) * std::size_t(height);
    if (int64_t(count) > Picture::kMaxPixels) return nullptr;
    std::unique_ptr<uint32_t[]> bits(new (std::nothrow) uint32_t[count]);
    if (!bits) return nullptr;
    std::fill_n(bits.get(), count, 0xFFFFFFFFu);
    return Picture::Private::Adopt(width, height, std::move(bits));
}

int32_t ScreenDepth(int32_t) { return 32; }
