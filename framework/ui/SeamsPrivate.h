#pragma once

// The installed seam handlers, empty when the real dialogs are to be used.

#include "ui/Seams.h"

namespace seams {
std::function<void(const std::string&)> CurrentMsgBox();
std::function<void()> CurrentBeep();
std::function<Ref<FolderItem>(const OpenFileRequest&)> CurrentOpenFile();
} // namespace seams
