/*
 * Holds EncodeBase64 and DecodeBase64 to fixed pairs, to Qt's codec and to damaged text.
 * RandomBytes supplies binary input and Reference wraps Qt's output in lines, so the encoder can
 * be compared byte for byte. The decoder is then asked to return the input whatever the line
 * breaks or stray characters.
 */
#include "plugins/Base64.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <random>

namespace {

struct Vector {
    const char* plain;
    const char* encoded;
};

class Base64Vectors : public ::testing::TestWithParam<Vector> {};

TEST_P(Base64Vectors, EncodeAndDecodeThePublishedVectors) {
    EXPECT_EQ(EncodeBase64(GetParam().plain, 76), GetParam().encoded);
    EXPECT_EQ(DecodeBase64(GetParam().encoded), GetParam().plain);
}

INSTANTIATE_TEST_SUITE_P(Rfc, Base64Vectors,
                         ::testing::Values(Vector{"", ""}, Vector{"f", "Zg=="}, Vector{"fo", "Zm8="},
                                           Vector{"foo", "Zm9v"}, Vector{"foob", "Zm9vYg=="},
                                           Vector{"fooba", "Zm9vYmE="}, Vector{"foobar", "Zm9vYmFy"}));

// The generator's sequence is fixed by the seed, so a failing length and width fail again on the
// next run.
std::string RandomBytes(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = char(rng() & 0xFF);
    return s;
}

// Qt's codec is the reference; its unbroken text broken into CR LF lines of the given length.
std::string Reference(const std::string& data, std::size_t line) {
    QByteArray plain = QByteArray::fromRawData(data.data(), qsizetype(data.size())).toBase64();
    std::string text(plain.constData(), std::size_t(plain.size()));
    // A width of 0 means no breaks, and the loop below would not advance with it.
    if (line == 0) return text;
    std::string broken;
    for (std::size_t i = 0; i < text.size(); i += line) {
        // The break goes before each line but the first, so none follows the last.
        if (i) broken += "\r\n";
        broken += text.substr(i, line);
    }
    return broken;
}

TEST(Base64, MatchesTheReferenceForEveryLengthAndLineWidth) {
    // Widths 3 and 1 split the groups of four characters, so the decoder must carry a partial
    // group across a break.
    for (int wrap : {76, 0, 64, 3, 1}) {
        for (std::size_t n = 0; n < 300; ++n) {
            std::string data = RandomBytes(n, unsigned(n * 7 + wrap));
            std::string encoded = EncodeBase64(data, wrap);
            ASSERT_EQ(encoded, Reference(data, std::size_t(wrap))) << "length " << n << " wrap " << wrap;
            ASSERT_EQ(DecodeBase64(encoded), data) << "length " << n << " wrap " << wrap;
        }
    }
}

TEST(Base64, LinesOf76WithNoBreakAfterTheLast) {
    // 57 bytes are 19 groups of three and give 76 characters, exactly one full line.
    EXPECT_EQ(EncodeBase64(std::string(57, 'a'), 76).size(), 76u);
    std::string two = EncodeBase64(std::string(114, 'a'), 76);
    EXPECT_EQ(two.size(), 76u + 2 + 76);
    EXPECT_EQ(two.substr(76, 2), "\r\n");
    EXPECT_NE(two.back(), '\n');
}

TEST(Base64, LineBreakVariantsAndStrayCharactersDecodeAlike) {
    std::string data = RandomBytes(5000, 99);
    std::string unbroken = EncodeBase64(data, 0);
    std::string crlf = EncodeBase64(data, 76);
    std::string lf, spaced, junk;
    for (char c : crlf)
        if (c != '\r') lf += c;
    for (std::size_t i = 0; i < unbroken.size(); ++i) {
        spaced += unbroken[i];
        // Steps of 5 and 11 make the insertions drift through the positions of a four-character
        // group.
        if (i % 5 == 0) spaced += " \t";
        if (i % 11 == 0) junk += "\x01*\xFF\n";
        junk += unbroken[i];
    }
    for (const std::string* text : {&unbroken, &crlf, &lf, &spaced, &junk})
        EXPECT_EQ(DecodeBase64(*text), data);
    // Mac-style lone CR breaks and a trailing break.
    std::string cr;
    for (char c : lf) cr += c == '\n' ? '\r' : c;
    EXPECT_EQ(DecodeBase64(cr + "\r\n"), data);
}

TEST(Base64, DecodingStopsAtTheFillAndToleratesTruncation) {
    EXPECT_EQ(DecodeBase64("Zm8=Zm9v"), "fo");
    // The two characters left over carry 12 bits, enough for one more byte; the single one in the
    // next case carries 6 and is dropped.
    EXPECT_EQ(DecodeBase64("Zm9vYg"), "foob");
    EXPECT_EQ(DecodeBase64("Zm9vY"), "foo");
    EXPECT_EQ(DecodeBase64("===="), "");
    EXPECT_EQ(DecodeBase64("not base64 at all!"), DecodeBase64("notbase64atall"));
    std::string all;
    for (int c = 0; c < 256; ++c) all += char(c);
    EXPECT_NO_THROW(DecodeBase64(all));
}

} // namespace
