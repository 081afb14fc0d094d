// Base64 decoding of any text agrees with a plain reference decoder, and encoding any bytes
// gives lines of at most 76 characters that decode back to the same bytes.
#include "FuzzSupport.h"

#include "plugins/Base64.h"

#include <cstdlib>
#include <string>

namespace {

// RFC 2045 decoding as plainly as it can be written: characters outside the alphabet are
// skipped, the first "=" ends the data, and a partial last group gives its whole bytes.
std::string ReferenceDecode(const std::string& text) {
    std::string out;
    uint32_t bits = 0;
    int count = 0;
    for (unsigned char c : text) {
        int v;
        if (c >= 'A' && c <= 'Z') v = c - 'A';
        else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
        else if (c >= '0' && c <= '9') v = c - '0' + 52;
        else if (c == '+') v = 62;
        else if (c == '/') v = 63;
        else if (c == '=') break;
        else continue;
        bits = (bits << 6) | uint32_t(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out.push_back(char((bits >> count) & 0xFF));
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::InitRuntime();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    if (DecodeBase64(input) != ReferenceDecode(input)) std::abort();

    std::string encoded = EncodeBase64(input, 76);
    std::size_t line = 0;
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        char c = encoded[i];
        if (c == '\r') {
            if (i + 1 >= encoded.size() || encoded[i + 1] != '\n' || line != 76) std::abort();
            ++i;
            line = 0;
        } else if (++line > 76) {
            std::abort();
        }
    }
    if (DecodeBase64(encoded) != input) std::abort();
    return 0;
}
