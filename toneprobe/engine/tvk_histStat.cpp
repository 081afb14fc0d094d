/*
 * Adds the statistics step to the engine's chain of stages: a "stat" request builds one record for
 * a channel histogram, lets the four hist_ methods write their keys into it in turn, and hands it
 * to the dialog. A channel maps a level from 0 to 255 to its pixel count, so each method walks the
 * whole range and tests for the key before using a level. Any other code goes on through histProc
 * to the stage derived from this one.
 */
#include "tvk_histStat.h"

#include "core/Strings.h"
#include "ui/Yield.h"

#include <vector>

tvk_histStat::tvk_histStat() {
    // Binds the base's event, not the histProc declared in this class: stat_proc raises that one
    // for codes it does not handle, so binding it here would make it call itself without end.
    tvk_histPlot::histProc.Bind(this, &tvk_histStat::stat_proc);
    histInit.Bind(this, &tvk_histStat::stat_init);
}

void tvk_histStat::hist_count(const Ref<Dictionary>& channel, const Ref<Dictionary>& out) {
    if (channel->Count() == 0) {
        // The dialog reads these keys from every record, so an empty channel still writes them.
        out->Value("maxv", 0);
        out->Value("minv", 0);
        out->Value("totv", 0);
        return;
    }
    int32_t hi = 0, lo = 255, tot = 0;
    for (int32_t level = 0; level < 256; ++level) {
        if (channel->HasKey(level)) {
            hi = std::max(hi, level);
            lo = std::min(lo, level);
            tot += channel->Value(level).AsInteger();
        }
        Yield();
    }
    out->Value("maxv", hi);
    out->Value("minv", lo);
    out->Value("totv", tot);
}

// Over the distinct levels present, each counted once whatever its pixel count.
void tvk_histStat::hist_mean(const Ref<Dictionary>& channel, const Ref<Dictionary>& out) {
    if (channel->Count() < 2) {
        out->Value("mean", 0);
        out->Value("sdev", 0);
        return;
    }
    // One less than the entry count, and at least 1 after the guard above.
    int32_t n = channel->Count() - 1;
    double sum = 0;
    for (int32_t level = 0; level < 256; ++level) {
        if (channel->HasKey(level)) sum += level;
        Yield();
    }
    // Made a whole number first; the deviations below are measured from this value.
    int32_t mean = ToInteger(sum / n);
    double squares = 0;
    for (int32_t level = 0; level < 256; ++level) {
        if (channel->HasKey(level)) squares += (level - mean) * (level - mean);
        Yield();
    }
    out->Value("mean", mean);
    out->Value("sdev", Sqrt(squares / n));
}

void tvk_histStat::hist_median(const Ref<Dictionary>& channel, const Ref<Dictionary>& out) {
    if (channel->Count() < 2) {
        out->Value("midv", 0);
        return;
    }
    std::vector<int32_t> a;
    for (int32_t level = 0; level < 256; ++level) {
        if (channel->HasKey(level)) a.push_back(level);
        Yield();
    }
    double median = 0.0;
    if (!a.empty()) {
        std::size_t u = a.size() - 1;
        // An even u means an odd number of levels: 10, 20, 40 give u = 2 and a[1] = 20, while 10,
        // 20, 40, 50 give u = 3 and (20 + 40) / 2.0 = 30.
        if (u % 2 == 0) median = a[u / 2];
        else median = (a[u / 2] + a[u / 2 + 1]) / 2.0;
    }
    out->Value("midv", median);
}

// Ties keep the lowest level.
void tvk_histStat::hist_mode(const Ref<Dictionary>& channel, const Ref<Dictionary>& out) {
    if (channel->Count() < 2) {
        out->Value("mode", 0);
        return;
    }
    int32_t best = 0, mode = 0;
    for (int32_t level = 0; level < 256; ++level) {
        if (channel->HasKey(level)) {
            int32_t n = channel->Value(level).AsInteger();
            if (n > best) {
                best = n;
                mode = level;
            }
        }
        Yield();
    }
    out->Value("mode", mode);
}

// No "lock" around it: the dialog takes commands while the statistics are computed.
bool tvk_histStat::stat_proc(const std::string& code) {
    if (!SameText(code, "stat")) return histProc.Raise(code);
    auto record = New<Dictionary>();
    if (Ref<Dictionary> channel = getChannel(fsm_args().AsString())) {
        hist_count(channel, record);
        hist_mean(channel, record);
        hist_median(channel, record);
        hist_mode(channel, record);
        hist_dialog()->signal("stat", record);
    }
    // Reached with or without a channel, so a missing one ends the step too.
    signal("idle", nullptr);
    return false;
}
