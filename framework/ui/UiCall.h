#pragma once

#include <functional>
#include <type_traits>

// True on the thread that runs the event loop.
bool IsUiThread();

// Runs f on the UI thread and returns when it has run, in the order the calls were made. On the
// UI thread f runs directly. From a worker, once the application is closing, it raises
// ThreadEndException instead, which ends the worker's run. An exception that f raises reaches
// the caller on its own thread.
void UiCallVoid(const std::function<void()>& f);

template <class F> auto UiCall(F&& f) -> std::invoke_result_t<F> {
    using R = std::invoke_result_t<F>;
    if constexpr (std::is_void_v<R>) {
        UiCallVoid(std::function<void()>(std::forward<F>(f)));
    } else {
        R result{};
        UiCallVoid([&] { result = f(); });
        return result;
    }
}
