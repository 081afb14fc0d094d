#pragma once

#include "ui/Control.h"

// A timer on a window; Action runs on the UI thread.
class Timer : public Control {
public:
    enum { ModeOff = 0, ModeSingle = 1, ModeMultiple = 2 };
    Timer();
    ~Timer() override;
    int32_t Mode() const;
    void Mode(int32_t mode);
    int32_t Period() const;
    void Period(int32_t milliseconds);

    Event<void()> Action;

protected:
    void Attach() override;
};
