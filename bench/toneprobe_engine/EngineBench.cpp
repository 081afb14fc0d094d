/*
 * Times engine operations on one 6000 x 4000 picture against plain loops that do comparable pixel
 * work, and reports both times with their ratio. The benchmark bodies reach the picture and the
 * engine through gBench, so main creates the Bench before any benchmark runs and deletes it after
 * the last. The histogram and adjustment benchmarks hand a floor and a stage to Compare, while the
 * yield benchmark starts a worker thread twice per iteration and compares the two runs. Timing is
 * manual: only the stage counts as the benchmark's own time, and the floor appears just in the
 * counters.
 */
#include "BenchSupport.h"

#include "TestSupport.h"

#include "core/Strings.h"
#include "graphics/Picture.h"
#include "ui/Application.h"
#include "ui/TestDriver.h"
#include "ui/Thread.h"
#include "ui/Yield.h"

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <thread>

using namespace enginebench;

namespace {

// Also the divisor of ns_per_yield, so the picture main makes must keep exactly this size:
// 24,000,000 pixels.
constexpr int32_t kWidth = 6000, kHeight = 4000;

// Owned by main. TheBench() dereferences it unchecked, so it may be called only between the new
// and the delete there.
Bench* gBench = nullptr;

Bench& TheBench() {
    return *gBench;
}

Ref<Picture> Photo() {
    return TheBench().window->canvas->getImage();
}

// Runs floor and stage once each per iteration and reports both and their ratio.
template <class Floor, class Stage> void Compare(benchmark::State& state, Floor floor, Stage stage) {
    double floorSeconds = 0, stageSeconds = 0;
    for (auto _ : state) {
        double t0 = Seconds();
        floor();
        double t1 = Seconds();
        stage();
        double t2 = Seconds();
        floorSeconds += t1 - t0;
        stageSeconds += t2 - t1;
        // The registered benchmarks use manual time, so this value is what the library reports;
        // the floor's time stays out of it.
        state.SetIterationTime(t2 - t1);
    }
    double n = double(state.iterations());
    // The sums cover all iterations, so dividing by n gives the mean per iteration, here in
    // milliseconds. The ratio needs no n, as it would cancel.
    state.counters["floor_ms"] = floorSeconds / n * 1000;
    state.counters["stage_ms"] = stageSeconds / n * 1000;
    state.counters["ratio"] = stageSeconds / floorSeconds;
}

// The floor of the histogram build: the four channels of every pixel counted into arrays.
void CountFourChannels(const Picture& p, std::array<std::array<int64_t, 256>, 4>& counts) {
    // The caller reuses the same arrays in every iteration, so counts of the previous one must go
    // first.
    for (auto& c : counts) c.fill(0);
    for (int32_t y = 0; y < p.Height(); ++y) {
        const uint32_t* row = p.Scanline(y);
        for (int32_t x = 0; x < p.Width(); ++x) {
            uint32_t v = row[x], r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
            // The larger of red and green; compared with blue below it gives the HSV value as a
            // level. A pixel 0x204060 has r = 32, g = 64, b = 96 and counts level 96 in the fourth
            // array.
            uint32_t m = r > g ? r : g;
            ++counts[0][r];
            ++counts[1][g];
            ++counts[2][b];
            ++counts[3][m > b ? m : b];
        }
    }
    // Makes the counts observable, so that the compiler cannot drop the loops as work without
    // effect.
    benchmark::DoNotOptimize(counts);
}

// What a yield after every pixel would cost the build, on a worker as the engine runs it: the
// same counting with one yield a pixel against one a row.
class YieldProbe : public Thread {
public:
    Ref<Picture> picture;
    bool perPixel = false;
    // Set after seconds is written. As the store and load are atomic, a thread that sees true also
    // sees the final seconds.
    std::atomic<bool> done{false};
    double seconds = 0;

protected:
    void Run() override {
        std::array<int64_t, 256> counts{};
        double t0 = Seconds();
        for (int32_t y = 0; y < picture->Height(); ++y) {
            const uint32_t* row = picture->Scanline(y);
            for (int32_t x = 0; x < picture->Width(); ++x) {
                ++counts[(row[x] >> 16) & 0xFF];
                if (perPixel) Yield();
            }
            // Runs in both modes, so the two runs differ only by the yields inside the row.
            Yield();
        }
        benchmark::DoNotOptimize(counts);
        seconds = Seconds() - t0;
        done = true;
    }
};

double YieldRun(const Ref<Picture>& picture, bool perPixel) {
    auto probe = New<YieldProbe>();
    probe->picture = picture;
    probe->perPixel = perPixel;
    probe->Start();
    // done turns true while Run is still on the worker's stack, so the loop after this wait holds
    // the probe until the thread itself has stopped.
    testdrive::WaitUntil([&] { return probe->done.load(); }, 600000);
    while (probe->IsRunning()) std::this_thread::yield();
    return probe->seconds;
}

void BM_YieldPerPixel(benchmark::State& state) {
    auto photo = Photo();
    double rowSeconds = 0, pixelSeconds = 0;
    for (auto _ : state) {
        rowSeconds += YieldRun(photo, false);
        double s = YieldRun(photo, true);
        pixelSeconds += s;
        // Only the run with a yield per pixel is the measured stage; the run with one per row
        // serves as its floor.
        state.SetIterationTime(s);
    }
    double n = double(state.iterations());
    state.counters["floor_ms"] = rowSeconds / n * 1000;
    state.counters["stage_ms"] = pixelSeconds / n * 1000;
    state.counters["ratio"] = pixelSeconds / rowSeconds;
    // The extra time of one iteration spread over all pixels, in nanoseconds: 0.24 s more over
    // 24,000,000 pixels is 10 ns per yield.
    state.counters["ns_per_yield"] = (pixelSeconds - rowSeconds) / n / (double(kWidth) * kHeight) * 1e9;
}

void BM_HistogramBuild(benchmark::State& state) {
    auto& bench = TheBench();
    auto photo = Photo();
    std::array<std::array<int64_t, 256>, 4> counts;
    Compare(state, [&] { CountFourChannels(*photo, counts); }, [&] { bench.engine->hist_build(photo); });
}

// The floor of the adjustments: every pixel mapped through a level table into a new picture, by
// its red component or by its HSV value with hue and saturation kept.
Ref<Picture> MapInto(const Picture& p, bool value, const std::array<int32_t, 256>& map) {
    auto out = NewPicture(p.Width(), p.Height(), 32);
    for (int32_t y = 0; y < p.Height(); ++y) {
        const uint32_t* in = p.Scanline(y);
        uint32_t* row = out->Scanline(y);
        for (int32_t x = 0; x < p.Width(); ++x) {
            Color c(in[x]);
            if (value) {
                // Back from the 0..1 scale to a level from 0 to 255. The table has 256 entries and
                // is not range-checked, so Value() must stay within 0..1.
                int32_t l = ToInteger(Round(c.Value() * 255.0));
                row[x] = Color::HSV(c.Hue(), c.Saturation(), map[l] / 255.0).Packed();
            } else {
                row[x] = Color::RGB(map[c.Red()], c.Green(), c.Blue()).Packed();
            }
        }
    }
    benchmark::DoNotOptimize(out.get());
    return out;
}

// A linear ramp in integer arithmetic, clamped at both ends: levels up to 20 give 0, level 120
// gives 100 * 255 / 200 = 127, and levels from 220 give 255.
std::array<int32_t, 256> Ramp() {
    std::array<int32_t, 256> map;
    for (int l = 0; l < 256; ++l) map[l] = std::min(255, std::max(0, (l - 20) * 255 / 200));
    return map;
}

// Builds the arguments of one engine call. A null type leaves the "type" key out altogether; chan
// must not be null, since a Variant makes a std::string of it.
Ref<Dictionary> Request(const char* type, const char* chan) {
    auto d = New<Dictionary>();
    if (type) d->Value("type", type);
    // The null test comes first because a std::string cannot be built from a null pointer.
    bool percent = type && std::string(type) == "pcnt";
    d->Value("minv", percent ? 8.0 : 0.0);
    d->Value("maxv", percent ? 86.0 : 255.0);
    d->Value("omin", 20.0);
    d->Value("omax", 220.0);
    d->Value("chan", chan);
    return d;
}

enum class Stage { ByValue, ByPercent, Equalise, ByValueStep };

// "khsb" makes the floor map the HSV value; another channel name makes it map red. The ramp is
// computed once, outside the timing, whereas each Request is built inside the timed stage.
void BM_Adjust(benchmark::State& state, Stage stage, const char* chan) {
    auto& bench = TheBench();
    auto photo = Photo();
    bool value = std::string(chan) == "khsb";
    auto map = Ramp();
    Compare(
        state, [&] { MapInto(*photo, value, map); },
        [&] {
            // Local to the lambda, so this reference is dropped within the stage's time, just as
            // the picture from MapInto is freed within the floor's.
            Ref<Picture> out;
            switch (stage) {
            case Stage::ByValue: out = bench.engine->stretch_byVal(photo, Request("valu", chan)); break;
            case Stage::ByPercent: out = bench.engine->stretch_byPer(photo, Request("pcnt", chan)); break;
            case Stage::Equalise: out = bench.engine->hist_equal(photo, Request(nullptr, chan)); break;
            // The whole step: the copy of the shown picture included.
            case Stage::ByValueStep: out = bench.engine->hist_stretch(Request("valu", chan)); break;
            }
            // An engine call that answers nil marks the benchmark as failed, so its time is not
            // taken for a result.
            if (!out) state.SkipWithError("no result");
            benchmark::DoNotOptimize(out.get());
        });
}

void Register() {
    auto setUp = [](benchmark::internal::Benchmark* b) {
        // The iteration count is fixed at 3, so the library does not search for one by repeating
        // these long runs.
        b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
    };
    setUp(benchmark::RegisterBenchmark("HistogramBuild", BM_HistogramBuild));
    setUp(benchmark::RegisterBenchmark("YieldPerPixel", BM_YieldPerPixel));
    struct Case {
        const char* name;
        Stage stage;
        const char* chan;
    };
    // Each stage runs once with "kred" and once with "khsb", which take the two branches of
    // MapInto. The registered lambda copies c, because the benchmarks run after this loop has
    // ended.
    for (Case c : {Case{"StretchByValue/kred", Stage::ByValue, "kred"},
                   Case{"StretchByValue/khsb", Stage::ByValue, "khsb"},
                   Case{"StretchByPercent/kred", Stage::ByPercent, "kred"},
                   Case{"StretchByPercent/khsb", Stage::ByPercent, "khsb"},
                   Case{"Equalise/kred", Stage::Equalise, "kred"},
                   Case{"Equalise/khsb", Stage::Equalise, "khsb"},
                   Case{"StretchStepWithCopy/kred", Stage::ByValueStep, "kred"},
                   Case{"StretchStepWithCopy/khsb", Stage::ByValueStep, "khsb"}})
        setUp(benchmark::RegisterBenchmark(c.name, [c](benchmark::State& s) { BM_Adjust(s, c.stage, c.chan); }));
}

} // namespace

int main(int argc, char** argv) {
    // The final 0 keeps a platform already set in the environment; otherwise Qt runs without a
    // display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    RuntimeInit(argc, argv);
    gBench = new Bench(testsupport::MakePhoto(kWidth, kHeight, 7));
    Register();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Destroyed before RuntimeExit, while the runtime its window and engine were made under is
    // still up.
    delete gBench;
    return RuntimeExit();
}
