#pragma once

#include "core/Object.h"

#include <functional>
#include <string>
#include <vector>

class FolderItem;

// Replaceable points for what would need a person: message boxes, beeps, open-file dialogs.
// Tests install their own answers; an empty handler restores the real one.
namespace seams {

struct OpenFileRequest {
    std::string title, prompt, actionCaption;
    std::string fileTypeName;
    std::vector<std::string> extensions;   // empty: any file
};

void SetMsgBox(std::function<void(const std::string& text)> handler);
void SetBeep(std::function<void()> handler);
void SetOpenFile(std::function<Ref<FolderItem>(const OpenFileRequest&)> handler);
void ResetAll();

} // namespace seams
