#pragma once

#include "ui/Timer.h"

// The analysis dialog's timer, a child of the dialog like its controls; it polls the engine's
// state on the UI thread.
class tmr_hist : public Timer {
public:
    tmr_hist() = default;
};
