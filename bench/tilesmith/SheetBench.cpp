// Packing and reading packed sheets, each measured against a floor in the same run: the floor of
// packing composes the same sheet once, saves it once as PNG at the packer's zlib setting and
// Base64-encodes the file once; the floor of reading is one PNG decode of the sheet. Also the
// table of zlib levels and strategies for the sheets.

#include "Window1.h"
#include "pictureUnpackerClass.h"

#include "files/BinaryStream.h"
#include "files/FolderItem.h"
#include "graphics/Picture.h"
#include "plugins/Base64.h"
#include "plugins/Png.h"
#include "ui/Application.h"
#include "ui/Listbox.h"
#include "ui/Seams.h"
#include "ui/Yield.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The packer's setting.
const PngOptions kChosen{1, 0};

// An anti-aliased disc over full transparency, colours varying by pixel and seed.
Ref<Picture> Icon(int32_t w, int32_t h, int seed) {
    auto p = NewPicture(w, h, 32);
    auto m = p->Mask(true);
    // The centre lies between pixels when a side is even: 32 x 32 gives cx = cy = 15.5 and r =
    // 15.5.
    double cx = (w - 1) / 2.0, cy = (h - 1) / 2.0, r = std::min(w, h) / 2.0 - 0.5;
    for (int32_t y = 0; y < h; ++y) {
        uint32_t* row = p->Scanline(y);
        uint32_t* mrow = m->Scanline(y);
        for (int32_t x = 0; x < w; ++x) {
            uint32_t red = uint32_t(x * 7 + seed * 31) & 0xFF, green = uint32_t(y * 11 + seed * 17) & 0xFF;
            uint32_t blue = uint32_t(x * y + seed * 5) & 0xFF;
            row[x] = 0xFF000000u | red << 16 | green << 8 | blue;
            // Coverage falls from 1 to 0 across the one pixel around the rim. At (0, 16) of a 32 x
            // 32 icon the distance is about 15.508, so a is about 0.492.
            double a = std::clamp(0.5 - (std::hypot(x - cx, y - cy) - r), 0.0, 1.0);
            // The mask is inverted: 0 is opaque and 255 is transparent. The rim pixel above gives
            // 255 - 125 = 130.
            uint32_t g = 255 - uint32_t(std::lround(a * 255));
            mrow[x] = 0xFF000000u | g << 16 | g << 8 | g;
        }
    }
    return p;
}

// Pictures listed in a packer window, the packed file its packing writes, and the sheet's PNG
// alone for the decoding floor.
struct Set {
    std::string dir;
    std::vector<Ref<Picture>> pictures;
    Ref<Window1> window;
    Ref<FolderItem> output, sheetPng;
};

// Set once in main, before any benchmark runs; the files made here lie below it.
std::string gRoot;
// Filled by Prepared, one entry per kind. A std::map keeps its elements in place, so a Set& handed
// out earlier stays valid when another kind is added.
std::map<std::string, Set> gSets;

std::vector<Ref<Picture>> MakePictures(const std::string& kind) {
    std::vector<Ref<Picture>> v;
    if (kind == "mixed200") {
        // A fixed seed, so that the sizes are the same in each run and the timings stay
        // comparable.
        std::mt19937 rng(7);
        std::uniform_int_distribution<int> side(16, 128);
        for (int i = 0; i < 200; ++i) {
            int w = side(rng), h = side(rng);
            v.push_back(Icon(w, h, i));
        }
    } else {
        // Any kind other than "mixed200" and "icons10000" gets 1000 icons.
        int n = kind == "icons10000" ? 10000 : 1000;
        for (int i = 0; i < n; ++i) v.push_back(Icon(32, 32, i));
    }
    return v;
}

// The sheet the packer draws, composed in one pass: the floor's share of drawing.
Ref<Picture> Compose(const std::vector<Ref<Picture>>& pics) {
    int32_t count = int32_t(pics.size());
    // n is a quarter of the count, rounded up, and is the number of pictures per column: 200
    // pictures give n = 50 and 4 columns, but 5 give n = 2 and 3 columns. The list must not be
    // empty, since n would be 0 and is a divisor here.
    int32_t n = (count + 3) / 4, columns = (count + n - 1) / n;
    std::vector<int32_t> colWidth(std::size_t(columns), 0), colHeight(std::size_t(columns), 0);
    for (int32_t i = 0; i < count; ++i) {
        auto c = std::size_t(i / n);
        // A column is as wide as its widest picture and as high as its pictures stacked.
        colWidth[c] = std::max(colWidth[c], pics[std::size_t(i)]->Width());
        colHeight[c] += pics[std::size_t(i)]->Height();
    }
    int32_t width = 0, height = *std::max_element(colHeight.begin(), colHeight.end());
    // Each column takes its width twice, for pictures and then masks. 1000 icons of 32 x 32 make a
    // sheet 4 * 64 = 256 wide and 250 * 32 = 8000 high.
    for (int32_t w : colWidth) width += 2 * w;
    auto sheet = NewPicture(width, height, 32);
    int32_t x = 0;
    for (int32_t c = 0; c < columns; ++c) {
        int32_t y = 0;
        // The last column may hold fewer than n pictures, so the end is capped at count.
        for (int32_t i = c * n; i < std::min(count, (c + 1) * n); ++i) {
            auto& p = *pics[std::size_t(i)];
            auto mask = p.Mask(false);
            for (int32_t row = 0; row < p.Height(); ++row) {
                std::memcpy(sheet->Scanline(y + row) + x, p.Scanline(row), std::size_t(p.Width()) * 4);
                // The mask starts at the column's width, not the picture's, so the masks of a
                // column line up. With a column 128 wide, a picture 40 wide still has its mask at
                // x + 128.
                std::memcpy(sheet->Scanline(y + row) + x + colWidth[std::size_t(c)], mask->Scanline(row),
                            std::size_t(p.Width()) * 4);
            }
            y += p.Height();
        }
        x += 2 * colWidth[std::size_t(c)];
    }
    return sheet;
}

