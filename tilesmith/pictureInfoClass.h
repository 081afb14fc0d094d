#pragma once

#include "core/Object.h"

#include <cstdint>
#include <string>

// The place of one listed picture in the sheet, alive for one run of the packer.
class pictureInfoClass : public Object {
public:
    int32_t index = 0;
    int32_t height = 0;
    int32_t width = 0;
    int32_t x = 0;
    int32_t y = 0;
    std::string name;
};
