/*
 * Checks that Dictionary tells keys apart by kind, case and object identity while keeping them in
 * insertion order. The fixture refills the dictionary before each of its tests and stores every
 * key's position as its value. A test can therefore see both where a key now stands and which
 * entry it came from.
 */
#include "core/Dictionary.h"

#include <gtest/gtest.h>

namespace {

class DictionaryTest : public ::testing::Test {
protected:
    // Keys of every kind, each mapped to its position.
    void SetUp() override {
        for (std::size_t i = 0; i < keys.size(); ++i) dict.Value(keys[i], Variant(int32_t(i)));
    }
    std::vector<Variant> keys{Variant(int32_t(5)), Variant("5"), Variant(5.0), Variant(true),
                              Variant("a.png"), Variant("A.png"), Variant("")};
    Dictionary dict;
};

// Had two keys counted as equal, SetUp would have overwritten the first one's value and the count
// would fall short.
TEST_F(DictionaryTest, KeysOfDifferentKindsOrCaseAreDifferent) {
    ASSERT_EQ(dict.Count(), int32_t(keys.size()));
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_TRUE(dict.HasKey(keys[i])) << i;
        EXPECT_EQ(dict.Value(keys[i]).AsInteger(), int32_t(i)) << i;
    }
    EXPECT_FALSE(dict.HasKey(Variant("a.PNG")));
    EXPECT_FALSE(dict.HasKey(Variant(int32_t(6))));
    EXPECT_FALSE(dict.HasKey(Variant()));
}

TEST_F(DictionaryTest, KeysFollowInsertionOrderAndReplacementKeepsThePlace) {
    dict.Value(Variant("5"), Variant("replaced"));
    ASSERT_EQ(dict.Count(), int32_t(keys.size()));
    for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(dict.Key(int32_t(i)), keys[i]) << i;
    EXPECT_EQ(dict.Value(Variant("5")).AsString(), "replaced");
}

TEST_F(DictionaryTest, RemoveClosesTheGapAndKeepsLookupsRight) {
    dict.Remove(Variant("5"));
    // Removing an absent key is no error and changes nothing.
    dict.Remove(Variant("missing"));
    ASSERT_EQ(dict.Count(), int32_t(keys.size()) - 1);
    EXPECT_FALSE(dict.HasKey(Variant("5")));
    // Later keys move down one place, but their stored values still give the old positions.
    EXPECT_EQ(dict.Key(1), keys[2]);
    for (std::size_t i = 2; i < keys.size(); ++i) EXPECT_EQ(dict.Value(keys[i]).AsInteger(), int32_t(i));
    // A key that was removed comes back at the end, not in its former place.
    dict.Value(Variant("5"), Variant("back"));
    EXPECT_EQ(dict.Key(dict.Count() - 1), Variant("5"));
}

TEST_F(DictionaryTest, MissingKeysAndIndexesRaise) {
    EXPECT_THROW(dict.Value(Variant("nope")), KeyNotFoundException);
    EXPECT_THROW(dict.Key(-1), OutOfBoundsException);
    // Indexes start at 0, so the count itself is already one too far.
    EXPECT_THROW(dict.Key(dict.Count()), OutOfBoundsException);
    EXPECT_EQ(dict.Lookup(Variant("nope"), Variant("fallback")).AsString(), "fallback");
    dict.RemoveAll();
    EXPECT_EQ(dict.Count(), 0);
    EXPECT_FALSE(dict.HasKey(keys[0]));
}

// Both keys are empty dictionaries; a comparison by content would let the second entry replace the
// first.
TEST(Dictionary, ObjectKeysCompareByIdentity) {
    Dictionary dict;
    auto a = New<Dictionary>(), b = New<Dictionary>();
    dict.Value(Variant(a), Variant("a"));
    dict.Value(Variant(b), Variant("b"));
    EXPECT_EQ(dict.Value(Variant(a)).AsString(), "a");
    EXPECT_EQ(dict.Value(Variant(b)).AsString(), "b");
}

} // namespace
