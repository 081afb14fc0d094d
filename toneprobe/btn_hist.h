#pragma once

#include "ui/PushButton.h"

#include <cstdint>

// The dialog's "Apply" (0) and "Cancel" (1) buttons. A control array: the members share one name
// in the window and one handler, which tells them apart by index.
class btn_hist : public PushButton {
public:
    explicit btn_hist(int32_t index) : pIdx(index) {}
    // A member made without an index is member 0.
    btn_hist() : btn_hist(0) {}
    int32_t memberIndex() const { return pIdx; }

private:
    int32_t pIdx;
};
