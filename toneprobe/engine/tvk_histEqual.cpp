#include "tvk_histEqual.h"

#include "core/Strings.h"
#include "graphics/Picture.h"
#include "ui/Yield.h"

#include <algorithm>

tvk_histEqual::tvk_histEqual() {
    tvk_histStretch::histProc.Bind(this, &tvk_histEqual::equal_proc);
}

Ref<Dictionary> tvk_histEqual::hist_summ(const Ref<Dictionary>& ch) {
    auto cum = New<Dictionary>();
    if (ch && ch->Count() > 0) {
        int32_t sum = 0;
        for (int32_t level = 0; level < 256; ++level) {
            if (ch->HasKey(level)) {
                sum += ch->Value(level).AsInteger();
                cum->Value(level, sum);
            }
            Yield();
        }
    }
    return cum;
}

// The cumulative table comes from the histogram of the very picture being equalised, and the
// share of a level is taken of all Width x Height pixels.
Ref<Picture> tvk_histEqual::hist_equal(const Ref<Picture>& src, const Variant& arg) {
    if (arg.IsNil() || !src) return nullptr;
    Ref<Dictionary> d = arg.As<Dictionary>();
    int32_t maxv = d->Value("maxv").AsInteger();
    int32_t minv = d->Value("minv").AsInteger();
    std::string chan = d->Value("chan").AsString();
    // The engine keeps histograms of the four channel codes only.
    if (!hist_isChannel(chan)) return nullptr;
    hist_chan channel = hist_channel(chan);
    hist_counts counts;
    hist_tally(*src, channel, counts);
    int32_t top;
    Ref<Dictionary> cum = hist_summ(hist_table(counts, top));
    const double n = double(int64_t(src->Width()) * int64_t(src->Height()));

    Ref<Picture> out = NewPicture(src->Width(), src->Height(), 32);
    if (!out) return nullptr;
    // Every pixel goes through the channel mapping; one outside the range, or of a level the
    // table lacks (level 0 never is in it), keeps its own level.
    hist_levelMap map;
    for (int32_t l = 0; l < 256; ++l) {
        map[l] = l;
        if (minv <= l && l <= maxv && cum->HasKey(l)) {
            int32_t v = ToInteger(255.0 * cum->Value(l).AsInteger() / n);
            v = ToInteger(std::max(0.0, double(v)));
            map[l] = ToInteger(std::min(255.0, double(v)));
        }
    }
    hist_walk(*src, *out, channel, map, "Equalising pixel [ %1, %2 ]...");
    return out;
}

bool tvk_histEqual::equal_proc(const std::string& code) {
    if (!SameText(code, "pequ")) return true;
    hist_dialog()->signal("lock", true);
    Ref<Picture> src = getSource();
    Ref<Picture> result = hist_equal(src, fsm_args());
    hist_dialog()->signal("lock", false);
    return hist_adjusted(result);
}
