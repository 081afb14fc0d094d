#pragma once

#include "core/Object.h"

#include <string>

// Text written to a file, replacing it atomically on Close (see FolderItem::CreateTextFile).
// Destroying a stream that was not closed discards what was written; the old file stays.
class TextOutputStream : public Object {
public:
    ~TextOutputStream() override;
    void Write(const std::string& text);
    // Commits the file; answers whether the new content is in place.
    bool Close();

    struct Impl;
    explicit TextOutputStream(std::unique_ptr<Impl> impl);

private:
    std::unique_ptr<Impl> impl_;
};
