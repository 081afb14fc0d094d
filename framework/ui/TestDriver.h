#pragma once

#include "core/Object.h"

#include <functional>
#include <string>
#include <vector>

class Control;
class EditField;
class Listbox;
class Picture;
class PopupMenu;
class TabPanel;
class Window;

// Drives real windows with real toolkit events, for tests under the offscreen platform. All
// functions run on the UI thread.
namespace testdrive {

// Processes events for about ms milliseconds.
void ProcessEvents(int ms = 0);
// Processes events until done() answers True or timeoutMs passes; answers done().
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 5000);

// A mouse click in the middle of a button-like control (push button, bevel button).
void Click(const Ref<Control>& control);
// Replaces the field's text by typing it, as a person does (select all, then keys).
void TypeText(const Ref<EditField>& field, const std::string& text);
// Chooses a row of a popup as the user does.
void ChooseRow(const Ref<PopupMenu>& popup, int row);
// Clicks the tab of a panel.
void SelectPanel(const Ref<TabPanel>& tab, int panel);
// Drops a drag onto the list: the URIs as text/uri-list, plus the same text as plain text
// when alsoText is set, as file managers send it.
void DropUris(const Ref<Listbox>& list, const std::vector<std::string>& uris, bool alsoText = true);
// A file URI for a local path, percent-encoded.
std::string FileUri(const std::string& path);
// Asks to close the window by its frame, as the user does.
void CloseByUser(const Ref<Window>& window);
// A key sequence such as "Ctrl+Q" sent to the window.
void PressKeys(const Ref<Window>& window, const std::string& keys);
// Chooses the menu item shown with that text ("&Delete", "&Quit") from the window's menu bar, as
// the user does: its menu opens (which updates auto-enabled items) and the item is triggered
// when enabled. Answers whether it was enabled.
bool ChooseMenuItem(const Ref<Window>& window, const std::string& text);
// What the window or control shows now, as a picture (a window: its content area, in window
// coordinates).
Ref<Picture> Grab(const Ref<Window>& window);
Ref<Picture> Grab(const Ref<Control>& control);
// Whether the control's widget is shown on screen now (visible, its panel selected, its window
// open).
bool IsShown(const Ref<Control>& control);
// The texts of a window's menu bar as the toolkit shows them: "&File", "&Quit\tCtrl+Q", "-", ...
std::vector<std::string> MenuTexts(const Ref<Window>& window);

} // namespace testdrive
