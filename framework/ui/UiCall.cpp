#include "ui/UiCall.h"

#include "core/Exceptions.h"
#include "ui/Application.h"
#include "ui/ThreadPrivate.h"
#include "ui/UiPrivate.h"

#include <QMetaObject>

#include <chrono>
#include <condition_variable>
#include <mutex>

using namespace ui_private;

namespace {

// One call posted from a worker to the UI thread. The worker may give the call up while it is
// still pending (the application is closing); once the UI thread has begun it, the worker
// waits for its end, so f, which lives in the worker's frame, is never used after it returns.
struct PendingCall {
    enum State { Pending, Running, Done, Abandoned };
    std::mutex m;
    std::condition_variable cv;
    State state = Pending;
    const std::function<void()>* f = nullptr;
    std::exception_ptr error;

    void Run() {
        {
            std::lock_guard<std::mutex> lock(m);
            if (state != Pending) return;
            state = Running;
        }
        try {
            (*f)();
        } catch (...) {
            error = std::current_exception();
        }
        {
            std::lock_guard<std::mutex> lock(m);
            state = Done;
        }
        cv.notify_all();
    }
};

bool Closing() { return IsQuitting() || CurrentThreadAborted(); }

// Answers False when the call was given up because the application is closing.
bool Post(const std::function<void()>& f, std::exception_ptr& error) {
    auto call = std::make_shared<PendingCall>();
    call->f = &f;
    QMetaObject::invokeMethod(Dispatcher(), [call] { call->Run(); }, Qt::QueuedConnection);
    std::unique_lock<std::mutex> lock(call->m);
    while (call->state != PendingCall::Done) {
        call->cv.wait_for(lock, std::chrono::milliseconds(10));
        if (call->state == PendingCall::Pending && Closing()) {
            call->state = PendingCall::Abandoned;
            return false;
        }
    }
    error = call->error;
    return true;
}

} // namespace

bool IsUiThread() { return tls_isUiThread; }

void UiCallVoid(const std::function<void()>& f) {
    if (tls_isUiThread || !Dispatcher()) {
        f();
        return;
    }
    if (Closing()) throw ThreadEndException("the application is closing");
    std::exception_ptr error;
    if (!Post(f, error)) throw ThreadEndException("the application is closing");
    if (error) std::rethrow_exception(error);
}

namespace ui_private {

namespace {
thread_local int tls_apiDepth = 0;
thread_local std::exception_ptr tls_apiError;
} // namespace

void ApiCallVoid(const std::function<void()>& f) {
    UiCallVoid([&] {
        std::exception_ptr saved = std::exchange(tls_apiError, nullptr);
        ++tls_apiDepth;
        try {
            f();
        } catch (...) {
            --tls_apiDepth;
            tls_apiError = saved;
            throw;
        }
        --tls_apiDepth;
        std::exception_ptr mine = std::exchange(tls_apiError, saved);
        if (mine) std::rethrow_exception(mine);
    });
}

void Dispatch(const std::function<void()>& handler) {
    try {
        handler();
    } catch (...) {
        if (tls_apiDepth > 0) {
            if (!tls_apiError) tls_apiError = std::current_exception();
            return;
        }
        if (IsQuitting()) return;
        HandleUnhandledException(std::current_exception());
        Quit();
    }
}

} // namespace ui_private
