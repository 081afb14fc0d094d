/*
 * Converts between packed RGB and hue, saturation and value on a scale from 0 to 1. HSV splits the
 * hue circle into six sectors and mixes within one; Hue and Saturation work back from the largest
 * and smallest components.
 */
#include "graphics/Color.h"

#include <cmath>

Color Color::HSV(double hue, double saturation, double value) {
    if (std::isnan(hue)) hue = 0;
    // Hue wraps round: 1.25 and -0.75 both become 0.25.
    hue -= std::floor(hue);
    saturation = saturation < 0 ? 0 : (saturation > 1 ? 1 : saturation);
    value = value < 0 ? 0 : (value > 1 ? 1 : value);
    // NaN fails both comparisons of the clamp above and is caught here.
    if (!(saturation == saturation)) saturation = 0;
    if (!(value == value)) value = 0;

    double h6 = hue * 6.0;
    int sector = int(h6);
    // A tiny negative hue can round up to exactly 1 when wrapped, which would give sector 6.
    if (sector > 5) sector = 5;
    double f = h6 - sector;
    double p = value * (1 - saturation);
    double q = value * (1 - saturation * f);
    double t = value * (1 - saturation * (1 - f));
    double r, g, b;
    switch (sector) {
    case 0: r = value, g = t, b = p; break;
    case 1: r = q, g = value, b = p; break;
    case 2: r = p, g = value, b = t; break;
    case 3: r = p, g = q, b = value; break;
    case 4: r = t, g = p, b = value; break;
    default: r = value, g = p, b = q; break;
    }
    return RGB(int(std::lround(r * 255)), int(std::lround(g * 255)), int(std::lround(b * 255)));
}

double Color::Hue() const {
    int r = Red(), g = Green(), b = Blue();
    int max = r > g ? (r > b ? r : b) : (g > b ? g : b);
    int min = r < g ? (r < b ? r : b) : (g < b ? g : b);
    int delta = max - min;
    if (delta == 0) return 0.0;
    double h;
    if (max == r) h = double(g - b) / delta;
    else if (max == g) h = 2.0 + double(b - r) / delta;
    else h = 4.0 + double(r - g) / delta;
    h /= 6.0;
    // RGB(255, 0, 128) gives -128 / 255 / 6, about -0.084, which wraps to 0.916.
    return h < 0 ? h + 1.0 : h;
}

double Color::Saturation() const {
    int r = Red(), g = Green(), b = Blue();
    int max = r > g ? (r > b ? r : b) : (g > b ? g : b);
    int min = r < g ? (r < b ? r : b) : (g < b ? g : b);
    return max == 0 ? 0.0 : double(max - min) / max;
}
