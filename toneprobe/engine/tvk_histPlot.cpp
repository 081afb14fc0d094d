#include "tvk_histPlot.h"

#include "core/Strings.h"
#include "graphics/Graphics.h"
#include "graphics/Picture.h"
#include "graphics/RGBSurface.h"
#include "ui/Yield.h"

#include <vector>

tvk_histPlot::tvk_histPlot() {
    tvk_histCore::histProc.Bind(this, &tvk_histPlot::plot_proc);
    histEnd.Bind(this, &tvk_histPlot::plot_end);
    fsmInit.Bind(this, &tvk_histPlot::plot_init);
    // The base constructor's own call ran before any handler was bound.
    fsm_init();
}

void tvk_histPlot::plot_init() {
    {
        std::lock_guard<std::mutex> lock(pBufMtx);
        pBuf = New<Dictionary>();
    }
    histInit.Raise();
}

void tvk_histPlot::plot_end() {
    std::lock_guard<std::mutex> lock(pBufMtx);
    if (pBuf && pBuf->Count() > 0) pBuf->RemoveAll();
}

Ref<Dictionary> tvk_histPlot::hist_buffer() const {
    std::lock_guard<std::mutex> lock(pBufMtx);
    return pBuf;
}

Ref<Dictionary> tvk_histPlot::getChannel(const std::string& chan) const {
    std::lock_guard<std::mutex> lock(pBufMtx);
    if (!pBuf || !pBuf->HasKey(chan)) return nullptr;
    const Variant& v = pBuf->Value(chan);
    return v.IsObject() ? std::dynamic_pointer_cast<Dictionary>(v.AsObject()) : nullptr;
}

void tvk_histPlot::setBuffer(const std::string& key, const Variant& value) {
    std::lock_guard<std::mutex> lock(pBufMtx);
    if (value.IsNil() || !pBuf) return;
    pBuf->Value(key, value);
}

void tvk_histPlot::hist_tally(const Picture& pic, hist_chan chan, hist_counts& counts) {
    counts.fill(0);
    int32_t w = pic.Width();
    for (int32_t y = 0; y < pic.Height(); ++y) {
        const uint32_t* row = pic.Scanline(y);
        for (int32_t x = 0; x < w; ++x) ++counts[hist_level(row[x], chan)];
        Yield();
    }
}

Ref<Dictionary> tvk_histPlot::hist_table(const hist_counts& counts, int32_t& maxv) {
    auto table = New<Dictionary>();
    maxv = 0;
    for (int32_t level = 1; level < 256; ++level) {
        if (counts[level] == 0) continue;
        int32_t n = int32_t(counts[level]);
        table->Value(level, n);
        if (n > maxv) maxv = n;
    }
    table->Value("maxv", maxv);
    return table;
}

// Counts in plain arrays, one scanline after another, and makes the dictionaries at the end:
// the same histograms as counting pixel by pixel into them, at memory speed. The progress
// reports are those of a walk by columns, every 50 columns, each sent once the same share of
// the rows is done.
void tvk_histPlot::hist_build(const Ref<Picture>& pic) {
    if (!pic || !pic->RGBSurface()) return;
    const int32_t w = pic->Width(), h = pic->Height();
    Ref<tvk_histDialog> dialog = hist_dialog();
    dialog->signal("prgb", true);

    std::vector<hist_counts> counts(4);
    for (auto& c : counts) c.fill(0);
    const std::array<int32_t, 256>& value = hist_valueLevels();
    int32_t column = 0;   // the next column whose report is due
    auto reportUpTo = [&](int64_t rowsDone) {
        while (column < w && int64_t(column) * h <= rowsDone * w) {
            dialog->signal("prgb", "Building the histogram...");
            dialog->signal("prgb", ToInteger((column * 100) / double(w)));
            column += 50;
        }
    };
    int64_t* red = counts[kRed].data();
    int64_t* green = counts[kGreen].data();
    int64_t* blue = counts[kBlue].data();
    int64_t* val = counts[kValue].data();
    for (int32_t y = 0; y < h; ++y) {
        reportUpTo(y);
        const uint32_t* row = pic->Scanline(y);
        for (int32_t x = 0; x < w; ++x) {
            uint32_t p = row[x];
            uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            uint32_t m = r > g ? r : g;
            ++red[r];
            ++green[g];
            ++blue[b];
            ++val[value[m > b ? m : b]];
        }
        // One yield a row, not a pixel: a yield costs about as much as counting a pixel.
        Yield();
    }
    reportUpTo(h);

    static const char* const codes[4] = {"kred", "kgrn", "kblu", "khsb"};
    Ref<Dictionary> tables[4];
    int32_t maxv[4];
    for (int i = 0; i < 4; ++i) tables[i] = hist_table(counts[i], maxv[i]);
    int32_t top = 0;
    for (int i = 0; i < 4; ++i) {
        setBuffer(codes[i], tables[i]);
        if (maxv[i] > top) top = maxv[i];
    }
    setBuffer("maxv", top);
    dialog->signal("prgb", false);
}

void tvk_histPlot::hist_plot(const std::string& chan) {
    Ref<Dictionary> channel = getChannel(chan);
    if (!channel || channel->Count() == 0) return;
    int32_t m = channel->Value("maxv").AsInteger();
    Ref<Dictionary> sz = hist_dialog()->getSize();
    if (!sz) return;
    int32_t w = sz->Value("wdth").AsInteger();
    int32_t h = sz->Value("hegt").AsInteger();
    Ref<Picture> plot = NewPicture(w, h, ScreenDepth(0));
    if (!plot) return;
    Graphics* g = plot->Graphics();
    g->PenWidth(1);
    switch (hist_channel(chan)) {
    case kRed: g->ForeColor(Color::RGB(255, 0, 0)); break;
    case kGreen: g->ForeColor(Color::RGB(0, 255, 0)); break;
    case kBlue: g->ForeColor(Color::RGB(0, 0, 255)); break;
    default: g->ForeColor(Color::RGB(0, 0, 0)); break;
    }
    for (int32_t i = 0; i < 256; ++i) {
        if (channel->HasKey(i)) {
            // 257 places, not 256, and the height subtracted in double before the truncation.
            int32_t x = ToInteger(double(int64_t(i + 1) * w) / 257.0);
            int64_t n = channel->Value(i).AsInteger();
            int32_t top = ToInteger(double(h) - double(n * h) / double(m));
            g->DrawLine(x, h, x, top);
        }
        Yield();
    }
    sz->RemoveAll();
    sz->Value("hist", plot);
    sz->Value("maxv", m);
    hist_dialog()->signal("plot", sz);
}

bool tvk_histPlot::plot_proc(const std::string& code) {
    if (SameText(code, "hist")) {
        hist_dialog()->signal("lock", true);
        // A "hist" without a picture (from "Analyze" while a run is under way) analyses a fresh
        // copy of the shown picture.
        Variant arg = fsm_args();
        Ref<Picture> pic = arg.IsObject() ? std::dynamic_pointer_cast<Picture>(arg.AsObject()) : nullptr;
        if (!pic) pic = getSource();
        hist_build(pic);
        hist_dialog()->signal("lock", false);
        signal("plot", "khsb");
        return false;
    }
    if (SameText(code, "plot")) {
        std::string chan = fsm_args().AsString();
        hist_dialog()->signal("lock", true);
        hist_plot(chan);
        hist_dialog()->signal("lock", false);
        signal("stat", chan);
        return false;
    }
    return histProc.Raise(code);
}
