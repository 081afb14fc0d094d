/*
 * Pins down the text and number helpers, mostly through tables that pair an input with its exact
 * result, so a new edge case is one more row. Str and Val are tied together: the text made from a
 * number must read back as the very same number. Text lengths count UTF-8 characters, not bytes.
 */
#include "core/Strings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

namespace {

struct FormatCase {
    double value;
    const char* pattern;
    const char* expected;
};

class FormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatTest, LaysDigitsIntoThePattern) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(Format(c.value, c.pattern), c.expected) << c.value << " with " << c.pattern;
}

// The doubled backslash puts one backslash into the pattern, and the blank after it is then
// literal. Twelve gives "12" without leading blanks, 1234 gives "1 234".
const char* const kGrouped = "###\\ ###\\ ##0";
const char* const kFraction = "##0.00#\\ ###";

INSTANTIATE_TEST_SUITE_P(
    Patterns, FormatTest,
    ::testing::Values(
        // "##0": a digit always, no blanks before the first digit, wider values in full.
        FormatCase{0, "##0", "0"}, FormatCase{7, "##0", "7"}, FormatCase{123, "##0", "123"},
        FormatCase{1234567, "##0", "1234567"}, FormatCase{2.5, "##0", "3"}, FormatCase{-2.5, "##0", "-3"},
        FormatCase{-0.4, "##0", "0"}, FormatCase{255.49, "##0", "255"},
        // "##0.00": decimals always shown, rounded as the value reads.
        FormatCase{3.14159, "##0.00", "3.14"}, FormatCase{0.5, "##0.00", "0.50"},
        FormatCase{1.005, "##0.00", "1.01"}, FormatCase{99.999, "##0.00", "100.00"},
        FormatCase{-12.345, "##0.00", "-12.35"}, FormatCase{-0.001, "##0.00", "0.00"},
        FormatCase{123456.5, "##0.00", "123456.50"},
        // Grouped: literal blanks only between digits; grouping continues past the pattern.
        FormatCase{0, kGrouped, "0"}, FormatCase{12, kGrouped, "12"}, FormatCase{1234, kGrouped, "1 234"},
        FormatCase{123456789, kGrouped, "123 456 789"}, FormatCase{1234567890, kGrouped, "1 234 567 890"},
        FormatCase{-1234567, kGrouped, "-1 234 567"}, FormatCase{1e15, kGrouped, "1 000 000 000 000 000"},
        FormatCase{16777216, kGrouped, "16 777 216"},
        // Optional decimals with a literal among them.
        FormatCase{1.5, kFraction, "1.50"}, FormatCase{2, kFraction, "2.00"}, FormatCase{1.2345, kFraction, "1.234 5"},
        FormatCase{1.23456789, kFraction, "1.234 568"}, FormatCase{1234.5678, kFraction, "1234.567 8"},
        FormatCase{1.1239996, kFraction, "1.124"}, FormatCase{-0.125, kFraction, "-0.125"}));

TEST(Format, NonNumbersDoNotCrash) {
    // The wording is left open here; the text must merely not be empty.
    EXPECT_FALSE(Format(std::nan(""), "##0").empty());
    EXPECT_FALSE(Format(std::numeric_limits<double>::infinity(), "##0.00").empty());
    // 1e300 has 301 digits before the point, so the result must not be cut to a fixed buffer.
    EXPECT_EQ(Format(1e300, "##0").size(), 301u);
}

struct ValCase {
    const char* text;
    double expected;
};

class ValTest : public ::testing::TestWithParam<ValCase> {};

TEST_P(ValTest, ReadsTheLongestNumericPrefix) {
    EXPECT_DOUBLE_EQ(Val(GetParam().text), GetParam().expected) << '"' << GetParam().text << '"';
}

// An exponent without digits is left out, so "2e+" reads as 2. "0x10" stops at the x and gives 0,
// where strtod would read hexadecimal and answer 16. A comma ends the number, and text without a
// leading number gives 0.
INSTANTIATE_TEST_SUITE_P(Texts, ValTest,
                         ::testing::Values(ValCase{"12", 12}, ValCase{"  3.5", 3.5}, ValCase{"\t-7", -7},
                                           ValCase{"+4", 4}, ValCase{"1e3", 1000}, ValCase{"2e", 2},
                                           ValCase{"2e+", 2}, ValCase{"1.5.6", 1.5}, ValCase{"abc", 0},
                                           ValCase{"", 0}, ValCase{".5", 0.5}, ValCase{"5.", 5}, ValCase{"-", 0},
                                           ValCase{"12abc", 12}, ValCase{"  -0.25e-2x", -0.0025},
                                           ValCase{"0x10", 0}, ValCase{"1 000", 1}, ValCase{"1,5", 1}));

