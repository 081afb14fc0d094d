/*
 * Converts the held value by switching on its kind, leaving number text to Str, Val and ToInteger.
 * In the scalar conversions an object leaves the switch and reaches the throw at the end. Hash
 * covers the same kinds and must agree with operator==, since Dictionary finds its keys through
 * both.
 */
#include "core/Variant.h"

#include "core/Strings.h"

#include <functional>

int32_t Variant::AsInteger() const {
    switch (Type()) {
    case Kind::Nil: return 0;
    case Kind::Integer: return std::get<int32_t>(v_);
    case Kind::Double: return ToInteger(std::get<double>(v_));
    case Kind::Boolean: return std::get<bool>(v_) ? 1 : 0;
    // Goes through a double, so "12.9" gives 12, text without a number gives 0 and a value too
    // large saturates.
    case Kind::String: return ToInteger(Val(std::get<std::string>(v_)));
    case Kind::Object: break;
    }
    throw IllegalCastException("an object taken as a number");
}

double Variant::AsDouble() const {
    switch (Type()) {
    case Kind::Nil: return 0.0;
    case Kind::Integer: return std::get<int32_t>(v_);
    case Kind::Double: return std::get<double>(v_);
    case Kind::Boolean: return std::get<bool>(v_) ? 1.0 : 0.0;
    case Kind::String: return Val(std::get<std::string>(v_));
    case Kind::Object: break;
    }
    throw IllegalCastException("an object taken as a number");
}

namespace {
// Setting bit 0x20 turns an ASCII capital into its small letter, so "TRUE" and "True" match as
// well.
bool IsTrueText(const std::string& s) {
    if (s.size() != 4) return false;
    static const char kTrue[] = "true";
    for (std::size_t i = 0; i < 4; ++i)
        if ((s[i] | 0x20) != kTrue[i]) return false;
    return true;
}
} // namespace

bool Variant::AsBoolean() const {
    switch (Type()) {
    case Kind::Nil: return false;
    case Kind::Integer: return std::get<int32_t>(v_) != 0;
    case Kind::Double: return std::get<double>(v_) != 0.0;
    case Kind::Boolean: return std::get<bool>(v_);
    case Kind::String: {
        const std::string& s = std::get<std::string>(v_);
        // Text other than "true" is judged as a number: "0.5" is true, while "yes" reads as 0 and
        // is false.
        return IsTrueText(s) || Val(s) != 0.0;
    }
    case Kind::Object: break;
    }
    throw IllegalCastException("an object taken as a Boolean");
}

std::string Variant::AsString() const {
    switch (Type()) {
    case Kind::Nil: return {};
    case Kind::Integer: return Str(std::get<int32_t>(v_));
    case Kind::Double: return Str(std::get<double>(v_));
    case Kind::Boolean: return std::get<bool>(v_) ? "True" : "False";
    case Kind::String: return std::get<std::string>(v_);
    case Kind::Object: break;
    }
    throw IllegalCastException("an object taken as a String");
}

Ref<Object> Variant::AsObject() const {
    // Nil has to be tested first, as it is not of kind Object and would otherwise throw.
    if (IsNil()) return nullptr;
    if (!IsObject()) throw IllegalCastException("not an object");
    return std::get<Ref<Object>>(v_);
}

std::size_t Variant::Hash() const {
    std::size_t h = 0;
    switch (Type()) {
    case Kind::Nil: break;
    case Kind::Integer: h = std::hash<int32_t>()(std::get<int32_t>(v_)); break;
    case Kind::Double: h = std::hash<double>()(std::get<double>(v_)); break;
    case Kind::Boolean: h = std::get<bool>(v_) ? 1 : 0; break;
    case Kind::String: h = std::hash<std::string>()(std::get<std::string>(v_)); break;
    // Hashes the address, matching the comparison of objects by identity.
    case Kind::Object: h = std::hash<Object*>()(std::get<Ref<Object>>(v_).get()); break;
    }
    // Mixes in the kind, so that nil and False, which both leave h at 0, get different hashes.
    return h ^ (v_.index() * 0x9E3779B97F4A7C15ull);
}
