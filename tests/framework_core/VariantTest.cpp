#include "core/Dictionary.h"
#include "core/Variant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct Conversion {
    const char* what;
    Variant value;
    int32_t asInteger;
    double asDouble;
    bool asBoolean;
    const char* asString;
};

class VariantConversion : public ::testing::TestWithParam<Conversion> {};

TEST_P(VariantConversion, ConvertsAsTheProgramsTakeIt) {
    const Conversion& c = GetParam();
    EXPECT_EQ(c.value.AsInteger(), c.asInteger);
    EXPECT_DOUBLE_EQ(c.value.AsDouble(), c.asDouble);
    EXPECT_EQ(c.value.AsBoolean(), c.asBoolean);
    EXPECT_EQ(c.value.AsString(), c.asString);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, VariantConversion,
    ::testing::Values(Conversion{"nil", Variant(), 0, 0.0, false, ""},
                      Conversion{"integer", Variant(int32_t(-42)), -42, -42.0, true, "-42"},
                      Conversion{"double truncates", Variant(3.75), 3, 3.75, true, "3.75"},
                      Conversion{"negative double truncates toward zero", Variant(-3.7), -3, -3.7, true, "-3.7"},
                      Conversion{"huge double saturates", Variant(1e20), std::numeric_limits<int32_t>::max(), 1e20,
                                 true, "1e+20"},
                      Conversion{"boolean", Variant(true), 1, 1.0, true, "True"},
                      Conversion{"false", Variant(false), 0, 0.0, false, "False"},
                      Conversion{"numeric string", Variant(" 12.5abc"), 12, 12.5, true, " 12.5abc"},
                      Conversion{"text string", Variant("hello"), 0, 0.0, false, "hello"},
                      Conversion{"true string", Variant("True"), 0, 0.0, true, "True"}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(Variant, ObjectsCastToTheirClassAndRaiseOtherwise) {
    auto dict = New<Dictionary>();
    Variant v(dict);
    EXPECT_TRUE(v.IsObject());
    EXPECT_EQ(v.As<Dictionary>(), dict);
    EXPECT_EQ(v.AsObject(), dict);
    EXPECT_THROW(v.AsInteger(), IllegalCastException);
    EXPECT_THROW(v.AsString(), IllegalCastException);
    EXPECT_THROW(v.AsBoolean(), IllegalCastException);

    struct Other : Object {};
    EXPECT_THROW(v.As<Other>(), IllegalCastException);
    EXPECT_THROW(Variant(int32_t(5)).As<Dictionary>(), IllegalCastException);
    EXPECT_THROW(Variant("x").AsObject(), IllegalCastException);
    EXPECT_EQ(Variant().As<Dictionary>(), nullptr);
    EXPECT_TRUE(Variant(Ref<Dictionary>()).IsNil());
}

TEST(Variant, EqualityKeepsKindsApart) {
    EXPECT_EQ(Variant(int32_t(5)), Variant(int32_t(5)));
    EXPECT_NE(Variant(int32_t(5)), Variant(5.0));
    EXPECT_NE(Variant(int32_t(5)), Variant("5"));
    EXPECT_NE(Variant(int32_t(1)), Variant(true));
    EXPECT_NE(Variant("a"), Variant("A"));
    auto a = New<Dictionary>(), b = New<Dictionary>();
    EXPECT_EQ(Variant(a), Variant(a));
    EXPECT_NE(Variant(a), Variant(b));
    EXPECT_EQ(Variant(a).Hash(), Variant(a).Hash());
    EXPECT_EQ(Variant("abc").Hash(), Variant(std::string("abc")).Hash());
}

TEST(Variant, NaNTakenAsIntegerIsTheSmallest) {
    EXPECT_EQ(Variant(std::nan("")).AsInteger(), std::numeric_limits<int32_t>::min());
}

} // namespace
