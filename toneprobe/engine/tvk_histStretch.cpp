#include "tvk_histStretch.h"

#include "core/Strings.h"
#include "graphics/Picture.h"
#include "ui/Yield.h"

#include <algorithm>

namespace {

int32_t clampLevel(double v) {
    int32_t level = ToInteger(v);
    level = ToInteger(std::max(0.0, double(level)));
    return ToInteger(std::min(255.0, double(level)));
}

} // namespace

tvk_histStretch::tvk_histStretch() {
    tvk_histStat::histProc.Bind(this, &tvk_histStretch::stretch_proc);
}

void tvk_histStretch::hist_walk(const Picture& src, Picture& out, hist_chan chan,
                                const hist_levelMap& map, const std::string& message) {
    Ref<tvk_histDialog> dialog = hist_dialog();
    const int32_t w = src.Width(), h = src.Height();
    dialog->signal("prgb", true);
    for (int32_t y = 0; y < h; ++y) {
        if (y % 25 == 0) {
            // The report comes before the row's pixels, so its column is the row's first.
            std::string text = message;
            text.replace(text.find("%1"), 2, "0");
            text.replace(text.find("%2"), 2, Str(y));
            dialog->signal("prgb", text);
            // A picture one row high has no share to report but its start.
            dialog->signal("prgb", h > 1 ? ToInteger((int64_t(y) * 100) / double(h - 1)) : 0);
        }
        const uint32_t* in = src.Scanline(y);
        uint32_t* row = out.Scanline(y);
        if (chan == kValue) {
            // Hue and saturation are kept, so the new colour depends on the whole old colour;
            // neighbouring pixels often share it.
            uint32_t last = in[0] ^ 1u, made = 0;
            for (int32_t x = 0; x < w; ++x) {
                uint32_t p = in[x];
                if (p != last) {
                    last = p;
                    made = hist_modified(p, kValue, map[hist_level(p, kValue)]);
                }
                row[x] = made;
            }
        } else {
            const int shift = chan == kRed ? 16 : chan == kGreen ? 8 : 0;
            const uint32_t keep = ~(0xFFu << shift) & 0xFFFFFFu;
            for (int32_t x = 0; x < w; ++x) {
                uint32_t p = in[x];
                row[x] = (p & keep) | (uint32_t(map[(p >> shift) & 0xFF]) << shift);
            }
        }
        // One yield a row: the worker is a thread of its own, and a yield a pixel would cost
        // more than the mapping itself.
        Yield();
    }
    dialog->signal("prgb", false);
}

Ref<Picture> tvk_histStretch::hist_stretch(const Variant& arg) {
    try {
        if (arg.IsNil()) return nullptr;
        Ref<Dictionary> d = arg.As<Dictionary>();
        if (d->Count() == 0) return nullptr;
        Ref<Picture> src = getSource();
        if (!src) return nullptr;
        if (SameText(d->Value("type").AsString(), "pcnt")) return stretch_byPer(src, d);
        return stretch_byVal(src, d);
    } catch (...) {
        return nullptr;
    }
}

// Multiplication before division, all in double, so that the ends of the source range land on
// the ends of the target range.
Ref<Picture> tvk_histStretch::stretch_byVal(const Ref<Picture>& src, const Ref<Dictionary>& d) {
    std::string chan = d->Value("chan").AsString();
    int32_t omin = d->Value("omin").AsInteger();
    int32_t omax = d->Value("omax").AsInteger();
    int32_t minv = d->Value("minv").AsInteger();
    int32_t maxv = d->Value("maxv").AsInteger();
    hist_levelMap map;
    for (int32_t l = 0; l < 256; ++l)
        map[l] = clampLevel(double(minv) + double(l - omin) * double(maxv - minv) / double(omax - omin));
    // The size of the copy being walked, which is that of the shown picture.
    Ref<Picture> out = NewPicture(src->Width(), src->Height(), 32);
    if (!out) return nullptr;
    hist_walk(*src, *out, hist_channel(chan), map, "Stretching pixel [ %1, %2 ]...");
    return out;
}

Ref<Picture> tvk_histStretch::stretch_byPer(const Ref<Picture>& src, const Ref<Dictionary>& d) {
    std::string chan = d->Value("chan").AsString();
    int32_t minv = d->Value("minv").AsInteger();
    int32_t maxv = d->Value("maxv").AsInteger();
    // Percentages of the level range 0..255, not percentiles of the picture.
    int32_t lo = ToInteger((int64_t(minv) * 255) / 100.0);
    int32_t hi = ToInteger((int64_t(maxv) * 255) / 100.0);
    hist_levelMap map;
    for (int32_t l = 0; l < 256; ++l) {
        if (l < lo) map[l] = 0;
        else if (l > hi) map[l] = 255;
        else map[l] = clampLevel(255.0 * double(l - lo) / double(hi - lo));
    }
    Ref<Picture> out = NewPicture(src->Width(), src->Height(), 32);
    if (!out) return nullptr;
    hist_walk(*src, *out, hist_channel(chan), map, "Stretching pixel [ %1, %2 ]...");
    return out;
}

bool tvk_histStretch::stretch_proc(const std::string& code) {
    if (!SameText(code, "ptug")) return histProc.Raise(code);
    hist_dialog()->signal("lock", true);
    Ref<Picture> result = hist_stretch(fsm_args());
    hist_dialog()->signal("lock", false);
    return hist_adjusted(result);
}

bool tvk_histStretch::hist_adjusted(const Ref<Picture>& result) {
    if (result) {
        setModified(result);
        signal("hist", result);
    } else {
        signal("idle", nullptr);
    }
    return false;
}
