/*
 * Holds the settings common to all controls and carries them to the Qt widget once there is one.
 * Setters store the value first and then call an Apply method, which does nothing without a
 * widget, so a control can be set up before it is attached. Position, visibility and enabling are
 * worked out from the stored values together with the window, the enclosing control and the tab
 * panel; the stored values themselves stay as the program set them.
 */
#include "ui/Control.h"

#include "ui/TabPanel.h"
#include "ui/UiPrivate.h"
#include "ui/Window.h"

#include <QApplication>
#include <QFont>
#include <QMetaObject>

#include <cmath>

using namespace ui_private;

namespace ui_private {

// An empty family or "System" keeps the application's font, and a size of 0 or less keeps its
// size. Others are rounded, with 6 pixels as the least: 9.6 gives 10, 4 gives 6.
QFont MakeFont(const std::string& family, double size, bool bold, bool italic, bool underline) {
    QFont f = QApplication::font();
    if (!family.empty() && family != "System") f.setFamily(ToQ(family));
    // Sizes are the classic 72-dpi points the window tables were drawn with: taken as pixels,
    // the captions fit the widths and heights those tables give them.
    if (size > 0) f.setPixelSize(std::max(6, int(std::lround(size))));
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    return f;
}

} // namespace ui_private

// Works from the stored bounds each time, so repeated window resizes do not add up. If the window
// was 400 wide at design and is now 500, dx is 100: locked on both sides the control grows by 100,
// locked on the right only it moves by 100, otherwise it stays. A negative design width means that
// no size was recorded, and the bounds are used as stored.
void Control::Impl::ApplyGeometry() {
    if (!widget) return;
    int32_t x = left, y = top, w = width, h = height;
    if (window && designWindowWidth >= 0) {
        int32_t dx = window->Width() - designWindowWidth;
        int32_t dy = window->Height() - designWindowHeight;
        if (lockRight) {
            if (lockLeft) w += dx;
            else x += dx;
        }
        if (lockBottom) {
            if (lockTop) h += dy;
            else y += dy;
        }
    }
    // A window shrunk far below its design size can make a locked width or height negative.
    widget->setGeometry(x, y, std::max(0, w), std::max(0, h));
}

void Control::Impl::ApplyFont() {
    if (widget) widget->setFont(MakeFont(font, size, bold, italic, underline));
}

// A control shows only if its own flag is set, its tab panel is on its panel and visible in turn,
// and its enclosing control is visible; the questions climb through all the levels.
bool Control::Impl::EffectiveVisible() const {
    if (!visible) return false;
    if (tab && (tab->Value() != panel || !tab->impl().EffectiveVisible())) return false;
    if (parent && !parent->impl().EffectiveVisible()) return false;
    return true;
}

bool Control::Impl::EffectiveEnabled() const {
    if (!enabled) return false;
    if (tab && !tab->impl().EffectiveEnabled()) return false;
    if (parent && !parent->impl().EffectiveEnabled()) return false;
    return true;
}

void Control::Impl::ApplyState() {
    if (!widget) return;
    widget->setVisible(EffectiveVisible());
    widget->setEnabled(EffectiveEnabled());
}

// The callback carries the link and not the control, so it may outlive the control: if the link no
// longer locks, f is not run. While f runs, keep holds the owner.
std::function<void()> Control::Impl::Guarded(std::function<void()> f) const {
    return [link = link, f = std::move(f)] {
        Ref<Object> keep;
        if (link.Lock(keep)) Dispatch(f);
    };
}

Control::Control() : impl_(std::make_unique<Impl>()) { impl_->self = this; }

Control::~Control() {
    // QPointer turns null when Qt has already deleted the widget, say along with its parent, which
    // prevents a second delete. Widgets may be destroyed only on the UI thread, so other threads
    // leave it to deleteLater.
    QPointer<QWidget> w = impl_->widget;
    QPointer<QObject> o = impl_->object;
    if (!w && !o) return;
    if (IsUiThread()) {
        delete w.data();
        delete o.data();
    } else {
        if (w) w->deleteLater();
        if (o) o->deleteLater();
    }
}

