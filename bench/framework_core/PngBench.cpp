// PNG saving of a 256 x 8000 sheet of icons and masks, laid out as the packer lays them out,
// for each zlib level and strategy: time per save and the file's size ("bytes"). The floor is
// the row conversion alone (level 0, stored), and Qt's own writer is shown beside.

#include "files/FolderItem.h"
#include "graphics/Graphics.h"
#include "graphics/Picture.h"
#include "graphics/RGBSurface.h"
#include "plugins/Png.h"

#include "TestSupport.h"

#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Four columns of 32 x 32 icons, each column 64 wide: pictures left, grey masks right.
Ref<Picture>& Sheet() {
    static Ref<Picture> sheet = [] {
        Ref<Picture> s = NewPicture(256, 8000, 32);
        int seed = 0;
        for (int column = 0; column < 4; ++column)
            for (int y = 0; y + 32 <= 8000; y += 32) {
                Ref<Picture> icon = testsupport::MakeIcon(32, 32, ++seed);
                s->Graphics()->DrawPicture(icon, column * 64, y);
                Ref<Picture> mask = icon->Mask();
                s->Graphics()->CopyPixels(true);
                s->Graphics()->DrawPicture(mask, column * 64 + 32, y);
                s->Graphics()->CopyPixels(false);
            }
        return s;
    }();
    return sheet;
}

std::string TempPath() {
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/bench-png-" + std::to_string(getpid());
}

void BM_SavePng(benchmark::State& state) {
    PngOptions options{int(state.range(0)), int(state.range(1))};
    auto file = New<FolderItem>(TempPath());
    int64_t size = 0;
    for (auto _ : state) {
        file->Delete();
        if (!SavePicture(file, Sheet(), 0.0, options)) {
            state.SkipWithError("save failed");
            break;
        }
        struct stat info;
        if (stat(file->NativePath().c_str(), &info) == 0) size = info.st_size;
    }
    file->Delete();
    state.counters["bytes"] = double(size);
    state.counters["MB"] = double(size) / 1e6;
}

void BM_SaveQtWriter(benchmark::State& state) {
    auto file = New<FolderItem>(TempPath());
    int64_t size = 0;
    for (auto _ : state) {
        file->Delete();
        file->SaveAsPicture(Sheet(), 0);
        struct stat info;
        if (stat(file->NativePath().c_str(), &info) == 0) size = info.st_size;
    }
    file->Delete();
    state.counters["bytes"] = double(size);
    state.counters["MB"] = double(size) / 1e6;
}

// Levels 1, 3, 6, 9 by strategies 0 (default), 1 (filtered), 3 (run-length); level 0 the floor.
BENCHMARK(BM_SavePng)
    ->ArgNames({"level", "strategy"})
    ->Args({0, 0})
    ->ArgsProduct({{1, 3, 6, 9}, {0, 1, 3}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);
BENCHMARK(BM_SaveQtWriter)->Unit(benchmark::kMillisecond)->MinTime(0.5);

} // namespace

BENCHMARK_MAIN();
