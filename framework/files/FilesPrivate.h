#pragma once

// Framework-internal parts of the file classes. Only framework sources include this header.

#include "files/BinaryStream.h"
#include "files/TextOutputStream.h"

#include <QSaveFile>

#include <memory>

struct BinaryStream::Impl {
    int fd = -1;
};

struct TextOutputStream::Impl {
    std::unique_ptr<QSaveFile> file;
    bool failed = false;
};

// Opens path as a regular file with the given open(2) flags (O_CLOEXEC and O_NOCTTY are added);
// -1 when it cannot be opened or is no regular file, so that a FIFO or device never blocks us.
int OpenRegularFile(const std::string& path, int flags, int mode = 0);
// The whole content of a regular file; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& content);
// The most pixels a picture file of fileBytes bytes can hold. No format read here packs more
// than some 8 300 pixels into a byte (deflate's best, on 1-bit rows; GIF's codes and JPEG's
// blocks stay far below that), so a file whose picture would be larger than twice that, beyond
// a first megapixel, is a decompression bomb and is refused before anything is decoded: a
// 49-byte GIF whose screen claims 116 megapixels would otherwise cost a gigabyte and seconds.
int64_t MostPicturePixels(int64_t fileBytes);
// False for a PNG file (one that starts with the PNG signature) with a chunk whose length claims
// more bytes than the file holds; true for any other file. libpng touches memory for the length a
// text chunk claims before it finds the file too short: a 75-byte file would cost 1.9 GB.
bool PngChunksFitInFile(int fd);
