#pragma once

#include "ui/Control.h"

// The appearance controls' bevel button; Action when clicked. The settings take the
// appearance controls' codes; CaptionAlign 3 centres the caption.
class BevelButton : public Control {
public:
    BevelButton();
    ~BevelButton() override;
    void Caption(const std::string& text);
    const std::string& Caption() const;
    void CaptionAlign(int32_t v);
    void CaptionPlacement(int32_t v);
    void CaptionDelta(int32_t v);
    void IconAlign(int32_t v);
    void IconDX(int32_t v);
    void IconDY(int32_t v);
    void Bevel(int32_t v);
    void HasMenu(int32_t v);
    void Value(bool v);
    void MenuValue(int32_t v);
    void ButtonType(int32_t v);

    Event<void()> Action;

protected:
    void Attach() override;
};
