#pragma once

#include "ui/Control.h"

// A popup menu of text rows; a row "-" is a separator. Change is raised when the chosen row
// changes, by the user or by ListIndex.
class PopupMenu : public Control {
public:
    PopupMenu();
    ~PopupMenu() override;
    void AddRow(const std::string& text);
    void DeleteAllRows();
    int32_t ListCount() const;
    std::string List(int32_t row) const;
    // The chosen row, -1 for none.
    int32_t ListIndex() const;
    void ListIndex(int32_t row);
    // The chosen row's text; empty for none.
    std::string Text() const;

    Event<void()> Change;

protected:
    void Attach() override;
};
