#pragma once

#include "core/Object.h"

#include <string>
#include <vector>

// An item of a menu bar: a menu title or an entry; Text "-" makes a separator; "&" marks the
// access letter. KeyboardShortcut "Cmd+Q" is Ctrl+Q here. Auto-enabled Edit items (by name:
// EditUndo, EditCut, EditCopy, EditPaste, EditClear, EditSelectAll) act on the focused text field
// and are disabled when nothing can take them.
class MenuItem : public Object {
public:
    void Name(const std::string& n) { name_ = n; }
    const std::string& Name() const { return name_; }
    void Text(const std::string& t) { text_ = t; }
    const std::string& Text() const { return text_; }
    void KeyboardShortcut(const std::string& k) { shortcut_ = k; }
    const std::string& KeyboardShortcut() const { return shortcut_; }
    void AutoEnable(bool on) { autoEnable_ = on; }
    bool AutoEnable() const { return autoEnable_; }

    void Append(const Ref<MenuItem>& child) { children_.push_back(child); }
    int32_t Count() const { return static_cast<int32_t>(children_.size()); }
    Ref<MenuItem> Item(int32_t i) const {
        return i >= 0 && i < Count() ? children_[static_cast<std::size_t>(i)] : nullptr;
    }
    // The child of that name at any depth; nil when none.
    Ref<MenuItem> Child(const std::string& name) const;

private:
    std::string name_, text_, shortcut_;
    bool autoEnable_ = false;
    std::vector<Ref<MenuItem>> children_;
};

// The framework's quit item: choosing it ends the event loop.
class QuitMenuItem : public MenuItem {};

// A menu bar: its children are the menu titles.
class MenuBar : public MenuItem {};
