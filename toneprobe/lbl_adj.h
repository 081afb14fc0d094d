#pragma once

#include "ui/StaticText.h"

#include <cstdint>

// The captions of the "Adjustments" panel. A control array: the members share one name
// in the window and one handler, which tells them apart by index.
class lbl_adj : public StaticText {
public:
    explicit lbl_adj(int32_t index) : pIdx(index) {}
    // A member made without an index is member 0.
    lbl_adj() : lbl_adj(0) {}
    int32_t memberIndex() const { return pIdx; }

private:
    int32_t pIdx;
};
