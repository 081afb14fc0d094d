/*
 * Wraps one open file descriptor for byte input and output. The kernel's file offset is the only
 * position, so reads and writes share it. Close sets the descriptor to -1, after which Length
 * gives 0, Read an empty string and Write false.
 */
#include "files/BinaryStream.h"

#include "files/FilesPrivate.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

BinaryStream::BinaryStream(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

BinaryStream::~BinaryStream() { Close(); }

int64_t BinaryStream::Length() const {
    struct stat info;
    if (impl_->fd < 0 || fstat(impl_->fd, &info) != 0) return 0;
    return int64_t(info.st_size);
}

std::string BinaryStream::Read(int64_t count) {
    std::string bytes;
    if (impl_->fd < 0 || count <= 0) return bytes;
    // Never reserve more than the file still holds: a count of "everything" must not allocate
    // beyond the file.
    off_t position = lseek(impl_->fd, 0, SEEK_CUR);
    // With 100 bytes in the file and the offset at 90, a request for 50 shrinks to 10; an offset
    // past the end leaves 0.
    int64_t left = Length() - (position < 0 ? 0 : int64_t(position));
    if (left < count) count = left > 0 ? left : 0;
    bytes.resize(std::size_t(count));
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::read(impl_->fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += std::size_t(n);
    }
    bytes.resize(done);
    return bytes;
}

bool BinaryStream::Write(const std::string& bytes) {
    if (impl_->fd < 0) return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(impl_->fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // Bytes written before a failure stay in the file, so false does not mean nothing was
        // written.
        if (n <= 0) return false;
        done += std::size_t(n);
    }
    return true;
}

void BinaryStream::Close() {
    if (impl_->fd >= 0) {
        ::close(impl_->fd);
        impl_->fd = -1;
    }
}