const std::string& Control::Name() const { return impl_->name; }
int32_t Control::Index() const { return impl_->index; }
Window* Control::Window() const { return impl_->window; }

// Answers the widget's actual place, which locks may have moved away from the stored bounds.
int32_t Control::Left() const {
    return Api([&] { return impl_->widget ? impl_->widget->x() : impl_->left; });
}
int32_t Control::Top() const {
    return Api([&] { return impl_->widget ? impl_->widget->y() : impl_->top; });
}
int32_t Control::Width() const {
    return Api([&] { return impl_->widget ? impl_->widget->width() : impl_->width; });
}
int32_t Control::Height() const {
    return Api([&] { return impl_->widget ? impl_->widget->height() : impl_->height; });
}

void Control::Left(int32_t v) { SetBounds(v, impl_->top, impl_->width, impl_->height); }
void Control::Top(int32_t v) { SetBounds(impl_->left, v, impl_->width, impl_->height); }
void Control::Width(int32_t v) { SetBounds(impl_->left, impl_->top, v, impl_->height); }
void Control::Height(int32_t v) { SetBounds(impl_->left, impl_->top, impl_->width, v); }

void Control::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
    Api([&] {
        impl_->left = left;
        impl_->top = top;
        impl_->width = width;
        impl_->height = height;
        if (impl_->window) {
            // The bounds given hold for the window as it is now. Taking its size as the new design
            // size makes dx and dy 0, so ApplyGeometry places the control exactly there.
            impl_->designWindowWidth = impl_->window->Width();
            impl_->designWindowHeight = impl_->window->Height();
        }
        impl_->ApplyGeometry();
    });
}

bool Control::Enabled() const { return Api([&] { return impl_->enabled; }); }

void Control::Enabled(bool on) {
    Api([&] {
        impl_->enabled = on;
        // Other controls' states can depend on this one, so the window applies them anew.
        if (impl_->window) impl_->window->impl().ApplyControlStates();
        else impl_->ApplyState();
    });
}

// The control's own flag: it stays true while a parent or tab panel hides the control.
bool Control::Visible() const { return Api([&] { return impl_->visible; }); }

void Control::Visible(bool on) {
    Api([&] {
        impl_->visible = on;
        if (impl_->window) impl_->window->impl().ApplyControlStates();
        else impl_->ApplyState();
    });
}

void Control::Locks(bool left, bool top, bool right, bool bottom) {
    Api([&] {
        impl_->lockLeft = left;
        impl_->lockTop = top;
        impl_->lockRight = right;
        impl_->lockBottom = bottom;
        // The design size is kept, so new locks act at once on any resize since the last
        // SetBounds.
        impl_->ApplyGeometry();
    });
}

void Control::TextFont(const std::string& font) {
    Api([&] {
        impl_->font = font;
        impl_->ApplyFont();
    });
}
void Control::TextSize(double points) {
    Api([&] {
        impl_->size = points;
        impl_->ApplyFont();
    });
}
void Control::Bold(bool on) {
    Api([&] {
        impl_->bold = on;
        impl_->ApplyFont();
    });
}
void Control::Italic(bool on) {
    Api([&] {
        impl_->italic = on;
        impl_->ApplyFont();
    });
}
void Control::Underline(bool on) {
    Api([&] {
        impl_->underline = on;
        impl_->ApplyFont();
    });
}

void Control::Parent(const Ref<Control>& enclosing) {
    Api([&] {
        // As its own parent, a control would make EffectiveVisible call itself without end.
        impl_->parent = enclosing.get() == this ? nullptr : enclosing;
        if (impl_->window) impl_->window->impl().ApplyControlStates();
    });
}

void Control::Panel(const Ref<TabPanel>& tab, int32_t panel) {
    Api([&] {
        impl_->tab = tab;
        impl_->panel = panel;
        if (impl_->window) impl_->window->impl().ApplyControlStates();
    });
}

void Control::Refresh(bool eraseBackground) {
    Api([&] {
        // Only schedules a repaint; Qt may merge several requests into one paint event.
        if (impl_->widget) impl_->widget->update();
    });
}
