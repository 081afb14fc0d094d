#pragma once

#include "core/Exceptions.h"
#include "core/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

// The framework's tagged value: nil, Integer (32-bit), Double, Boolean, String (UTF-8 bytes)
// or a reference-counted object.
class Variant {
public:
    enum class Kind { Nil, Integer, Double, Boolean, String, Object };

    Variant() = default;
    Variant(std::nullptr_t) {}
    Variant(int32_t v) : v_(v) {}
    Variant(double v) : v_(v) {}
    Variant(bool v) : v_(v) {}
    Variant(const char* v) : v_(std::string(v)) {}
    Variant(std::string v) : v_(std::move(v)) {}
    template <class T, class = std::enable_if_t<std::is_base_of_v<Object, T>>>
    Variant(std::shared_ptr<T> o) {
        if (o) v_ = std::static_pointer_cast<Object>(std::move(o));
    }

    Kind Type() const { return static_cast<Kind>(v_.index()); }
    // Nil: absent, or holding a nil object.
    bool IsNil() const { return Type() == Kind::Nil; }
    bool IsInteger() const { return Type() == Kind::Integer; }
    bool IsDouble() const { return Type() == Kind::Double; }
    bool IsNumber() const { return IsInteger() || IsDouble(); }
    bool IsBoolean() const { return Type() == Kind::Boolean; }
    bool IsString() const { return Type() == Kind::String; }
    bool IsObject() const { return Type() == Kind::Object; }

    // Conversions as the programs use them. Numbers convert into each other (a Double
    // truncates toward zero and saturates); a String converts with Val; a Boolean gives 0 or 1;
    // nil gives 0, False or empty text. An object taken as a number or a Boolean raises
    // IllegalCastException.
    int32_t AsInteger() const;
    double AsDouble() const;
    bool AsBoolean() const;
    // Numbers as Str gives them, Booleans as "True"/"False", nil as empty text; an object
    // raises IllegalCastException.
    std::string AsString() const;
    Ref<Object> AsObject() const;

    // The object taken as T: nil for a nil Variant; IllegalCastException when the Variant holds
    // something else, an object of another class included.
    template <class T> Ref<T> As() const {
        if (IsNil()) return nullptr;
        if (!IsObject()) throw IllegalCastException("not an object");
        auto p = std::dynamic_pointer_cast<T>(std::get<Ref<Object>>(v_));
        if (!p) throw IllegalCastException("object of another class");
        return p;
    }

    // Same kind and same value; objects by identity. Integer 5 and Double 5.0 are not equal,
    // nor are Integer 5 and String "5".
    bool operator==(const Variant& other) const { return v_ == other.v_; }
    bool operator!=(const Variant& other) const { return !(*this == other); }
    std::size_t Hash() const;

private:
    std::variant<std::monostate, int32_t, double, bool, std::string, Ref<Object>> v_;
};

struct VariantHash {
    std::size_t operator()(const Variant& v) const { return v.Hash(); }
};
