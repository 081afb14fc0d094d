/*
 * Reads and resets the kernel's peak-memory counter, builds PNG and zlib bytes by hand, scans text
 * for characters XML refuses, and changes mounts or the thread's file user for the life of an
 * object. PngWithHeader passes its parts through Chunk, which frames them with PutBig32 and Crc32;
 * a ZlibStored result can serve as its idat. Both scoped classes note in a flag whether the system
 * call took effect, and their destructors undo only what did.
 */
#include "HostileSupport.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <pwd.h>
#include <sstream>
#include <sys/fsuid.h>
#include <sys/mount.h>

namespace hostile {

namespace {

uint32_t Crc32(const std::string& bytes) {
    static uint32_t table[256] = {};
    // Entry 0 is 0 even in a filled table, so entry 1, which is never 0 once computed, tells
    // whether the table has been built.
    if (!table[1]) {
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
    }
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void PutBig32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(char((v >> shift) & 0xFF));
}

std::string Chunk(const std::string& type, const std::string& data) {
    std::string out;
    // The length counts the data alone, while the CRC also covers the four type letters; an empty
    // IEND therefore has length 0 but still a CRC.
    PutBig32(out, uint32_t(data.size()));
    std::string body = type + data;
    out += body;
    PutBig32(out, Crc32(body));
    return out;
}

} // namespace

double PeakRssMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return 0;
}

bool ResetPeakRss() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    // The stream buffers the write, so a refusal by the kernel shows in the stream state only
    // after the flush.
    clear.flush();
    return bool(clear);
}

std::string PngWithHeader(uint32_t width, uint32_t height, const std::string& idat) {
    std::string ihdr;
    PutBig32(ihdr, width);
    PutBig32(ihdr, height);
    // The explicit length keeps the zero bytes, at which a plain C string would end.
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);   // 8-bit RGBA, no interlace
    return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", ihdr) + Chunk("IDAT", idat) + Chunk("IEND", "");
}

std::string ZlibStored(const std::string& bytes) {
    std::string out("\x78\x01", 2);
    std::size_t at = 0;
    // The body runs at least once, so empty input still gives the one final block a valid stream
    // needs. A block's length field has 16 bits: 70000 bytes become blocks of 65535 and 4465.
    do {
        std::size_t n = std::min<std::size_t>(65535, bytes.size() - at);
        bool last = at + n == bytes.size();
        out.push_back(last ? '\x01' : '\x00');
        out.push_back(char(n & 0xFF));
        out.push_back(char(n >> 8));
        // The length is followed by its complement, both low byte first: 4465 is 0x1171, written
        // 71 11 8E EE.
        out.push_back(char(~n & 0xFF));
        out.push_back(char((~n >> 8) & 0xFF));
        out.append(bytes, at, n);
        at += n;
    } while (at < bytes.size());
    // Adler-32 of the uncompressed bytes, stored high byte first unlike the block lengths; for "a"
    // both sums are 98, giving 00 62 00 62.
    uint32_t a = 1, b = 0;
    for (unsigned char c : bytes) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    PutBig32(out, (b << 16) | a);
    return out;
}

std::string XmlCharacterProblem(const std::string& text) {
    auto allowed = [](uint32_t c) {
        return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
               (c >= 0x10000 && c <= 0x10FFFF);
    };
    std::ostringstream problem;
    for (std::size_t i = 0; i < text.size();) {
        unsigned char b = text[i];
        // The lead byte tells how many bytes follow; -1 marks a stray continuation byte or a lead
        // byte from 0xF8 up.
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + std::size_t(extra) >= text.size() + (extra == 0 ? 1 : 0)) {
            problem << "invalid UTF-8 byte 0x" << std::hex << int(b) << " at " << std::dec << i;
            return problem.str();
        }
        // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or
        // three following bytes.
        uint32_t c = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            unsigned char next = text[i + k];
            if ((next & 0xC0) != 0x80) {
                problem << "invalid UTF-8 sequence at " << i;
                return problem.str();
            }
            c = (c << 6) | (next & 0x3F);
        }
        // Smallest character that needs each length: C0 80 decodes to 0, below 0x80, so it is
        // refused as overlong.
        static const uint32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (c < least[extra]) {
            problem << "overlong UTF-8 sequence at " << i;
            return problem.str();
        }
        if (!allowed(c)) {
            problem << "character U+" << std::hex << c << " that XML forbids at " << std::dec << i;
            return problem.str();
        }
        if (c == '&' && i + 2 < text.size() && text[i + 1] == '#') {
            std::size_t end = text.find(';', i);
            if (end != std::string::npos) {
                bool hex = text[i + 2] == 'x';
                // The substring may run past the semicolon, but strtoul stops there. "&#x1F;"
                // gives 31, which is refused although the reference itself is plain ASCII.
                uint32_t v = uint32_t(
                    std::strtoul(text.substr(i + (hex ? 3 : 2), end - i).c_str(), nullptr, hex ? 16 : 10));
                if (!allowed(v)) {
                    problem << "reference " << text.substr(i, end - i + 1) << " to a character XML forbids at " << i;
                    return problem.str();
                }
            }
        }
        i += std::size_t(extra) + 1;
    }
    return {};
}

ScopedTmpfs::ScopedTmpfs(const std::string& where, const std::string& size) : where_(where) {
    std::string options = "size=" + size + ",mode=0755";
    if (::mount("tmpfs", where.c_str(), "tmpfs", 0, options.c_str()) == 0) {
        mounted_ = true;
    } else {
        reason_ = std::string("mounting a tmpfs is not permitted here (") + std::strerror(errno) + ")";
    }
}

ScopedTmpfs::~ScopedTmpfs() {
    // MNT_DETACH takes the mount out of the tree even while a file on it is still open, where a
    // plain unmount would fail as busy.
    if (mounted_ && ::umount2(where_.c_str(), MNT_DETACH) != 0)
        std::fprintf(stderr, "could not unmount %s: %s\n", where_.c_str(), std::strerror(errno));
}

bool ScopedTmpfs::MakeReadOnly() {
    if (!mounted_) return false;
    if (::mount("tmpfs", where_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0) return true;
    reason_ = std::string("remounting the tmpfs read-only is not permitted here (") + std::strerror(errno) + ")";
    return false;
}

unsigned NobodyUid() {
    struct passwd* pw = getpwnam("nobody");
    return pw ? pw->pw_uid : 65534;
}

ScopedUnprivilegedFiles::ScopedUnprivilegedFiles() {
    unsigned target = NobodyUid();
    previous_ = unsigned(setfsuid(target));
    // setfsuid returns the previous id whether or not it succeeds, so a second call is needed to
    // see if the first took effect. Root gets 0, then the target; user 1000 without the right gets
    // 1000 twice and stays inactive.
    active_ = unsigned(setfsuid(target)) == target;
    if (!active_) setfsuid(previous_);
}

ScopedUnprivilegedFiles::~ScopedUnprivilegedFiles() {
    // The id belongs to the thread, so the object must be destroyed on the thread that made it.
    if (active_) setfsuid(previous_);
}

} // namespace hostile
