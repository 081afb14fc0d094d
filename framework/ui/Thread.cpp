#include "ui/Thread.h"

#include "core/Exceptions.h"
#include "ui/Application.h"
#include "ui/ThreadPrivate.h"
#include "ui/UiPrivate.h"

#include <QMetaObject>

#include <chrono>
#include <set>
#include <thread>

namespace ui_private {

namespace {

std::atomic<int32_t> nextThreadId{1};

// Every run under way, so that quitting can stop them all.
struct RunningThreads {
    std::mutex m;
    std::condition_variable cv;
    std::set<Thread::Impl*> runs;
};

RunningThreads& Running() {
    static RunningThreads* r = new RunningThreads;   // outlives workers still ending at exit
    return *r;
}

} // namespace

bool CurrentThreadAborted() {
    Thread::Impl* t = CurrentThread();
    return t && t->abort.load(std::memory_order_relaxed);
}

void AbortAllThreads() {
    auto& r = Running();
    std::lock_guard<std::mutex> lock(r.m);
    for (Thread::Impl* t : r.runs) {
        t->abort.store(true);
        std::lock_guard<std::mutex> tl(t->m);
        t->woken = true;
        t->wakeCv.notify_all();
    }
}

bool WaitForThreads(int ms) {
    auto& r = Running();
    std::unique_lock<std::mutex> lock(r.m);
    return r.cv.wait_for(lock, std::chrono::milliseconds(ms), [&] { return r.runs.empty(); });
}

} // namespace ui_private

using namespace ui_private;

void Thread::Impl::WaitForWake() {
    std::unique_lock<std::mutex> lock(m);
    wakeCv.wait_for(lock, std::chrono::milliseconds(25), [&] { return woken || abort.load(); });
    woken = false;
}

Thread::Thread() : id_(nextThreadId++), impl_(std::make_unique<Impl>()) {}

Thread::~Thread() {
    // A run holds a reference to its Thread when the Thread is owned by a Ref, so only a Thread
    // that is not can still be running here. Its worker ends at its next yield or UI call, even
    // when that call waits on this very thread.
    if (impl_->running.load()) {
        impl_->abort.store(true);
        Wake();
        std::unique_lock<std::mutex> lock(impl_->m);
        impl_->doneCv.wait(lock, [&] { return !impl_->running.load(); });
    }
}

void Thread::Start() {
    if (IsQuitting()) return;
    if (impl_->running.exchange(true)) return;
    impl_->abort.store(false);
    Ref<Object> keep = weak_from_this().lock();
    Impl* impl = impl_.get();
    {
        auto& r = Running();
        std::lock_guard<std::mutex> lock(r.m);
        r.runs.insert(impl);
    }
    auto body = [this, impl, keep]() mutable {
        SetCurrentThread(impl);
        try {
            Run();
        } catch (const ThreadEndException&) {
        } catch (...) {
            if (!IsQuitting()) {
                std::exception_ptr error = std::current_exception();
                // As from a handler: reported once, then the application quits.
                if (QObject* d = Dispatcher())
                    QMetaObject::invokeMethod(
                        d,
                        [error] {
                            if (IsQuitting()) return;
                            HandleUnhandledException(error);
                            Quit();
                        },
                        Qt::QueuedConnection);
            }
        }
        SetCurrentThread(nullptr);
        {
            auto& r = Running();
            std::lock_guard<std::mutex> lock(r.m);
            r.runs.erase(impl);
            r.cv.notify_all();
        }
        {
            std::lock_guard<std::mutex> lock(impl->m);
            impl->running.store(false);
            impl->doneCv.notify_all();
        }
        // Last: this may be the final reference, and then the Thread is destroyed here.
        keep.reset();
    };
    try {
        std::thread(std::move(body)).detach();
    } catch (...) {
        {
            auto& r = Running();
            std::lock_guard<std::mutex> lock(r.m);
            r.runs.erase(impl);
        }
        impl_->running.store(false);
        throw;
    }
}

bool Thread::IsRunning() const { return impl_->running.load(); }

void Thread::Wake() {
    std::lock_guard<std::mutex> lock(impl_->m);
    impl_->woken = true;
    impl_->wakeCv.notify_all();
}
