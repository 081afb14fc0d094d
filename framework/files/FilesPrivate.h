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
