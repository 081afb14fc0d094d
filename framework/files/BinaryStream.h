#pragma once

#include "core/Object.h"

#include <cstdint>
#include <string>

// A byte stream over an open file. Bytes travel as std::string.
class BinaryStream : public Object {
public:
    ~BinaryStream() override;
    int64_t Length() const;
    // Up to count bytes from the current position.
    std::string Read(int64_t count);
    // Answers whether all bytes were written.
    bool Write(const std::string& bytes);
    void Close();

    struct Impl;
    explicit BinaryStream(std::unique_ptr<Impl> impl);

private:
    std::unique_ptr<Impl> impl_;
};
