/*
 * Searches depth first: a child, then its whole subtree, before the next sibling.
 */
#include "ui/MenuItem.h"

Ref<MenuItem> MenuItem::Child(const std::string& name) const {
    for (const auto& child : children_) {
        if (!child) continue;
        if (child->Name() == name) return child;
        if (auto found = child->Child(name)) return found;
    }
    return nullptr;
}
