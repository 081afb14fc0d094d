#pragma once

#include "ui/BevelButton.h"

#include <cstdint>

// The "Stretch" (0) and "Normalize" (1) buttons. A control array: the members share one name
// in the window and one handler, which tells them apart by index.
class btn_adj : public BevelButton {
public:
    explicit btn_adj(int32_t index) : pIdx(index) {}
    // A member made without an index is member 0.
    btn_adj() : btn_adj(0) {}
    int32_t memberIndex() const { return pIdx; }

private:
    int32_t pIdx;
};