// Gives an empty string when the file cannot be opened.
std::string ReadAll(const Ref<FolderItem>& f) {
    auto s = f->OpenAsBinaryFile(false);
    return s ? s->Read(s->Length()) : std::string();
}

// Does the costly setup on the first request for a kind and returns the stored Set after that. The
// benchmarks call it before their timed loops, so the setup is not measured.
Set& Prepared(const std::string& kind) {
    auto it = gSets.find(kind);
    if (it != gSets.end()) return it->second;
    Set set;
    set.dir = gRoot + "/" + kind;
    fs::create_directories(set.dir);
    set.pictures = MakePictures(kind);
    set.window = NewWindow<Window1>();
    set.window->parentFolder = New<FolderItem>(set.dir);
    for (std::size_t i = 0; i < set.pictures.size(); ++i) {
        std::string name = "icon" + std::to_string(i) + ".png";
        set.window->inputLB->AddRow(name);
        int32_t row = set.window->inputLB->LastIndex();
        // Cell 0 carries the file and cell 1 the picture itself. This loop writes no file at these
        // paths.
        set.window->inputLB->CellTag(row, 0, New<FolderItem>(set.dir + "/" + name));
        set.window->inputLB->CellTag(row, 1, set.pictures[i]);
    }
    set.output = New<FolderItem>(set.dir + ".xml.txt");
    // Packs once here, so that the reading benchmarks have their file even if a filter leaves out
    // the packing ones.
    set.window->convertImages();
    set.sheetPng = New<FolderItem>(gRoot + "/" + kind + "-sheet.png");
    SavePicture(set.sheetPng, Compose(set.pictures), 0.0, kChosen);
    return gSets.emplace(kind, std::move(set)).first->second;
}

// Goes through the steps of packing once each: compose, save, read the file back, encode. The file
// is deleted at the end of a pass, so the next save starts without one.
void FloorPack(benchmark::State& state, const std::string& kind) {
    auto& set = Prepared(kind);
    auto file = New<FolderItem>(gRoot + "/floor.png");
    for (auto _ : state) {
        auto sheet = Compose(set.pictures);
        SavePicture(file, sheet, 0.0, kChosen);
        std::string text = EncodeBase64(ReadAll(file), 76);
        file->Delete();
        benchmark::DoNotOptimize(text.data());
    }
}

void ConvertImages(benchmark::State& state, const std::string& kind) {
    auto& set = Prepared(kind);
    for (auto _ : state) set.window->convertImages();
    // Read after the loop, so it is the size of the file as the last pass left it.
    state.counters["file_bytes"] = double(fs::file_size(set.output->NativePath()));
}

void FloorDecode(benchmark::State& state, const std::string& kind) {
    auto& set = Prepared(kind);
    for (auto _ : state) benchmark::DoNotOptimize(set.sheetPng->OpenAsPicture().get());
}

void FloorDecodeWithMask(benchmark::State& state, const std::string& kind) {
    auto& set = Prepared(kind);
    for (auto _ : state) benchmark::DoNotOptimize(OpenAsPictureWithMask(set.sheetPng, 0.0).get());
}

void ReadBack(benchmark::State& state, const std::string& kind) {
    auto& set = Prepared(kind);
    for (auto _ : state) {
        auto reader = New<pictureUnpackerClass>(set.output);
        // Checks the error code and the picture count, so that a failed read is reported as an
        // error and does not pass for a fast one.
        if (reader->lastError != 0 || reader->pictureCount() != int32_t(set.pictures.size()))
            state.SkipWithError("the packed file did not read back");
    }
}

// One PNG save of the sheet at a zlib level and strategy: its time, and its size as a counter.
void ZlibSetting(benchmark::State& state, const std::string& kind, int level, int strategy) {
    auto& set = Prepared(kind);
    // Composed outside the loop, so that drawing the sheet is not part of the save time.
    auto sheet = Compose(set.pictures);
    auto file = New<FolderItem>(gRoot + "/zlib.png");
    for (auto _ : state) {
        // Deleting at the start of a pass leaves the last file in place for the size counter
        // below.
        file->Delete();
        SavePicture(file, sheet, 0.0, PngOptions{level, strategy});
    }
    state.counters["png_bytes"] = double(fs::file_size(file->NativePath()));
    file->Delete();
}

