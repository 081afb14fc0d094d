// The UI thread's responsiveness while the engine works: a 10 ms timer on the image window
// records the longest gap between two of its ticks while the engine stretches a 24-megapixel
// picture and analyses the result again, as "Stretch" in the dialog makes it do. Its floor is the
// same timer over an idle UI thread for as long.

#include "fld_stretch.h"
#include "tvk_canvasCore.h"
#include "tvk_histEqual.h"
#include "win_demo.h"
#include "win_histView.h"

#include "graphics/Picture.h"
#include "ui/Application.h"
#include "ui/TestDriver.h"
#include "ui/Timer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int32_t kWidth = 6000, kHeight = 4000;
constexpr int kTimeoutMs = 20 * 60 * 1000;

// Records the gaps between the ticks of a 10 ms timer on a window.
class Probe {
public:
    explicit Probe(Window& w) : timer_(New<Timer>()) {
        w.Add(timer_, "tmr_probe");
        timer_->Action.Bind([this] {
            auto now = Clock::now();
            if (ticks_ > 0)
                maxGap_ = std::max(maxGap_, std::chrono::duration<double, std::milli>(now - last_).count());
            last_ = now;
            ++ticks_;
        });
        timer_->Period(10);
    }
    void Start() {
        ticks_ = 0;
        maxGap_ = 0;
        timer_->Mode(Timer::ModeMultiple);
    }
    void Stop() { timer_->Mode(Timer::ModeOff); }
    double MaxGapMs() const { return maxGap_; }
    int Ticks() const { return ticks_; }

private:
    Ref<Timer> timer_;
    Clock::time_point last_;
    double maxGap_ = 0;
    int ticks_ = 0;
};

// A photo-like picture: gradients in each channel with a little pattern, every pixel written.
Ref<Picture> BigPicture() {
    auto p = NewPicture(kWidth, kHeight);
    for (int32_t y = 0; y < kHeight; ++y) {
        uint32_t* row = p->Scanline(y);
        for (int32_t x = 0; x < kWidth; ++x) {
            uint32_t r = uint32_t(x * 255 / (kWidth - 1)), g = uint32_t(y * 255 / (kHeight - 1));
            uint32_t b = uint32_t((x ^ y) & 0xFF);
            row[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
        }
    }
    return p;
}

struct Session {
    Ref<win_demo> window;
    Ref<win_histView> dialog;
    Probe* probe = nullptr;
    double stretchSeconds = 0;
};
Session* gSession = nullptr;
// The longest gap over every stretch measured.
double gStretchGapMs = 0;
bool Settled(const Ref<win_histView>& d) {
    auto engine = gSession->window->pFSM;
    return engine->fsm_signal() == "idle" && engine->isIdle() && !d->hist_lock();
}

void BM_TimerGapWhileStretching(benchmark::State& state) {
    Session& s = *gSession;
    auto plot = s.dialog->Find<tvk_canvasCore>("cnv_hist");
    int32_t newMax = 100;
    for (auto _ : state) {
        auto before = plot->getImage();
        s.dialog->Find<fld_stretch>("fld_stretch", 0)->Text("50");
        s.dialog->Find<fld_stretch>("fld_stretch", 1)->Text(std::to_string(newMax++));
        auto start = Clock::now();
        s.probe->Start();
        s.dialog->btn_adj_Action(0);
        bool done =
            testdrive::WaitUntil([&] { return plot->getImage() != before && Settled(s.dialog); }, kTimeoutMs);
        s.probe->Stop();
        gStretchGapMs = std::max(gStretchGapMs, s.probe->MaxGapMs());
        s.stretchSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (!done) state.SkipWithError("the engine did not finish the stretch");
        state.SetIterationTime(s.stretchSeconds);
    }
    state.counters["max_gap_ms"] = gStretchGapMs;
    state.counters["ticks"] = s.probe->Ticks();
}

// The floor: the same timer over an idle UI thread, for as long as the stretch took.
void BM_TimerGapFloor_Idle(benchmark::State& state) {
    Session& s = *gSession;
    for (auto _ : state) {
        s.probe->Start();
        testdrive::ProcessEvents(int(s.stretchSeconds * 1000));
        s.probe->Stop();
        state.SetIterationTime(s.stretchSeconds);
    }
    state.counters["max_gap_ms"] = s.probe->MaxGapMs();
    state.counters["ticks"] = s.probe->Ticks();
    state.counters["stretch_gap_to_floor"] =
        s.probe->MaxGapMs() > 0 ? gStretchGapMs / s.probe->MaxGapMs() : 0;
}

} // namespace

BENCHMARK(BM_TimerGapWhileStretching)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TimerGapFloor_Idle)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    RuntimeInit(argc, argv);
    gSession = new Session;
    Session& s = *gSession;
    s.window = SharedWindow<win_demo>();
    s.window->Show();
    s.probe = new Probe(*s.window);
    s.window->Find<tvk_canvasCore>("cnv_demo")->signal("show", BigPicture());
    s.window->demo_start();
    bool opened = testdrive::WaitUntil(
        [&] {
            s.dialog = std::dynamic_pointer_cast<win_histView>(s.window->pFSM->toDialog());
            return s.dialog && s.dialog->Visible() && Settled(s.dialog);
        },
        kTimeoutMs);
    if (!opened) {
        std::fprintf(stderr, "the first analysis did not finish\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    s.window->pFSM->signal("stop", nullptr);
    testdrive::WaitUntil([&] { return s.window->pFSM->isDone(); }, kTimeoutMs);
    return RuntimeExit();
}
