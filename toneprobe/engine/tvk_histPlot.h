#pragma once

#include "tvk_histCore.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <string>

// The first analysis stage: "hist" counts the channel histograms of a picture into the buffer,
// "plot" draws one channel's histogram as bars for the dialog.
class tvk_histPlot : public tvk_histCore {
public:
    tvk_histPlot();

    // The channel histogram under chan; nil when the buffer has none. Safe from any thread.
    Ref<Dictionary> getChannel(const std::string& chan) const;
    // Stores value under key, unless value is nil.
    void setBuffer(const std::string& key, const Variant& value);

    Event<bool(const std::string&)> histProc;
    Event<void()> histInit;

protected:
    Ref<Dictionary> hist_buffer() const;
    void hist_build(const Ref<Picture>& pic);
    void hist_plot(const std::string& chan);

    // Pixel counts of every level 0..255 of one channel, one scanline after another.
    using hist_counts = std::array<int64_t, 256>;
    static void hist_tally(const Picture& pic, hist_chan chan, hist_counts& counts);
    // A channel histogram: the levels 1..255 present, then "maxv".
    static Ref<Dictionary> hist_table(const hist_counts& counts, int32_t& maxv);

private:
    bool plot_proc(const std::string& code);
    void plot_init();
    void plot_end();

    mutable std::mutex pBufMtx;   // the buffer itself; its channel histograms are never changed
    Ref<Dictionary> pBuf;
};
