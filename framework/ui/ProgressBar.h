#pragma once

#include "ui/Control.h"

// A progress bar from 0 to Maximum.
class ProgressBar : public Control {
public:
    ProgressBar();
    ~ProgressBar() override;
    int32_t Maximum() const;
    void Maximum(int32_t v);
    int32_t Value() const;
    void Value(int32_t v);

protected:
    void Attach() override;
};