TEST(Str, GivesTextThatReadsBack) {
    EXPECT_EQ(Str(int32_t(-5)), "-5");
    EXPECT_EQ(Str(int64_t(1) << 40), "1099511627776");
    EXPECT_EQ(Str(0.1), "0.1");
    EXPECT_EQ(Str(3.0), "3");
    EXPECT_EQ(Str(-2.75), "-2.75");
    EXPECT_EQ(Str(2147483648.0), "2147483648");
    EXPECT_EQ(Str(1e20), "1e+20");
    // The comparison is exact: a third needs 16 digits to come back unchanged. Always printing 17
    // digits would pass here but turn 0.1 into 0.10000000000000001 above.
    for (double v : {0.1, 1.0 / 3.0, 12345.678901, 1e-7, 98765.4321 * 99999, 6.02e23})
        EXPECT_EQ(Val(Str(v)), v) << Str(v);
}

struct IntegerCase {
    double value;
    int32_t expected;
};

class ToIntegerTest : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(ToIntegerTest, TruncatesAndSaturates) { EXPECT_EQ(ToInteger(GetParam().value), GetParam().expected); }

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// Casting a double outside the int32_t range is undefined in C++, so the limits must be applied
// before the cast. 2147483647.9 truncates to kMax by itself, while 2147483648.0 has to be held
// there. NaN answers kMin.
INSTANTIATE_TEST_SUITE_P(
    Values, ToIntegerTest,
    ::testing::Values(IntegerCase{std::nan(""), kMin}, IntegerCase{1e20, kMax}, IntegerCase{-1e20, kMin},
                      IntegerCase{-3.7, -3}, IntegerCase{3.7, 3}, IntegerCase{-0.5, 0},
                      IntegerCase{2147483647.9, kMax}, IntegerCase{2147483648.0, kMax},
                      IntegerCase{-2147483648.9, kMin}, IntegerCase{-2147483649.0, kMin},
                      IntegerCase{std::numeric_limits<double>::infinity(), kMax},
                      IntegerCase{-std::numeric_limits<double>::infinity(), kMin}));

TEST(TextHelpers, CountAndCutCharactersNotBytes) {
    // The accented letter takes two bytes, so this text has six bytes but five characters.
    EXPECT_EQ(Len("h\xC3\xA9llo"), 5);
    EXPECT_EQ(Len(""), 0);
    EXPECT_EQ(Right("h\xC3\xA9llo", 3), "llo");
    // The literal is split because an "a" straight after \xA9 would be read as another hex digit.
    EXPECT_EQ(Right("\xC3\xA9" "a", 2), "\xC3\xA9" "a");
    // A count beyond the length gives the whole text, and zero or less gives none.
    EXPECT_EQ(Right("abc", 10), "abc");
    EXPECT_EQ(Right("abc", 0), "");
    EXPECT_EQ(Right("abc", -1), "");
}

TEST(TextHelpers, CodesCompareExactlyAndFileEndingsIgnoreCase) {
    EXPECT_TRUE(SameText("hist", "hist"));
    EXPECT_FALSE(SameText("hist", "HIST"));
    EXPECT_FALSE(SameText("icon", "icon "));
    struct {
        const char* name;
        bool expected;
    } endings[] = {{"ICON.PNG", true}, {"icon.png", true}, {"a.Png", true}, {"icon.pngx", false},
                   {"png", false},     {".png", true},     {"icon_png", false}};
    // A name that is just the ending counts as a match, but the dot is required.
    for (const auto& e : endings) EXPECT_EQ(EndsWithIgnoringCase(e.name, ".png"), e.expected) << e.name;
    EXPECT_TRUE(EndsWithIgnoringCase("x.txt", ""));
}

TEST(Numbers, RoundingAndRandomNumbers) {
    EXPECT_EQ(Round(2.5), 3);
    // Halves move away from zero, whereas Ceil moves upwards, taking -1.1 to -1.
    EXPECT_EQ(Round(-2.5), -3);
    EXPECT_EQ(Round(2.49), 2);
    EXPECT_EQ(Ceil(1.1), 2);
    EXPECT_EQ(Ceil(-1.1), -1);
    EXPECT_EQ(Sqrt(16), 4);
    std::set<double> seen;
    for (int i = 0; i < 10000; ++i) {
        double r = Rnd();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        seen.insert(r);
    }
    // A few repeats are allowed. A generator with only 32768 different values would repeat far too
    // often to pass.
    EXPECT_GT(seen.size(), 9990u);
}

} // namespace
