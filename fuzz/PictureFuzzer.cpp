// Picture files of any format, read by the framework's picture reading: a picture whose size
// and buffer agree, or no picture; never a crash, a hang or a huge allocation.
#include "FuzzSupport.h"

#include "files/FolderItem.h"
#include "graphics/Picture.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::InitRuntime();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto file = fuzzsupport::WriteScratchFile("picture", data, size);
    fuzzsupport::TouchPicture(file->OpenAsPicture());
    return 0;
}
