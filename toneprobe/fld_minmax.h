#pragma once

#include "ui/StaticText.h"

#include <cstdint>

// The lowest level (0), highest level (1) and pixel count (2) of the shown channel. A control array: the
// members share one name in the window and one handler, which tells them apart by index.
class fld_minmax : public StaticText {
public:
    explicit fld_minmax(int32_t index) : pIdx(index) {}
    // A member made without an index is member 0.
    fld_minmax() : fld_minmax(0) {}
    int32_t memberIndex() const { return pIdx; }

private:
    int32_t pIdx;
};
