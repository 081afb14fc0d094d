/*
 * Keeps caption and roles in a record that Attach turns into a Qt button, whose click raises
 * Action. PressDefaultButton presses a button by its role through that same click, so both ways
 * reach the same handlers.
 */
#include "ui/PushButton.h"

#include "ui/UiPrivate.h"

#include <QPushButton>

using namespace ui_private;

namespace {
struct PushButtonExtra : ControlExtra {
    std::string caption;
    bool isDefault = false, isCancel = false;
};
} // namespace

PushButton::PushButton() { impl_->width = 80; }
PushButton::~PushButton() = default;

const std::string& PushButton::Caption() const { return impl_->Extra<PushButtonExtra>().caption; }

void PushButton::Caption(const std::string& text) {
    Api([&] {
        impl_->Extra<PushButtonExtra>().caption = text;
        if (auto* b = qobject_cast<QPushButton*>(impl_->widget.data())) b->setText(ToQ(text));
    });
}

void PushButton::Default(bool on) {
    Api([&] {
        impl_->Extra<PushButtonExtra>().isDefault = on;
        if (auto* b = qobject_cast<QPushButton*>(impl_->widget.data())) b->setDefault(on);
    });
}

// Qt has no cancel role for a push button, so the flag stays in the record, where
// PressDefaultButton reads it.
void PushButton::Cancel(bool on) { Api([&] { impl_->Extra<PushButtonExtra>().isCancel = on; }); }

void PushButton::Attach() {
    auto& x = impl_->Extra<PushButtonExtra>();
    auto* b = new QPushButton(ToQ(x.caption), impl_->window->impl().content);
    b->setDefault(x.isDefault);
    // Otherwise, in a dialog, Qt could make a button the default just because it has the focus.
    b->setAutoDefault(false);
    impl_->widget = b;
    QObject::connect(b, &QPushButton::clicked, b, impl_->Guarded([this] { Action.Raise(); }));
}

namespace ui_private {

void PressDefaultButton(Window::Impl& w, bool cancel) {
    for (auto& c : w.controls) {
        auto* button = dynamic_cast<PushButton*>(c.get());
        if (!button) continue;
        auto& x = c->impl().Extra<PushButtonExtra>();
        if (!(cancel ? x.isCancel : x.isDefault)) continue;
        QWidget* widget = c->impl().widget;
        // A hidden or disabled match is passed over and the search goes on; the first usable one
        // is clicked, and no other.
        if (widget && widget->isVisible() && widget->isEnabled()) {
            static_cast<QPushButton*>(widget)->click();
            return;
        }
    }
}

} // namespace ui_private
