/*
 * Holds maximum and value in its own record and copies each accepted number to the bar when there
 * is one; Attach builds the bar from the record.
 */
#include "ui/ProgressBar.h"

#include "ui/UiPrivate.h"

#include <QProgressBar>

using namespace ui_private;

namespace {
struct ProgressBarExtra : ControlExtra {
    int32_t maximum = 100, value = 0;
};
} // namespace

ProgressBar::ProgressBar() { impl_->width = 100; impl_->height = 12; }
ProgressBar::~ProgressBar() = default;

int32_t ProgressBar::Maximum() const { return Api([&] { return impl_->Extra<ProgressBarExtra>().maximum; }); }

void ProgressBar::Maximum(int32_t v) {
    Api([&] {
        auto& x = impl_->Extra<ProgressBarExtra>();
        x.maximum = std::max(0, v);
        if (auto* p = qobject_cast<QProgressBar*>(impl_->widget.data())) p->setMaximum(x.maximum);
    });
}

int32_t ProgressBar::Value() const { return Api([&] { return impl_->Extra<ProgressBarExtra>().value; }); }

void ProgressBar::Value(int32_t v) {
    Api([&] {
        auto& x = impl_->Extra<ProgressBarExtra>();
        // With a maximum of 50, 70 is stored as 50 and -5 as 0.
        x.value = std::clamp(v, 0, x.maximum);
        if (auto* p = qobject_cast<QProgressBar*>(impl_->widget.data())) p->setValue(x.value);
    });
}

void ProgressBar::Attach() {
    auto& x = impl_->Extra<ProgressBarExtra>();
    auto* p = new QProgressBar(impl_->window->impl().content);
    p->setTextVisible(false);
    // The range comes first: QProgressBar ignores a value outside its range, so 300 of 500 would
    // be lost against the default 0 to 100.
    p->setRange(0, x.maximum);
    p->setValue(x.value);
    impl_->widget = p;
}