// Works like ZlibSetting but saves through SaveAsPicture, which takes no zlib options here.
void ToolkitSave(benchmark::State& state, const std::string& kind) {
    auto& set = Prepared(kind);
    auto sheet = Compose(set.pictures);
    auto file = New<FolderItem>(gRoot + "/toolkit.png");
    for (auto _ : state) {
        file->Delete();
        file->SaveAsPicture(sheet, 0);
    }
    state.counters["png_bytes"] = double(fs::file_size(file->NativePath()));
    file->Delete();
}

// The yields a packing of 10 000 icons makes on the UI thread (one per row, per cell of each of
// the three grid passes and per picture record), alone.
void Yields(benchmark::State& state) {
    // One iteration is 40,000 calls, so a reported 4 ms would mean 100 ns per yield.
    for (auto _ : state)
        for (int i = 0; i < 40000; ++i) Yield();
}

void RegisterAll() {
    for (std::string kind : {"icons1000", "mixed200", "icons10000"}) {
        // Fixed counts stop the library from choosing its own; the largest set gets half as many
        // passes.
        int iterations = kind == "icons10000" ? 5 : 10;
        // Builds names such as "pack_floor/icons1000". RatioReporter looks times up by these
        // names, so a change here must be made in Finalize too.
        auto add = [&](const std::string& name, void (*fn)(benchmark::State&, const std::string&)) {
            benchmark::RegisterBenchmark((name + "/" + kind).c_str(), fn, kind)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(iterations);
        };
        add("pack_floor", FloorPack);
        add("pack_convertImages", ConvertImages);
        add("read_floor", FloorDecode);
        add("read_floor_libpng", FloorDecodeWithMask);
        add("read_pictureUnpackerClass", ReadBack);
    }
    benchmark::RegisterBenchmark("pack_yields/40000", Yields)->Unit(benchmark::kMillisecond)->Iterations(10);
    for (std::string kind : {"icons1000", "mixed200"}) {
        benchmark::RegisterBenchmark(("zlib_toolkit_default/" + kind).c_str(), ToolkitSave, kind)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(2);
        // Five levels by five strategies give 25 benchmarks per kind, each of three saves.
        for (int level : {1, 2, 3, 6, 9})
            for (int strategy : {0, 1, 2, 3, 4})
                benchmark::RegisterBenchmark(
                    ("zlib/" + kind + "/level" + std::to_string(level) + "/strategy" + std::to_string(strategy)).c_str(),
                    ZlibSetting, kind, level, strategy)
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(3);
    }
}

// Prints the results as usual and, at the end, each measured road against its floor.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs)
            if (run.iterations > 0) times_[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    // The library calls this after the last run, when both sides of each ratio have been stored.
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nratios against the floor of the same run:\n");
        for (std::string kind : {"icons1000", "mixed200", "icons10000"}) {
            ratio("pack_convertImages/" + kind, "pack_floor/" + kind);
            ratio("read_pictureUnpackerClass/" + kind, "read_floor/" + kind);
            ratio("read_pictureUnpackerClass/" + kind, "read_floor_libpng/" + kind);
        }
    }

private:
    void ratio(const std::string& road, const std::string& floor) {
        auto a = times_.find(road), b = times_.find(floor);
        // A side that a filter left out has no entry, so its line is skipped; the last test
        // prevents a division by zero.
        if (a == times_.end() || b == times_.end() || b->second <= 0) return;
        // Both times are in milliseconds because the benchmarks are registered in that unit. 120
        // ms over 80 ms prints as 1.50.
        std::printf("  %-38s %9.2f ms / %-30s %9.2f ms = %.2f\n", road.c_str(), a->second, floor.c_str(), b->second,
                    a->second / b->second);
    }
    std::map<std::string, double> times_;
};

} // namespace

int main(int argc, char** argv) {
    // The final 0 keeps a platform the caller has already set. Qt reads the variable when its
    // application object is created, so it is set first.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    RuntimeInit(argc, argv);
    // Messages go to stderr, so that a run needs nobody to answer them.
    seams::SetMsgBox([](const std::string& text) { std::fprintf(stderr, "message: %s\n", text.c_str()); });
    seams::SetBeep([] {});
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/tilesmith-bench-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    gRoot = pattern;

    // Takes the library's own flags, such as the filter, out of argv before the benchmarks are
    // registered and run.
    benchmark::Initialize(&argc, argv);
    RegisterAll();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // The windows are closed and the sets released before RuntimeExit; as a global, gSets would
    // otherwise keep its objects until after main returns.
    for (auto& [kind, set] : gSets) set.window->Close();
    gSets.clear();
    std::error_code ec;
    // The error_code form reports a failed removal through ec instead of throwing.
    fs::remove_all(gRoot, ec);
    return RuntimeExit();
}
