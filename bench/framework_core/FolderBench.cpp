// Listing a folder of 10 000 files as the packer does (Count once, then Name and Visible of
// Item(1..Count)) against a bare readdir loop over the same folder.

#include "files/FolderItem.h"

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

const std::string& Folder() {
    static const std::string path = [] {
        const char* tmp = std::getenv("TMPDIR");
        // The process id keeps runs going at the same time in separate folders.
        std::string p = std::string(tmp && *tmp ? tmp : "/tmp") + "/bench-folder-" + std::to_string(getpid());
        std::filesystem::create_directories(p);
        // 10007 is prime and larger than the loop's range, so no name repeats and 10,000 empty
        // files are made. The names come out of order: i = 1 gives 7919, i = 2 gives 15838 - 10007
        // = 5831.
        for (int i = 0; i < 10000; ++i) std::ofstream(p + "/Icon_" + std::to_string(i * 7919 % 10007) + ".png");
        return p;
    }();
    return path;
}

void BM_ReaddirFloor(benchmark::State& state) {
    for (auto _ : state) {
        // Counts names that do not start with a dot, which leaves out "." and "..".
        std::size_t n = 0;
        if (DIR* dir = opendir(Folder().c_str())) {
            while (dirent* e = readdir(dir)) n += e->d_name[0] != '.';
            closedir(dir);
        }
        benchmark::DoNotOptimize(n);
    }
}

void BM_CountAndItems(benchmark::State& state) {
    auto folder = New<FolderItem>(Folder());
    for (auto _ : state) {
        int32_t n = folder->Count();
        std::size_t visible = 0;
        // Item counts from 1, so the last index is n itself.
        for (int32_t i = 1; i <= n; ++i) {
            Ref<FolderItem> item = folder->Item(i);
            visible += item->Visible() && !item->Name().empty();
        }
        benchmark::DoNotOptimize(visible);
    }
}

BENCHMARK(BM_ReaddirFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountAndItems)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Runs after the last benchmark, since they share the one folder.
    std::filesystem::remove_all(Folder());
    return 0;
}
