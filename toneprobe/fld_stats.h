#pragma once

#include "ui/StaticText.h"

#include <cstdint>

// The mean (0), standard deviation (1), median (2) and mode (3) of the shown channel. A control array: the
// members share one name in the window and one handler, which tells them apart by index.
class fld_stats : public StaticText {
public:
    explicit fld_stats(int32_t index) : pIdx(index) {}
    // A member made without an index is member 0.
    fld_stats() : fld_stats(0) {}
    int32_t memberIndex() const { return pIdx; }

private:
    int32_t pIdx;
};
