#include "MenuBar1.h"

#include <string>

namespace {

// Held until shut-down, so that App and Window1 carry the one same bar.
Ref<MenuBar1> sharedMenuBar;

// Fields in the order Name, AutoEnable, Text, KeyboardShortcut; a separator takes no shortcut.
template <class Item = MenuItem>
Ref<MenuItem> MakeItem(const std::string& name, const std::string& text, const char* shortcut) {
    auto item = New<Item>();
    item->Name(name);
    item->AutoEnable(true);
    item->Text(text);
    if (shortcut) item->KeyboardShortcut(shortcut);
    return item;
}

} // namespace

MenuBar1::MenuBar1() {
    Untitled0();
    Untitled1();
}

Ref<MenuBar1> MenuBar1::Shared() {
    if (!sharedMenuBar) sharedMenuBar = New<MenuBar1>();
    return sharedMenuBar;
}

void MenuBar1::Release() { sharedMenuBar.reset(); }

void MenuBar1::Untitled0() {
    Append(MakeItem("FileMenu", "&File", ""));
    Child("FileMenu")->Append(MakeItem<QuitMenuItem>("FileQuit", "&Quit", "Cmd+Q"));
}

void MenuBar1::Untitled1() {
    Append(MakeItem("EditMenu", "&Edit", ""));
    struct Entry {
        const char* name;
        const char* text;
        const char* shortcut;
    };
    // The separators are numbered 1 before 0; "&Delete" has no shortcut.
    static const Entry entries[] = {
        {"EditUndo", "&Undo", "Cmd+Z"},
        {"UntitledMenu1", "-", nullptr},
        {"EditCut", "Cu&t", "Cmd+X"},
        {"EditCopy", "&Copy", "Cmd+C"},
        {"EditPaste", "&Paste", "Cmd+V"},
        {"EditClear", "&Delete", ""},
        {"UntitledMenu0", "-", nullptr},
        {"EditSelectAll", "Select &All", "Cmd+A"},
    };
    for (const Entry& e : entries) Child("EditMenu")->Append(MakeItem(e.name, e.text, e.shortcut));
}
