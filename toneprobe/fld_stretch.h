#pragma once

#include "ui/EditField.h"

#include <cstdint>

// The new minimum (0) and maximum (1) of a contrast stretch. A control array: the members share one name
// in the window and one handler, which tells them apart by index.
class fld_stretch : public EditField {
public:
    explicit fld_stretch(int32_t index) : pIdx(index) {}
    // A member made without an index is member 0.
    fld_stretch() : fld_stretch(0) {}
    int32_t memberIndex() const { return pIdx; }

private:
    int32_t pIdx;
};
