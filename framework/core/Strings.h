#pragma once

#include <cstdint>
#include <string>

// Number and text helpers of the framework.

// Decimal text of an integer; of a double, the shortest text that reads back as the same value
// (no exponent for values of ordinary size).
std::string Str(int32_t v);
std::string Str(int64_t v);
std::string Str(double v);

// Text to number: leading blanks skipped, then the longest prefix that reads as a decimal
// number (sign, digits, one point, exponent); 0 when there is none.
double Val(const std::string& text);

// Length in characters (UTF-8 code points), and the rightmost count characters.
int32_t Len(const std::string& text);
std::string Right(const std::string& text, int32_t count);

double Ceil(double v);
double Round(double v);   // halves away from zero
double Sqrt(double v);
// A random number from 0 up to, not including, 1.
double Rnd();

// The saturating double-to-integer conversion: truncation toward zero; above the 32-bit range
// the largest integer, below it or NaN the smallest.
int32_t ToInteger(double v);

// Number formatting with patterns such as "##0", "##0.00", "###\ ###\ ##0", "##0.00#\ ###":
// "#" a digit shown only when needed, "0" a digit always shown, "." the decimal point,
// "\x" a literal x. No blanks stand before the first digit; a value wider than the pattern shows
// all its digits, with the grouping of the pattern continued ("1 234 567 890").
std::string Format(double v, const std::string& pattern);

// The framework's string comparison: exact, for codes and XML names.
bool SameText(const std::string& a, const std::string& b);
// File-name endings such as ".png" compare ignoring ASCII case (users name files ICON.PNG).
bool EndsWithIgnoringCase(const std::string& name, const std::string& ending);
