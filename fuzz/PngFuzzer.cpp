// PNG files read by the PNG plug-in with their masks: a picture and mask of the size the header
// gives, or nil; absurd sizes are refused before anything is allocated.
#include "FuzzSupport.h"

#include "files/FolderItem.h"
#include "graphics/Picture.h"
#include "plugins/Png.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::InitRuntime();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto file = fuzzsupport::WriteScratchFile("picture.png", data, size);
    // Gamma correction takes another path through the reader; let the input choose it.
    double gamma = size > 0 && (data[size - 1] & 1) ? 2.2 : 0.0;
    fuzzsupport::TouchPicture(OpenAsPictureWithMask(file, gamma));
    return 0;
}
