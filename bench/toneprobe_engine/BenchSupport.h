#pragma once

#include "tvk_canvasCore.h"
#include "tvk_histDialog.h"
#include "tvk_histEqual.h"

#include "ui/Window.h"

#include <string>

namespace enginebench {

// A dialog that takes every call and keeps nothing, so that it costs the engine no memory.
class NullDialog : public tvk_histDialog {
public:
    void signal(const std::string&, const Variant&) override {}
    Ref<Dictionary> getSize() override;
    void Left(int32_t) override {}
    void Top(int32_t) override {}
};

class SourceWindow : public Window {
public:
    Ref<tvk_canvasCore> canvas;

protected:
    void CreateControls() override;
};

// The engine with its stages in reach of the benchmarks.
class BenchEngine : public tvk_histEqual {
public:
    using tvk_histEqual::hist_equal;
    using tvk_histPlot::hist_build;
    using tvk_histStretch::hist_stretch;
    using tvk_histStretch::stretch_byPer;
    using tvk_histStretch::stretch_byVal;
};

// An engine bound to a window showing the picture, started and idle with a NullDialog.
struct Bench {
    Ref<SourceWindow> window;
    Ref<BenchEngine> engine;

    explicit Bench(const Ref<Picture>& picture);
    ~Bench();
    // Sends a command and waits, processing events, until the engine idles after it.
    void Command(const std::string& code, const Variant& arg);
};

double Seconds();

} // namespace enginebench
