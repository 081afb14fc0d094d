#pragma once

#include "ui/Line.h"

#include <cstdint>

// The ticks under levels 0 and 255 of the histogram plot. A control array: the members share one name
// in the window and one handler, which tells them apart by index.
class lne_hist : public Line {
public:
    explicit lne_hist(int32_t index) : pIdx(index) {}
    // A member made without an index is member 0.
    lne_hist() : lne_hist(0) {}
    int32_t memberIndex() const { return pIdx; }

private:
    int32_t pIdx;
};
