#pragma once

#include "core/Object.h"
#include "graphics/Color.h"

#include <cstdint>
#include <string>
#include <vector>

class Picture;

// The pictures that the real-window runs feed the programs, shared by their maker and the checker.
namespace e2e {

// One icon of the dropped folder: an anti-aliased ellipse of one hue over full transparency.
struct IconSpec {
    std::string name;
    int32_t width;
    int32_t height;
    double hue;   // 0..1
};

// Mixed sizes, narrow and wide ones included, each of its own hue so that its thumbnail can be
// told apart in a screenshot; listed here in the folder's own order (by name).
const std::vector<IconSpec>& Icons();
Ref<Picture> MakeIcon(const IconSpec& spec);

// A colour photo whose value levels (the maximum of red, green and blue) span exactly
// kPhotoMinLevel..kPhotoMaxLevel, so that a stretch of them shows in every part of it.
constexpr int32_t kPhotoWidth = 320;
constexpr int32_t kPhotoHeight = 240;
constexpr int kPhotoMinLevel = 40;
constexpr int kPhotoMaxLevel = 200;
Ref<Picture> MakePhoto();

// The value level as the analyser takes it: the HSV value times 255, rounded.
int ValueLevel(Color c);

// A PNG file read with its mask; nil when it is no readable PNG.
Ref<Picture> ReadPng(const std::string& path);

} // namespace e2e
