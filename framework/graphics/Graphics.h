#pragma once

#include "core/Object.h"
#include "graphics/Color.h"

#include <cstdint>
#include <memory>
#include <string>

class Picture;

// Drawing on a picture, or on a canvas while it paints. Coordinates in pixels from the top left.
class Graphics {
public:
    ~Graphics();

    int32_t Width() const;
    int32_t Height() const;

    Color ForeColor() const;
    void ForeColor(Color c);
    int32_t PenWidth() const;
    void PenWidth(int32_t w);
    int32_t PenHeight() const;
    void PenHeight(int32_t h);
    void TextFont(const std::string& font);   // "System" is the default UI font
    void TextSize(double points);             // 0 is the default size
    void Bold(bool on);
    void Italic(bool on);
    void Underline(bool on);

    void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void FillRect(int32_t x, int32_t y, int32_t w, int32_t h);
    void DrawRect(int32_t x, int32_t y, int32_t w, int32_t h);
    int32_t StringWidth(const std::string& text) const;
    // Baseline at y.
    void DrawString(const std::string& text, int32_t x, int32_t y);

    // Draws the picture at its natural size, honouring its mask (the mask's grey is the
    // transparency), unless CopyPixels is set.
    void DrawPicture(const Ref<Picture>& picture, int32_t x, int32_t y);
    // Draws the source rectangle into the destination rectangle, scaled when the sizes differ.
    void DrawPicture(const Ref<Picture>& picture, int32_t dx, int32_t dy, int32_t dw, int32_t dh,
                     int32_t sx, int32_t sy, int32_t sw, int32_t sh);
    // When set, DrawPicture copies the source's colour pixels as they are, masked-out pixels
    // included, instead of blending them through the source's mask.
    void CopyPixels(bool on);
    bool CopyPixels() const;

    struct Impl;
    explicit Graphics(std::unique_ptr<Impl> impl);
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};
