#pragma once

#include <string>

// Base64 as RFC 2045 publishes it: standard alphabet, "=" filling the last group. Encoded text
// comes in lines of lineWrap characters separated by CR LF (0: no line breaks), with no break
// after the last line. Decoding ignores every character outside the alphabet, so CR LF, LF and
// unbroken text decode alike; it stops at the first "=".
std::string EncodeBase64(const std::string& data, int lineWrap = 76);
std::string DecodeBase64(const std::string& data, const char* encoding = nullptr);
