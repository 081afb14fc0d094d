// Reading every pixel of a 24-megapixel picture through RGBSurface.Pixel against a raw
// scanline loop over the same buffer. The "ratio" counter is Pixel's time over the loop's,
// both measured in the same iterations.

#include "graphics/Picture.h"
#include "graphics/RGBSurface.h"

#include "TestSupport.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr int kWidth = 6000, kHeight = 4000;

// Made on the first call and kept, so the three benchmarks read the same buffer.
Ref<Picture>& Photo() {
    static Ref<Picture> photo = testsupport::MakePhoto(kWidth, kHeight, 1);
    return photo;
}

// The work of the engine's loops: the three levels of every pixel, summed.
uint64_t RawLoop(const Picture& p) {
    // The sum can reach 24,000,000 * 765 = 18,360,000,000, more than 32 bits hold.
    uint64_t sum = 0;
    for (int32_t y = 0; y < p.Height(); ++y) {
        const uint32_t* row = p.Scanline(y);
        for (int32_t x = 0; x < p.Width(); ++x) {
            uint32_t c = row[x];
            // For c = 0xFF102030 this adds 16 + 32 + 48 = 96; the top byte is left out.
            sum += ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF);
        }
    }
    return sum;
}

// Sums the same levels as RawLoop, but with a Pixel call for each pixel. The surface is fetched
// once, outside the loops.
uint64_t PixelLoop(Picture& p) {
    RGBSurface* s = p.RGBSurface();
    uint64_t sum = 0;
    for (int32_t y = 0; y < p.Height(); ++y)
        for (int32_t x = 0; x < p.Width(); ++x) {
            Color c = s->Pixel(x, y);
            sum += c.Red() + c.Green() + c.Blue();
        }
    return sum;
}

void BM_RawScanlines(benchmark::State& state) {
    Picture& p = *Photo();
    for (auto _ : state) benchmark::DoNotOptimize(RawLoop(p));
    state.SetItemsProcessed(state.iterations() * int64_t(kWidth) * kHeight);
}

void BM_SurfacePixel(benchmark::State& state) {
    Picture& p = *Photo();
    for (auto _ : state) benchmark::DoNotOptimize(PixelLoop(p));
    state.SetItemsProcessed(state.iterations() * int64_t(kWidth) * kHeight);
}

void BM_PixelOverRawRatio(benchmark::State& state) {
    Picture& p = *Photo();
    using Clock = std::chrono::steady_clock;
    double raw = 0, pixel = 0;
    for (auto _ : state) {
        // t1 ends the raw pass and starts the Pixel pass. Running both in one iteration lets a
        // slow change in machine speed touch both sides of the ratio.
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(RawLoop(p));
        auto t1 = Clock::now();
        benchmark::DoNotOptimize(PixelLoop(p));
        auto t2 = Clock::now();
        raw += std::chrono::duration<double>(t1 - t0).count();
        pixel += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
    }
    state.counters["raw_ms"] = raw * 1000 / double(state.iterations());
    state.counters["pixel_ms"] = pixel * 1000 / double(state.iterations());
    // Divides the totals and does not average ratios: raw passes of 20 and 30 ms with Pixel passes
    // of 40 and 45 ms give 85 / 50 = 1.7.
    state.counters["ratio"] = pixel / raw;
}

BENCHMARK(BM_RawScanlines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SurfacePixel)->Unit(benchmark::kMillisecond);
// UseManualTime makes the library take the time given to SetIterationTime.
BENCHMARK(BM_PixelOverRawRatio)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

} // namespace

BENCHMARK_MAIN();
