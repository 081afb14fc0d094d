/*
 * Converts between numbers and text, and measures and cuts UTF-8 text by its bytes. Number
 * conversion uses to_chars and from_chars, so the locale has no influence. Format is the longest
 * path: it splits the pattern at its decimal point, lets DecimalDigits round the value to the
 * places found, then fills the whole part from right to left and the fraction from left to right.
 */
#include "core/Strings.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <mutex>
#include <random>
#include <vector>

std::string Str(int32_t v) { return std::to_string(v); }
std::string Str(int64_t v) { return std::to_string(v); }

std::string Str(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    // The limits below keep the fixed form to a few dozen characters, well inside this buffer.
    char buffer[512];
    double magnitude = std::fabs(v);
    // Fixed notation reads best for ordinary sizes; beyond them it would spell out hundreds of
    // digits, so the shortest scientific form takes over.
    auto format = (magnitude == 0.0 || (magnitude >= 1e-5 && magnitude < 1e16))
                      ? std::chars_format::fixed
                      : std::chars_format::scientific;
    auto result = std::to_chars(buffer, buffer + sizeof buffer, v, format);
    return std::string(buffer, result.ptr);
}

// Scans by hand for the end of the number and gives only that stretch to from_chars. " -2.5e1x"
// skips the blank, notes the sign, converts "2.5e1" to 25 and returns -25.
double Val(const std::string& text) {
    std::size_t i = 0, n = text.size();
    while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::size_t start = i;
    // Counts digits on both sides of the point, so ".5" and "5." are numbers while "." and "-"
    // give 0.
    std::size_t digits = 0;
    while (i < n && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    }
    if (digits == 0) return 0.0;
    // An exponent counts only when digits follow it: "2e" reads as 2.
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        // j looks ahead and i follows only once a digit is found, so "2e+" still ends before the
        // "e".
        std::size_t j = i + 1;
        if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < n && text[j] >= '0' && text[j] <= '9') {
            while (j < n && text[j] >= '0' && text[j] <= '9') ++j;
            i = j;
        }
    }
    std::string number = text.substr(start, i - start);
    // from_chars does not read a leading "+" in an exponent-free prefix; it does read "1.", ".5".
    double value = 0.0;
    auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars leaves value untouched when out of range, so the exponent's sign decides:
        // "1e-400" gives 0 and "1e400" infinity. Reading number[e + 1] stays in bounds, as an
        // exponent was accepted only with a digit.
        std::size_t e = number.find_first_of("eE");
        bool tiny = e != std::string::npos && number[e + 1] == '-';
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (result.ec != std::errc()) {
        return 0.0;
    }
    return negative ? -value : value;
}

// Bytes of the form 10xxxxxx continue a character and are not counted, so a two-byte letter counts
// once.
int32_t Len(const std::string& text) {
    int32_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

// Walks back from the end and counts down only at the first byte of a character, so the cut never
// splits one. A count beyond the length returns the whole text.
std::string Right(const std::string& text, int32_t count) {
    if (count <= 0) return {};
    std::size_t i = text.size();
    while (i > 0 && count > 0) {
        --i;
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) --count;
    }
    return text.substr(i);
}

double Ceil(double v) { return std::ceil(v); }
double Round(double v) { return std::round(v); }
double Sqrt(double v) { return std::sqrt(v); }

double Rnd() {
    static std::mutex lock;
    static std::mt19937_64 engine{std::random_device{}()};
    // The generator's state is shared by all threads and changes with each draw.
    std::lock_guard<std::mutex> guard(lock);
    // Keeps the top 53 bits, which a double holds exactly, so the largest result is 1 - 2^-53 and
    // rounding cannot reach 1.
    return double(engine() >> 11) * 0x1p-53;
}

int32_t ToInteger(double v) {
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(v)) return std::numeric_limits<int32_t>::min();
    double t = std::trunc(v);
    if (t > 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (t < -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(t);
}

namespace {

// One place of a pattern: a digit ('#' or '0') or a literal character.
struct Place {
    char kind;      // '#', '0' or 'L'
    char literal;
};

// Reads the pattern from `from` up to, not including, `to`. A backslash makes the next character a
// literal, even '#' or '0'; a backslash in last position stands for itself.
std::vector<Place> ParsePlaces(const std::string& pattern, std::size_t from, std::size_t to) {
    std::vector<Place> places;
    for (std::size_t i = from; i < to; ++i) {
        char c = pattern[i];
        if (c == '\\' && i + 1 < to) places.push_back({'L', pattern[++i]});
        else if (c == '#' || c == '0') places.push_back({c, 0});
        else places.push_back({'L', c});
    }
    return places;
}

// Decimal digits of |v| rounded to `decimals` places, halves away from zero, as an integer part
// and a fraction part of exactly `decimals` digits. Rounding works on the shortest decimal text
// of the value, so 1.005 rounds to 1.01 as it reads, not as its binary neighbour would.
void DecimalDigits(double v, int decimals, std::string& whole, std::string& fraction) {
    // Fixed notation takes at most 309 digits for the largest double and fewer than 400 characters
    // for the smallest.
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(v), std::chars_format::fixed);
    std::string text(buffer, result.ptr);
    std::size_t point = text.find('.');
    whole = point == std::string::npos ? text : text.substr(0, point);
    std::string rest = point == std::string::npos ? std::string() : text.substr(point + 1);
    // The first dropped digit alone decides. 2.345 to two places has rest "345" and drops '5', so
    // "234" becomes "235", split again into "2" and "35".
    bool roundUp = rest.size() > std::size_t(decimals) && rest[std::size_t(decimals)] >= '5';
    // Cuts surplus digits or pads with zeros, so the split at the end can count exactly `decimals`
    // digits from the right.
    rest.resize(std::size_t(decimals), '0');
    std::string digits = whole + rest;
    if (roundUp) {
        bool carry = true;
        for (std::size_t i = digits.size(); carry && i > 0; --i) {
            if (digits[i - 1] == '9') {
                digits[i - 1] = '0';
            } else {
                ++digits[i - 1];
                carry = false;
            }
        }
        // All digits were nines: 9.99 to one place turns "99" into "00" and then "100", giving
        // "10" and "0".
        if (carry) digits.insert(digits.begin(), '1');
    }
    whole = digits.substr(0, digits.size() - std::size_t(decimals));
    fraction = digits.substr(digits.size() - std::size_t(decimals));
    std::size_t lead = whole.find_first_not_of('0');
    // A whole part of zero becomes empty. Format relies on this: the pattern's zeros decide
    // whether a 0 shows, and the sign test looks for an empty whole part.
    whole = lead == std::string::npos ? std::string() : whole.substr(lead);
}

} // namespace

