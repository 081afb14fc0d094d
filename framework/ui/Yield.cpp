#include "ui/Yield.h"

#include "core/Exceptions.h"
#include "ui/Application.h"
#include "ui/ThreadPrivate.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <chrono>
#include <thread>

using namespace ui_private;

namespace {

constinit thread_local Thread::Impl* currentThread = nullptr;

[[noreturn]] void EndRun() { throw ThreadEndException("the application is closing"); }

// Keeps windows painting and timers running during a long action on the UI thread, without
// letting user input start another action. The clock is read only every few calls, and events
// are processed at most every 5 ms, so a per-pixel yield costs little.
void UiYield() {
    static unsigned calls = 0;
    static auto last = std::chrono::steady_clock::now();
    if ((++calls & 7u) != 0) return;
    auto now = std::chrono::steady_clock::now();
    if (now - last < std::chrono::milliseconds(5)) return;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    last = std::chrono::steady_clock::now();
}

} // namespace

namespace ui_private {
Thread::Impl* CurrentThread() { return currentThread; }
void SetCurrentThread(Thread::Impl* t) { currentThread = t; }
} // namespace ui_private

void Yield() {
    if (Thread::Impl* t = currentThread) {
        if (t->abort.load(std::memory_order_relaxed)) EndRun();
        return;
    }
    if (tls_isUiThread) {
        UiYield();
        return;
    }
    if (IsQuitting()) EndRun();
}

void IdleYield() {
    if (Thread::Impl* t = currentThread) {
        if (t->abort.load(std::memory_order_relaxed)) EndRun();
        t->WaitForWake();
        if (t->abort.load(std::memory_order_relaxed)) EndRun();
        return;
    }
    if (tls_isUiThread) {
        UiYield();
        return;
    }
    if (IsQuitting()) EndRun();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}
