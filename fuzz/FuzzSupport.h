#pragma once

#include "core/Object.h"

#include <cstddef>
#include <cstdint>
#include <string>

class FolderItem;
class Picture;

namespace fuzzsupport {

// Starts the runtime once, on Qt's offscreen platform, with the temporary folder moved to a
// private scratch folder so that nothing a crashing input leaves behind lands in /tmp.
void InitRuntime();

// The scratch folder made by InitRuntime.
Ref<FolderItem> Scratch();

// Writes bytes to one file in the scratch folder, replacing what it held, and answers it.
Ref<FolderItem> WriteScratchFile(const std::string& name, const uint8_t* data, std::size_t size);

// Reads every pixel of the picture and of its mask (a sample of rows for a large one), so that
// a picture whose buffer does not match its size shows up under AddressSanitizer. Answers a
// checksum, which keeps the reads from being optimised away.
uint32_t TouchPicture(const Ref<Picture>& picture);

} // namespace fuzzsupport
