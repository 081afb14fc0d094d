// The worker's costs: one cooperative yield, and one call from a worker to the UI thread and
// back. Every benchmark runs on a framework worker thread while the UI thread runs the real
// event loop, each beside its floor: a bare loop reading one atomic flag, and a round trip
// between two plain threads through a mutex and a condition variable.

#include "ui/Application.h"
#include "ui/Thread.h"
#include "ui/UiCall.h"
#include "ui/Yield.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

std::atomic<bool> flag{false};

void BM_WorkerYield(benchmark::State& state) {
    for (auto _ : state) Yield();
}
BENCHMARK(BM_WorkerYield);

void BM_YieldFloor_AtomicLoad(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(flag.load(std::memory_order_relaxed));
}
BENCHMARK(BM_YieldFloor_AtomicLoad);

void BM_WorkerToUiCall(benchmark::State& state) {
    int n = 0;
    for (auto _ : state) UiCall([&] { ++n; });
    benchmark::DoNotOptimize(n);
}
BENCHMARK(BM_WorkerToUiCall)->UseRealTime();

// The floor of a round trip: hand a job to another thread and wait until it is done.
class Echo {
public:
    Echo() : server_([this] { Serve(); }) {}
    ~Echo() {
        {
            std::lock_guard<std::mutex> lock(m_);
            stop_ = true;
        }
        cv_.notify_all();
        server_.join();
    }
    void RoundTrip() {
        std::unique_lock<std::mutex> lock(m_);
        ++asked_;
        cv_.notify_all();
        cv_.wait(lock, [&] { return done_ == asked_; });
    }

private:
    void Serve() {
        std::unique_lock<std::mutex> lock(m_);
        for (;;) {
            cv_.wait(lock, [&] { return stop_ || done_ != asked_; });
            if (stop_) return;
            done_ = asked_;
            cv_.notify_all();
        }
    }
    std::mutex m_;
    std::condition_variable cv_;
    long asked_ = 0, done_ = 0;
    bool stop_ = false;
    std::thread server_;
};

void BM_UiCallFloor_ThreadRoundTrip(benchmark::State& state) {
    Echo echo;
    for (auto _ : state) echo.RoundTrip();
}
BENCHMARK(BM_UiCallFloor_ThreadRoundTrip)->UseRealTime();

class BenchThread : public Thread {
public:
    int argc = 0;
    char** argv = nullptr;

protected:
    void Run() override {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        Quit();
    }
};

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    RuntimeInit(argc, argv);
    auto worker = New<BenchThread>();
    worker->argc = argc;
    worker->argv = argv;
    worker->Start();
    RunEventLoop();
    return RuntimeExit();
}
