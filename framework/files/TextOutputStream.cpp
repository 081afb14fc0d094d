#include "files/TextOutputStream.h"

#include "files/FilesPrivate.h"

#include <unistd.h>

TextOutputStream::TextOutputStream(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// A QSaveFile destroyed without commit removes its temporary file and leaves the target alone.
TextOutputStream::~TextOutputStream() = default;

void TextOutputStream::Write(const std::string& text) {
    if (!impl_->file || impl_->failed) return;
    qint64 written = impl_->file->write(text.data(), qint64(text.size()));
    if (written != qint64(text.size())) impl_->failed = true;
}

bool TextOutputStream::Close() {
    if (!impl_->file) return false;
    // The new content reaches the disk before the rename, so a crash leaves old or new, whole.
    bool ok = !impl_->failed && impl_->file->flush() && ::fsync(impl_->file->handle()) == 0;
    if (ok) {
        ok = impl_->file->commit();
    } else {
        impl_->file->cancelWriting();
        impl_->file->commit();
    }
    impl_->file.reset();
    return ok;
}
