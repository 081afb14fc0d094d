#pragma once

#include <cstdint>

// An RGB colour, 8 bits a component, packed as 0x00RRGGBB. HSV in plain arithmetic (no toolkit
// colour object), cheap enough for per-pixel loops.
class Color {
public:
    constexpr Color() = default;
    constexpr explicit Color(uint32_t rgb) : rgb_(rgb & 0xFFFFFFu) {}
    static constexpr Color RGB(int r, int g, int b) {
        return Color((uint32_t(clamp(r)) << 16) | (uint32_t(clamp(g)) << 8) | uint32_t(clamp(b)));
    }
    // Hue, saturation and value from 0 to 1 (a hue of 1 is 0).
    static Color HSV(double hue, double saturation, double value);

    constexpr int Red() const { return (rgb_ >> 16) & 0xFF; }
    constexpr int Green() const { return (rgb_ >> 8) & 0xFF; }
    constexpr int Blue() const { return rgb_ & 0xFF; }
    constexpr uint32_t Packed() const { return rgb_; }

    double Hue() const;
    double Saturation() const;
    // max(r, g, b) / 255.
    double Value() const {
        int m = Red() > Green() ? Red() : Green();
        return (m > Blue() ? m : Blue()) / 255.0;
    }

    constexpr bool operator==(const Color& o) const { return rgb_ == o.rgb_; }
    constexpr bool operator!=(const Color& o) const { return rgb_ != o.rgb_; }

private:
    static constexpr int clamp(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }
    uint32_t rgb_ = 0;
};
