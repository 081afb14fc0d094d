#pragma once

// Framework-internal state of a worker thread, shared by Thread, Yield and UiCall.

#include "ui/Thread.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

struct Thread::Impl {
    // Set at quit (or when the Thread goes): the worker's next yield or UI call ends its run.
    std::atomic<bool> abort{false};
    std::atomic<bool> running{false};
    std::mutex m;
    std::condition_variable wakeCv;
    bool woken = false;
    std::condition_variable doneCv;

    // The IdleYield wait: until Wake, the abort flag, or the timeout.
    void WaitForWake();
};

namespace ui_private {
// The Thread whose run the calling thread is executing; null elsewhere. The variable itself
// lives in Yield.cpp, where the yield reads it without a call.
Thread::Impl* CurrentThread();
void SetCurrentThread(Thread::Impl* t);
// True on the thread that made the toolkit application.
extern thread_local bool tls_isUiThread;
} // namespace ui_private
