/*
 * Declares a control with no state or events of its own.
 */
#pragma once

#include "ui/Control.h"

// A divider line.
class Separator : public Control {
public:
    Separator();
    ~Separator() override;


protected:
    void Attach() override;
};
