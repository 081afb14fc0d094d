/*
 * Builds the menu tree once and shares it among the windows; win_demo looks its entries up by the
 * names given here, so a name must be changed in both places.
 */
#include "mbar_demo.h"

namespace {

Ref<MenuItem> item(const std::string& name, const std::string& text, const std::string& shortcut,
                   bool autoEnable = true) {
    auto i = New<MenuItem>();
    i->Name(name);
    i->Text(text);
    i->KeyboardShortcut(shortcut);
    i->AutoEnable(autoEnable);
    return i;
}

} // namespace

mbar_demo::mbar_demo() {
    auto file = item("FileMenu", "&File", "", false);
    // Made as a QuitMenuItem and not through item(), because win_demo::FileQuit casts to that type
    // and would return null for a plain MenuItem.
    auto quit = New<QuitMenuItem>();
    quit->Name("FileQuit");
    quit->Text("Quit");
    quit->KeyboardShortcut("Cmd+Q");
    quit->AutoEnable(true);
    file->Append(quit);
    Append(file);

    auto edit = item("EditMenu", "&Edit", "", false);
    edit->Append(item("EditUndo", "&Undo", "Cmd+Z"));
    edit->Append(item("", "-", ""));
    edit->Append(item("EditCut", "Cu&t", "Cmd+X"));
    edit->Append(item("EditCopy", "&Copy", "Cmd+C"));
    edit->Append(item("EditPaste", "&Paste", "Cmd+V"));
    edit->Append(item("EditClear", "Clear", ""));
    Append(edit);
}

Ref<mbar_demo> mbar_demo::shared() {
    static Ref<mbar_demo> bar = New<mbar_demo>();
    return bar;
}
