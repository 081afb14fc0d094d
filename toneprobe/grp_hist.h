#pragma once

#include "ui/GroupBox.h"

#include <cstdint>

// The group boxes of the "Data" and "Adjustments" panels. A control array: the members share one name
// in the window and one handler, which tells them apart by index.
class grp_hist : public GroupBox {
public:
    explicit grp_hist(int32_t index) : pIdx(index) {}
    // A member made without an index is member 0.
    grp_hist() : grp_hist(0) {}
    int32_t memberIndex() const { return pIdx; }

private:
    int32_t pIdx;
};
