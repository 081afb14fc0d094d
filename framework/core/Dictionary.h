#pragma once

#include "core/Object.h"
#include "core/Variant.h"

#include <unordered_map>
#include <vector>

// Map from Variant keys to Variant values. Keys compare by kind and value (Integer 5 and
// String "5" are different keys; String keys are case-sensitive). Key(i) follows insertion
// order; replacing the value of a key keeps its place.
class Dictionary : public Object {
public:
    int32_t Count() const { return static_cast<int32_t>(entries_.size()); }
    // The key at position i, from 0; OutOfBoundsException outside 0..Count-1.
    Variant Key(int32_t i) const;
    // The value under key; KeyNotFoundException when there is none.
    const Variant& Value(const Variant& key) const;
    // Stores value under key, replacing an earlier value in its place.
    void Value(const Variant& key, Variant value);
    // The value under key, or fallback when there is none.
    Variant Lookup(const Variant& key, const Variant& fallback) const;
    bool HasKey(const Variant& key) const { return index_.count(key) != 0; }
    void Remove(const Variant& key);
    void RemoveAll();

private:
    std::vector<std::pair<Variant, Variant>> entries_;
    std::unordered_map<Variant, std::size_t, VariantHash> index_;
};
