#pragma once

#include "tvk_histStretch.h"

// The last stage of the chain: "pequ" equalises a level range of one channel; every code that
// no stage handled makes the pass idle.
class tvk_histEqual : public tvk_histStretch {
public:
    tvk_histEqual();

protected:
    Ref<Picture> hist_equal(const Ref<Picture>& src, const Variant& arg);
    // The cumulative counts of a channel histogram, one entry per level present.
    static Ref<Dictionary> hist_summ(const Ref<Dictionary>& ch);

private:
    bool equal_proc(const std::string& code);
};
