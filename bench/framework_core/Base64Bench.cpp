// Base64 of a 3.6 MB payload (the size of a large packed sheet) in lines of 76: our codec
// against Qt's, with a plain copy of the same bytes as the floor.

#include "plugins/Base64.h"

#include <QByteArray>

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>

namespace {

// Built on the first call and shared after that. The fixed seed 5 gives the same 3,600,000 bytes
// in each run, so timings from separate runs can be compared.
const std::string& Payload() {
    static const std::string payload = [] {
        std::mt19937 rng(5);
        std::string s(3600000, '\0');
        for (char& c : s) c = char(rng());
        return s;
    }();
    return payload;
}

const std::string& Encoded() {
    // Three bytes become four characters, so the payload gives 4,800,000 characters before line
    // breaks are added.
    static const std::string encoded = EncodeBase64(Payload(), 76);
    return encoded;
}

void BM_CopyFloor(benchmark::State& state) {
    const std::string& text = Encoded();
    std::string out(text.size(), '\0');
    for (auto _ : state) {
        std::memcpy(out.data(), text.data(), text.size());
        benchmark::ClobberMemory();
    }
    // The decoders count the same encoded bytes, so their rates compare directly with this copy.
    // The encoders count payload bytes instead.
    state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
}

void BM_DecodeOurs(benchmark::State& state) {
    const std::string& text = Encoded();
    for (auto _ : state) benchmark::DoNotOptimize(DecodeBase64(text));
    state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
}

void BM_DecodeQt(benchmark::State& state) {
    // Converted before the loop, so that copying into Qt's type is not timed.
    QByteArray text = QByteArray::fromStdString(Encoded());
    for (auto _ : state) benchmark::DoNotOptimize(QByteArray::fromBase64(text));
    state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
}

void BM_EncodeOurs(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(EncodeBase64(Payload(), 76));
    state.SetBytesProcessed(state.iterations() * int64_t(Payload().size()));
}

void BM_EncodeQt(benchmark::State& state) {
    QByteArray data = QByteArray::fromStdString(Payload());
    // Qt's default writes one unbroken line, whereas EncodeBase64 is asked for lines of 76, so the
    // two outputs differ in length.
    for (auto _ : state) benchmark::DoNotOptimize(data.toBase64());
    state.SetBytesProcessed(state.iterations() * int64_t(data.size()));
}

BENCHMARK(BM_CopyFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeQt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeQt)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
