/*
 * Keeps a timer's mode and period in the control's extra state and copies them to a QTimer
 * whenever either changes. Until Attach has created the QTimer, Apply finds none and the settings
 * are only stored.
 */
#include "ui/Timer.h"

#include "ui/UiPrivate.h"

#include <QTimer>

using namespace ui_private;

namespace {
struct TimerExtra : ControlExtra {
    int32_t mode = Timer::ModeOff;
    int32_t period = 1000;
};

QTimer* Of(Control::Impl& c) { return qobject_cast<QTimer*>(c.object.data()); }

void Apply(Control::Impl& c) {
    QTimer* t = Of(c);
    if (!t) return;
    auto& x = c.Extra<TimerExtra>();
    // Stopping first means that any change of mode or period begins a full new period. A period of
    // 0 or less becomes 1 ms.
    t->stop();
    if (x.mode == Timer::ModeOff) return;
    t->setSingleShot(x.mode == Timer::ModeSingle);
    t->start(std::max(1, x.period));
}
} // namespace

Timer::Timer() {
    impl_->width = 0;
    impl_->height = 0;
}
Timer::~Timer() = default;

int32_t Timer::Mode() const { return Api([&] { return impl_->Extra<TimerExtra>().mode; }); }

void Timer::Mode(int32_t mode) {
    Api([&] {
        impl_->Extra<TimerExtra>().mode = std::clamp(mode, int32_t(ModeOff), int32_t(ModeMultiple));
        Apply(*impl_);
    });
}

int32_t Timer::Period() const { return Api([&] { return impl_->Extra<TimerExtra>().period; }); }

void Timer::Period(int32_t milliseconds) {
    Api([&] {
        impl_->Extra<TimerExtra>().period = milliseconds;
        Apply(*impl_);
    });
}

void Timer::Attach() {
    auto* t = new QTimer(impl_->window->impl().content);
    QObject::connect(t, &QTimer::timeout, t, impl_->Guarded([this] {
        // A single-shot timer turns itself off once it has fired.
        if (impl_->Extra<TimerExtra>().mode == ModeSingle) impl_->Extra<TimerExtra>().mode = ModeOff;
        // Raised after the mode is updated, so a handler that sets ModeSingle again re-arms the
        // timer.
        Action.Raise();
    }));
    impl_->object = t;
    Apply(*impl_);
}
