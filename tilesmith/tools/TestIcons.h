#pragma once

#include "core/Object.h"

#include <string>
#include <vector>

class Picture;

// One icon of the set that the built-in packed document carries.
struct TestIcon {
    std::string name;   // file name, extension included: the packed picture's name
    Ref<Picture> picture;   // with its mask
};

// The dozen icons of the built-in document, drawn here from geometric shapes with anti-aliased
// edges, so the program ships no picture made elsewhere. Most are 32 x 32; "arrow.png" is
// 48 x 32 and "document.png" 24 x 32, so that columns of the sheet mix widths. The same call
// always draws the same pixels.
std::vector<TestIcon> DrawTestIcons();
