// Packed sheet documents from strangers: the reader answers every text with one of its codes,
// serves only pictures it cut whole, and never crashes.
#include "FuzzSupport.h"

#include "core/Object.h"
#include "graphics/Picture.h"
#include "pictureUnpackerClass.h"

#include <algorithm>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::InitRuntime();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto reader = New<pictureUnpackerClass>(std::string(reinterpret_cast<const char*>(data), size));
    switch (reader->lastError) {
    case 0: case 2: case 3: case 4: case 5: break;
    default: std::abort();
    }
    if (!reader->defaultPicture) std::abort();
    int32_t count = reader->pictureCount();
    if (count < 0 || (!reader->initialized && count != 0)) std::abort();
    for (int32_t i = 0; i < std::min(count, 16); ++i) {
        std::string name = reader->pictureName(i);
        auto byIndex = reader->returnPicture(i);
        if (!byIndex || reader->lastError != 0) std::abort();
        fuzzsupport::TouchPicture(byIndex);
        if (reader->returnPicture(name) != byIndex) std::abort();
    }
    auto missing = reader->returnPicture(count);
    if (missing != reader->defaultPicture || reader->lastError != 7) std::abort();
    return 0;
}
