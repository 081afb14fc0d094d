#pragma once

#include <cstdint>
#include <string>

// Helpers of the hostile-input tests: peak memory, hand-made picture files, a strict check of
// XML text, and the filesystem faults that root can still make (a small or read-only tmpfs, a
// thread that reads files as another user).
namespace hostile {

// Peak resident memory of this process in MiB since the last ResetPeakRss (or the start).
double PeakRssMiB();
// Starts a new peak at the current resident size; false where the kernel does not allow it.
bool ResetPeakRss();

// A PNG file made chunk by chunk: the signature, an IHDR claiming width x height at 8-bit RGBA,
// then idat as the content of one IDAT chunk (any bytes), then IEND. CRCs are correct.
std::string PngWithHeader(uint32_t width, uint32_t height, const std::string& idat);
// A zlib stream of stored blocks holding bytes, so that a PNG's pixel data can be given exactly.
std::string ZlibStored(const std::string& bytes);

// Empty when text is well-formed for a strict XML 1.0 reader as far as its characters go: valid
// UTF-8, only characters XML allows, and no character reference to one it forbids. Otherwise
// a description of the first offence.
std::string XmlCharacterProblem(const std::string& text);

// A tmpfs mounted for one test, unmounted when it goes. Mount needs the right to mount: where it
// is refused, Mounted() is false and Reason() says why.
class ScopedTmpfs {
public:
    ScopedTmpfs(const std::string& where, const std::string& size);
    ~ScopedTmpfs();
    ScopedTmpfs(const ScopedTmpfs&) = delete;
    ScopedTmpfs& operator=(const ScopedTmpfs&) = delete;
    bool Mounted() const { return mounted_; }
    const std::string& Reason() const { return reason_; }
    // Makes the mount read-only; false (with Reason) where that is refused.
    bool MakeReadOnly();

private:
    std::string where_;
    bool mounted_ = false;
    std::string reason_;
};

// While it lives, the calling thread reaches files as an unprivileged user (the file-system
// user id is per thread on Linux, and root's override of file permissions goes with it), so a
// file of mode 000 cannot be read on this thread even when the tests run as root.
class ScopedUnprivilegedFiles {
public:
    ScopedUnprivilegedFiles();
    ~ScopedUnprivilegedFiles();
    ScopedUnprivilegedFiles(const ScopedUnprivilegedFiles&) = delete;
    ScopedUnprivilegedFiles& operator=(const ScopedUnprivilegedFiles&) = delete;
    // False when the switch did not happen (then nothing changed).
    bool Active() const { return active_; }

private:
    bool active_ = false;
    unsigned previous_ = 0;
};

// The uid of "nobody", which ScopedUnprivilegedFiles uses.
unsigned NobodyUid();

} // namespace hostile