std::string Format(double v, const std::string& pattern) {
    if (std::isnan(v) || std::isinf(v)) return Str(v);

    std::size_t point = std::string::npos;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '\\') {
            // Steps over the escaped character, so "\." is not taken for the decimal point.
            ++i;
            continue;
        }
        if (pattern[i] == '.') {
            point = i;
            break;
        }
    }
    std::vector<Place> wholePlaces = ParsePlaces(pattern, 0, point == std::string::npos ? pattern.size() : point);
    std::vector<Place> fractionPlaces =
        point == std::string::npos ? std::vector<Place>() : ParsePlaces(pattern, point + 1, pattern.size());

    int decimals = 0, minDecimals = 0;
    for (const Place& p : fractionPlaces) {
        if (p.kind == 'L') continue;
        ++decimals;
        // The position of the last '0', not the number of zeros: "0.#0" always shows two decimals.
        if (p.kind == '0') minDecimals = decimals;
    }
    std::size_t minWhole = 0;
    for (const Place& p : wholePlaces)
        if (p.kind == '0') ++minWhole;

    std::string whole, fraction;
    DecimalDigits(v, decimals, whole, fraction);
    // Drops trailing zeros down to the required places: 2.5 with "0.00#" has fraction "500" and
    // keeps "50".
    std::size_t shownDecimals = fraction.size();
    while (shownDecimals > std::size_t(minDecimals) && fraction[shownDecimals - 1] == '0') --shownDecimals;
    fraction.resize(shownDecimals);
    // Judged after rounding, so -0.001 with "0.00" shows no minus. It must precede the zero fill
    // below, which would make the whole part non-empty.
    bool negative = v < 0 && (!whole.empty() || fraction.find_first_not_of('0') != std::string::npos);
    if (whole.size() < minWhole) whole.insert(0, minWhole - whole.size(), '0');

    // Digit groups of the whole part, left to right, and the separator between them.
    std::vector<std::size_t> groups(1, 0);
    char separator = 0;
    for (const Place& p : wholePlaces) {
        if (p.kind == 'L') {
            if (separator == 0) separator = p.literal;
            groups.push_back(0);
        } else {
            ++groups.back();
        }
    }
    // Digits beyond the pattern continue the grouping of the group right of the leftmost
    // separator.
    std::size_t groupSize = groups.size() >= 2 ? groups[1] : 0;

    // The whole part fills the pattern from the right; a literal shows only with a digit to its
    // left.
    std::string out;
    std::size_t remaining = whole.size();
    std::size_t place = wholePlaces.size();
    std::size_t inGroup = 0;
    // Stops as soon as the digits run out, which leaves literals further left unshown.
    while (place > 0 && remaining > 0) {
        const Place& p = wholePlaces[--place];
        if (p.kind == 'L') {
            out.push_back(p.literal);
            inGroup = 0;
        } else {
            out.push_back(whole[--remaining]);
            ++inGroup;
        }
    }
    while (remaining > 0) {
        if (groupSize > 0 && inGroup >= groupSize) {
            out.push_back(separator);
            inGroup = 0;
        }
        out.push_back(whole[--remaining]);
        ++inGroup;
    }
    // Added last because out is built backwards; the reversal puts it in front.
    if (negative) out.push_back('-');
    std::string result(out.rbegin(), out.rend());

    if (!fraction.empty()) {
        result.push_back('.');
        std::size_t next = 0;
        for (const Place& p : fractionPlaces) {
            if (next == fraction.size()) break;
            if (p.kind == 'L') result.push_back(p.literal);
            else result.push_back(fraction[next++]);
        }
    }
    return result;
}

bool SameText(const std::string& a, const std::string& b) { return a == b; }

// Only A to Z are folded; bytes of non-ASCII characters must match exactly. An empty ending
// matches every name.
bool EndsWithIgnoringCase(const std::string& name, const std::string& ending) {
    if (ending.size() > name.size()) return false;
    std::size_t offset = name.size() - ending.size();
    for (std::size_t i = 0; i < ending.size(); ++i) {
        char a = name[offset + i], b = ending[i];
        if (a >= 'A' && a <= 'Z') a = char(a + 32);
        if (b >= 'A' && b <= 'Z') b = char(b + 32);
        if (a != b) return false;
    }
    return true;
}
