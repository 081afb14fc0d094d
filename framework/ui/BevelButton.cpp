/*
 * Keeps a bevel button's settings and puts them on a Qt tool button. The setters store into
 * BevelButtonExtra first and run Apply over the whole set only if the widget exists, so settings
 * made earlier take effect at Attach. Clicks go the other way: the handler copies the button's
 * state into the settings, then raises Action.
 */
#include "ui/BevelButton.h"

#include "ui/UiPrivate.h"

#include <QToolButton>

using namespace ui_private;

namespace {
struct BevelButtonExtra : ControlExtra {
    std::string caption;
    int32_t captionAlign = 3, captionPlacement = 1, captionDelta = 0;
    int32_t iconAlign = 0, iconDX = 0, iconDY = 0;
    int32_t bevel = 0, hasMenu = 0, menuValue = 0, buttonType = 0;
    bool value = false;
};

// Null until Attach has set the widget; the setters then only store.
QToolButton* Button(Control::Impl& c) { return qobject_cast<QToolButton*>(c.widget.data()); }

// Button type 0 is a push button; the others keep their pressed state (toggles, sticky).
void Apply(QToolButton* b, const BevelButtonExtra& x) {
    b->setText(ToQ(x.caption));
    // Checkable goes first, since Qt ignores setChecked on a button that is not checkable. A true
    // value stored under type 0 does not show; under type 1 the button shows pressed.
    b->setCheckable(x.buttonType != 0);
    b->setChecked(x.buttonType != 0 && x.value);
    const char* align = x.captionAlign == 1 ? "left" : x.captionAlign == 2 ? "right" : "center";
    b->setStyleSheet(QString("QToolButton { text-align: %1; }").arg(align));
}
} // namespace

BevelButton::BevelButton() {
    impl_->width = 60;
    impl_->height = 22;
}
BevelButton::~BevelButton() = default;

#define BEVEL_SETTER(Name, field)                                                                  \
    void BevelButton::Name(int32_t v) {                                                            \
        Api([&] {                                                                                  \
            impl_->Extra<BevelButtonExtra>().field = v;                                            \
            if (auto* b = Button(*impl_)) Apply(b, impl_->Extra<BevelButtonExtra>());              \
        });                                                                                        \
    }

BEVEL_SETTER(CaptionAlign, captionAlign)
BEVEL_SETTER(CaptionPlacement, captionPlacement)
BEVEL_SETTER(CaptionDelta, captionDelta)
BEVEL_SETTER(IconAlign, iconAlign)
BEVEL_SETTER(IconDX, iconDX)
BEVEL_SETTER(IconDY, iconDY)
BEVEL_SETTER(Bevel, bevel)
BEVEL_SETTER(HasMenu, hasMenu)
BEVEL_SETTER(MenuValue, menuValue)
BEVEL_SETTER(ButtonType, buttonType)

#undef BEVEL_SETTER

void BevelButton::Caption(const std::string& text) {
    Api([&] {
        impl_->Extra<BevelButtonExtra>().caption = text;
        if (auto* b = Button(*impl_)) Apply(b, impl_->Extra<BevelButtonExtra>());
    });
}

const std::string& BevelButton::Caption() const { return impl_->Extra<BevelButtonExtra>().caption; }

void BevelButton::Value(bool v) {
    Api([&] {
        impl_->Extra<BevelButtonExtra>().value = v;
        if (auto* b = Button(*impl_)) Apply(b, impl_->Extra<BevelButtonExtra>());
    });
}

void BevelButton::Attach() {
    auto* b = new QToolButton(impl_->window->impl().content);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(false);
    Apply(b, impl_->Extra<BevelButtonExtra>());
    // The value is stored before Action is raised: a handler that calls a setter runs Apply again,
    // which would otherwise put the old state back. Qt emits no clicked for setChecked, so Apply
    // itself raises no Action.
    QObject::connect(b, &QToolButton::clicked, b, impl_->Guarded([this, b] {
        impl_->Extra<BevelButtonExtra>().value = b->isChecked();
        Action.Raise();
    }));
    impl_->widget = b;
}
