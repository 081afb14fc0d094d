/*
 * Keeps the entries in a vector in insertion order, with a hash index from each key to its
 * position there. Lookups go through the index, and whatever adds or removes an entry must update
 * both.
 */
#include "core/Dictionary.h"

namespace {
// AsString throws for an object, which would replace the missing-key exception being built.
std::string Describe(const Variant& key) {
    return key.IsObject() ? std::string("an object") : "\"" + key.AsString() + "\"";
}
} // namespace

Variant Dictionary::Key(int32_t i) const {
    if (i < 0 || std::size_t(i) >= entries_.size())
        throw OutOfBoundsException("dictionary key index " + std::to_string(i));
    return entries_[std::size_t(i)].first;
}

const Variant& Dictionary::Value(const Variant& key) const {
    auto it = index_.find(key);
    if (it == index_.end()) throw KeyNotFoundException("no such key: " + Describe(key));
    return entries_[it->second].second;
}

void Dictionary::Value(const Variant& key, Variant value) {
    auto it = index_.find(key);
    if (it != index_.end()) {
        entries_[it->second].second = std::move(value);
        return;
    }
    // The size before the append is the position the new entry will get.
    index_.emplace(key, entries_.size());
    entries_.emplace_back(key, std::move(value));
}

Variant Dictionary::Lookup(const Variant& key, const Variant& fallback) const {
    auto it = index_.find(key);
    return it == index_.end() ? fallback : entries_[it->second].second;
}

void Dictionary::Remove(const Variant& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return;
    std::size_t at = it->second;
    index_.erase(it);
    entries_.erase(entries_.begin() + std::ptrdiff_t(at));
    // Entries behind the gap moved down by one. Removing B from A, B, C changes C's position from
    // 2 to 1; the cost grows with the entries that follow.
    for (std::size_t i = at; i < entries_.size(); ++i) index_[entries_[i].first] = i;
}

void Dictionary::RemoveAll() {
    entries_.clear();
    index_.clear();
}
