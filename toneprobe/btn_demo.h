#pragma once

#include "ui/PushButton.h"

#include <cstdint>

// The image window's "Analyze" (0) and "Load Image" (1) buttons. A control array: the members share one name
// in the window and one handler, which tells them apart by index.
class btn_demo : public PushButton {
public:
    explicit btn_demo(int32_t index) : pIdx(index) {}
    // A member made without an index is member 0.
    btn_demo() : btn_demo(0) {}
    int32_t memberIndex() const { return pIdx; }

private:
    int32_t pIdx;
};
