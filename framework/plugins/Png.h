#pragma once

#include "core/Object.h"

class FolderItem;
class Picture;

// zlib settings of a PNG save. The defaults are libpng's (level 6, default strategy).
struct PngOptions {
    int level = 6;
    int strategy = 0;   // a zlib strategy: 0 default, 1 filtered, 2 Huffman only, 3 RLE, 4 fixed
};

// The picture with its mask taken from the PNG's alpha (mask grey = 255 - alpha); 8- and 16-bit,
// palette and grey PNGs all read. Nil when the file is no readable PNG, or its header claims a
// size beyond NewPicture's limits (refused before anything is allocated). Gamma 0.0: none.
Ref<Picture> OpenAsPictureWithMask(const Ref<FolderItem>& file, double gamma = 0.0);
// Writes the picture as an 8-bit RGBA PNG (alpha = 255 - mask grey; opaque without a mask)
// and answers whether it succeeded. The file is created exclusively: the save fails when the
// name exists already, so a planted link cannot redirect it.
bool SavePicture(const Ref<FolderItem>& file, const Ref<Picture>& picture, double gamma = 0.0,
                 const PngOptions& options = {});
