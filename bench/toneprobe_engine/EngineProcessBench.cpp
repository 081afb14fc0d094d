// Whole-process figures of the engine, each in a run of this program of its own: the peak memory
// of an analysis of a 24-megapixel picture ("hist", "plot", "stat", then "ptug" and its new
// analysis) against the bound of four times the picture's bytes plus 100 MB, and the CPU time an
// idle engine takes over 5 seconds against 1 % of one core.
#include "BenchSupport.h"

#include "TestSupport.h"

#include "graphics/Picture.h"
#include "ui/Application.h"
#include "ui/TestDriver.h"

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

using namespace enginebench;

namespace {

double PeakMegabytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;
}

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + u.ru_stime.tv_sec + u.ru_stime.tv_usec / 1e6;
}

int Memory() {
    double before = PeakMegabytes();
    auto photo = testsupport::MakePhoto(6000, 4000, 7);
    double pictureMb = 6000.0 * 4000.0 * 4 / (1024 * 1024);
    {
        Bench bench(photo);   // "hist", "plot" and "stat" of the value channel
        photo.reset();
        auto d = New<Dictionary>();
        d->Value("type", "valu");
        d->Value("minv", 0.0);
        d->Value("maxv", 255.0);
        d->Value("omin", 20.0);
        d->Value("omax", 220.0);
        d->Value("chan", "khsb");
        bench.Command("ptug", d);
    }
    double peak = PeakMegabytes();
    double bound = 4 * pictureMb + 100;
    std::printf("peak RSS %.0f MB (%.0f MB before the picture was made); picture %.0f MB; bound %.0f MB: %s\n",
                peak, before, pictureMb, bound, peak <= bound ? "within" : "OVER");
    return peak <= bound ? 0 : 1;
}

int Idle() {
    Bench bench(testsupport::MakePhoto(64, 48, 3));
    bench.Command("idle", nullptr);
    double cpu0 = CpuSeconds(), t0 = Seconds();
    std::this_thread::sleep_for(std::chrono::seconds(5));
    double cpu = CpuSeconds() - cpu0, wall = Seconds() - t0;
    bool idle = bench.engine->isIdle();
    double percent = cpu / wall * 100;
    std::printf("idle engine: %.3f s CPU in %.2f s: %.2f %% of one core (idle %s): %s\n", cpu, wall, percent,
                idle ? "yes" : "no", percent < 1.0 ? "within" : "OVER");
    return percent < 1.0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (argc < 2 || (std::strcmp(argv[1], "memory") != 0 && std::strcmp(argv[1], "idle") != 0)) {
        std::fprintf(stderr, "usage: %s memory | idle\n", argv[0]);
        return 2;
    }
    RuntimeInit(argc, argv);
    int result = std::strcmp(argv[1], "memory") == 0 ? Memory() : Idle();
    RuntimeExit();
    return result;
}
