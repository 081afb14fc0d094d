#pragma once

#include "ui/Control.h"

// A captioned frame that encloses other controls.
class GroupBox : public Control {
public:
    GroupBox();
    ~GroupBox() override;
    void Caption(const std::string& text);
    const std::string& Caption() const;

protected:
    void Attach() override;
};
