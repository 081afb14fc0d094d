#pragma once

#include "core/Object.h"

#include <string>

// Text read from a file, as the bytes it holds (UTF-8 expected; nothing is converted).
class TextInputStream : public Object {
public:
    explicit TextInputStream(std::string content) : content_(std::move(content)) {}
    std::string ReadAll() {
        std::string all = std::move(content_);
        content_.clear();
        return all;
    }
    void Close() {}

private:
    std::string content_;
};
