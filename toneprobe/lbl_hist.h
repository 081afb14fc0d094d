#pragma once

#include "ui/StaticText.h"

#include <cstdint>

// The level and band captions under the histogram plot. A control array: the members share one name
// in the window and one handler, which tells them apart by index.
class lbl_hist : public StaticText {
public:
    explicit lbl_hist(int32_t index) : pIdx(index) {}
    // A member made without an index is member 0.
    lbl_hist() : lbl_hist(0) {}
    int32_t memberIndex() const { return pIdx; }

private:
    int32_t pIdx;
};
