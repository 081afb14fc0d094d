#pragma once

#include "core/Object.h"

#include <string>

class FolderItem;

// A modal message box with the text alone. Goes through the message-box seam.
void MsgBox(const std::string& text);
// The system sound. Goes through the beep seam.
void Beep();
// The open-file dialog for the registered file type of that name ("" for any file); nil when
// cancelled. Goes through the open-file seam.
Ref<FolderItem> GetOpenFolderItem(const std::string& fileTypeName);

// An open-file dialog object with its texts.
class OpenDialog : public Object {
public:
    void PromptText(const std::string& t) { prompt_ = t; }
    const std::string& PromptText() const { return prompt_; }
    void ActionButtonCaption(const std::string& t) { action_ = t; }
    const std::string& ActionButtonCaption() const { return action_; }
    void Title(const std::string& t) { title_ = t; }
    const std::string& Title() const { return title_; }
    // A registered file type's name; empty: any file.
    void Filter(const std::string& f) { filter_ = f; }
    const std::string& Filter() const { return filter_; }
    // Shows the dialog modally; nil when cancelled.
    Ref<FolderItem> ShowModal();

private:
    std::string prompt_, action_, title_, filter_;
};
