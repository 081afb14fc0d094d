#pragma once

#include "tvk_histPlot.h"

// The second analysis stage: "stat" sends the dialog the statistics of one channel histogram,
// taken over the distinct levels present.
class tvk_histStat : public tvk_histPlot {
public:
    tvk_histStat();

    Event<bool(const std::string&)> histProc;

protected:
    // Each writes its keys of the statistics record into out.
    static void hist_count(const Ref<Dictionary>& channel, const Ref<Dictionary>& out);
    static void hist_mean(const Ref<Dictionary>& channel, const Ref<Dictionary>& out);
    static void hist_median(const Ref<Dictionary>& channel, const Ref<Dictionary>& out);
    static void hist_mode(const Ref<Dictionary>& channel, const Ref<Dictionary>& out);

private:
    bool stat_proc(const std::string& code);
    void stat_init() {}
};
