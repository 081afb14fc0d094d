#pragma once

#include "ui/Control.h"

// A push button; Action when clicked.
class PushButton : public Control {
public:
    PushButton();
    ~PushButton() override;
    const std::string& Caption() const;
    void Caption(const std::string& text);
    // The window's default button (Return) or cancel button (Escape).
    void Default(bool on);
    void Cancel(bool on);

    Event<void()> Action;

protected:
    void Attach() override;
};
