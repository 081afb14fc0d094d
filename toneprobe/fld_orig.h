#pragma once

#include "ui/StaticText.h"

#include <cstdint>

// The "Original Minimum" (0) and "Original Maximum" (1) of the first statistics shown. A control array: the
// members share one name in the window and one handler, which tells them apart by index.
class fld_orig : public StaticText {
public:
    explicit fld_orig(int32_t index) : pIdx(index) {}
    // A member made without an index is member 0.
    fld_orig() : fld_orig(0) {}
    int32_t memberIndex() const { return pIdx; }

private:
    int32_t pIdx;
};
