#pragma once

#include "ui/Control.h"

// A single-line text field; TextChange on every change of its text, by the user or the program.
class EditField : public Control {
public:
    EditField();
    ~EditField() override;
    std::string Text() const;
    void Text(const std::string& text);
    void BackColor(Color c);
    void TextColor(Color c);
    void Border(bool on);

    Event<void()> TextChange;

protected:
    void Attach() override;
};
