/*
 * Turns bytes into Base64 text and back. The encoder computes the output length first, then picks
 * one of three loops by line width and leaves the last one or two bytes to a shared tail. The
 * decoder allocates an upper bound, takes whole groups on a fast path, falls back to single
 * characters and trims the result. Its table is built from the encoder's alphabet, so the two
 * cannot disagree.
 */
#include "plugins/Base64.h"

#include <cstdint>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Six-bit value of each byte; 64 marks "=", 0xFF every other byte outside the alphabet.
struct DecodeTable {
    uint8_t value[256];
    constexpr DecodeTable() : value() {
        for (int i = 0; i < 256; ++i) value[i] = 0xFF;
        for (int i = 0; i < 64; ++i) value[static_cast<unsigned char>(kAlphabet[i])] = uint8_t(i);
        value[static_cast<unsigned char>('=')] = 64;
    }
};
constexpr DecodeTable kDecode;

} // namespace

std::string EncodeBase64(const std::string& data, int lineWrap) {
    std::size_t n = data.size();
    std::size_t chars = (n + 2) / 3 * 4;
    std::size_t lineLength = lineWrap > 0 ? std::size_t(lineWrap) : 0;
    // Counts only breaks between lines: at width 76, 57 bytes give 76 characters and 75 / 76 = 0
    // breaks, while 58 bytes give 80 and 79 / 76 = 1. Testing chars keeps empty input from
    // wrapping 0 - 1 around.
    std::size_t breaks = lineLength && chars ? (chars - 1) / lineLength : 0;
    std::string out(chars + breaks * 2, '\0');
    char* o = out.data();
    const auto* in = reinterpret_cast<const unsigned char*>(data.data());
    std::size_t column = 0;
    // Breaks before the character that would overflow the line, not after the one that fills it,
    // so the text never ends in CR LF.
    auto put = [&](char c) {
        if (lineLength && column == lineLength) {
            *o++ = '\r';
            *o++ = '\n';
            column = 0;
        }
        *o++ = c;
        ++column;
    };
    std::size_t i = 0;
    if (!lineLength) {
        // The unbroken form runs without the column test.
        for (; i + 3 <= n; i += 3) {
            uint32_t v = (uint32_t(in[i]) << 16) | (uint32_t(in[i + 1]) << 8) | in[i + 2];
            o[0] = kAlphabet[v >> 18];
            o[1] = kAlphabet[(v >> 12) & 63];
            o[2] = kAlphabet[(v >> 6) & 63];
            o[3] = kAlphabet[v & 63];
            o += 4;
        }
    } else if (lineLength % 4 == 0) {
        // Whole groups per line: the break test runs once per group.
        for (; i + 3 <= n; i += 3) {
            if (column == lineLength) {
                *o++ = '\r';
                *o++ = '\n';
                column = 0;
            }
            uint32_t v = (uint32_t(in[i]) << 16) | (uint32_t(in[i + 1]) << 8) | in[i + 2];
            o[0] = kAlphabet[v >> 18];
            o[1] = kAlphabet[(v >> 12) & 63];
            o[2] = kAlphabet[(v >> 6) & 63];
            o[3] = kAlphabet[v & 63];
            o += 4;
            // Kept current for the tail, whose put calls must know when the line is full.
            column += 4;
        }
    } else {
        for (; i + 3 <= n; i += 3) {
            uint32_t v = (uint32_t(in[i]) << 16) | (uint32_t(in[i + 1]) << 8) | in[i + 2];
            put(kAlphabet[v >> 18]);
            put(kAlphabet[(v >> 12) & 63]);
            put(kAlphabet[(v >> 6) & 63]);
            put(kAlphabet[v & 63]);
        }
    }
    if (i < n) {
        // Missing bytes count as zero bits. A single byte 0x4D gives v = 0x4D0000, six-bit values
        // 19 and 16, hence "TQ==".
        uint32_t v = uint32_t(in[i]) << 16;
        if (i + 1 < n) v |= uint32_t(in[i + 1]) << 8;
        put(kAlphabet[v >> 18]);
        put(kAlphabet[(v >> 12) & 63]);
        put(i + 1 < n ? kAlphabet[(v >> 6) & 63] : '=');
        put('=');
    }
    out.resize(std::size_t(o - out.data()));
    return out;
}

std::string DecodeBase64(const std::string& data, const char*) {
    // Four characters give at most three bytes, and a final short group adds at most two. Seven
    // characters reserve 6 bytes and write at most 5.
    std::string out(data.size() / 4 * 3 + 3, '\0');
    char* o = out.data();
    const auto* in = reinterpret_cast<const unsigned char*>(data.data());
    std::size_t n = data.size(), i = 0;
    uint32_t bits = 0;
    int count = 0;
    while (i < n) {
        // Fast path: four alphabet characters in a row, the common case inside a line.
        if (count == 0 && i + 4 <= n) {
            uint8_t a = kDecode.value[in[i]], b = kDecode.value[in[i + 1]], c = kDecode.value[in[i + 2]],
                    d = kDecode.value[in[i + 3]];
            // Both markers, 64 and 0xFF, have bit 6 set and real values do not, so one test on the
            // OR covers all four.
            if ((a | b | c | d) < 64) {
                uint32_t v = (uint32_t(a) << 18) | (uint32_t(b) << 12) | (uint32_t(c) << 6) | d;
                o[0] = char(v >> 16);
                o[1] = char(v >> 8);
                o[2] = char(v);
                o += 3;
                i += 4;
                continue;
            }
        }
        uint8_t v = kDecode.value[in[i++]];
        if (v == 64) break;
        // bits and count are left alone, so a group may continue across a line break.
        if (v > 64) continue;
        bits = (bits << 6) | v;
        if (++count == 4) {
            o[0] = char(bits >> 16);
            o[1] = char(bits >> 8);
            o[2] = char(bits);
            o += 3;
            bits = 0;
            count = 0;
        }
    }
    // A final group cut short by "=" or by the end of the text gives its whole bytes.
    if (count == 2) {
        *o++ = char(bits >> 4);
    } else if (count == 3) {
        *o++ = char(bits >> 10);
        *o++ = char(bits >> 2);
    }
    // One leftover character holds only six bits and adds nothing. Two, as in "TQ", hold twelve:
    // 19 << 6 | 16 = 1232, and 1232 >> 4 = 77, the byte 0x4D.
    out.resize(std::size_t(o - out.data()));
    return out;
}
