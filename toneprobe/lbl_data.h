#pragma once

#include "ui/StaticText.h"

#include <cstdint>

// The captions of the statistics on the "Data" panel. A control array: the members share one name
// in the window and one handler, which tells them apart by index.
class lbl_data : public StaticText {
public:
    explicit lbl_data(int32_t index) : pIdx(index) {}
    // A member made without an index is member 0.
    lbl_data() : lbl_data(0) {}
    int32_t memberIndex() const { return pIdx; }

private:
    int32_t pIdx;
};
