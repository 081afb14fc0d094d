#pragma once

#include "tvk_histStat.h"

#include <array>
#include <cstdint>
#include <string>

// The contrast stretch stage: "ptug" stretches one channel of a copy of the shown picture, by
// value or by a percentage band of the level range, and has the result analysed again.
class tvk_histStretch : public tvk_histStat {
public:
    tvk_histStretch();

    Event<bool(const std::string&)> histProc;

protected:
    Ref<Picture> hist_stretch(const Variant& arg);
    Ref<Picture> stretch_byVal(const Ref<Picture>& src, const Ref<Dictionary>& d);
    Ref<Picture> stretch_byPer(const Ref<Picture>& src, const Ref<Dictionary>& d);

    // The new level of every old level; the same for every pixel of one request.
    using hist_levelMap = std::array<int32_t, 256>;
    // Writes out's pixel (x, y) as getModified(src's pixel, chan, map[getValue(...)]) in one walk
    // by rows, with the progress reports of the pixel walks under the text given.
    void hist_walk(const Picture& src, Picture& out, hist_chan chan, const hist_levelMap& map,
                   const std::string& message);
    // The end of an adjustment step: with a result, it becomes the adjusted image and is analysed
    // again ("hist"); without one the engine goes idle. Answers False (busy).
    bool hist_adjusted(const Ref<Picture>& result);

private:
    bool stretch_proc(const std::string& code);
};
