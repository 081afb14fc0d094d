/*
 * Draws a straight line in a small widget that covers only the line's bounding box. The end points
 * are kept in window coordinates, and Reshape derives the control's bounds from them whenever the
 * points or the border change, while a new colour needs only a repaint.
 */
#include "ui/Line.h"

#include "ui/UiPrivate.h"

#include <QPainter>

using namespace ui_private;

namespace {
struct LineExtra : ControlExtra {
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int32_t border = 1;
    Color colour;
};

// Paints the line inside its bounding box.
class LineWidget : public QWidget {
public:
    LineWidget(Control::Impl* c, QWidget* parent) : QWidget(parent), control(c), link(c->link) {
        // The bounding box of a slanted line covers much more than the line, so clicks go through
        // to what lies beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    Control::Impl* control;
    OwnerLink link;

protected:
    void paintEvent(QPaintEvent*) override {
        Ref<Object> keep;
        // The control pointer is used only once the lock has succeeded.
        if (!link.Lock(keep)) return;
        auto& x = control->Extra<LineExtra>();
        QPainter p(this);
        QPen pen(QColor(x.colour.Red(), x.colour.Green(), x.colour.Blue()));
        pen.setWidth(std::max(1, x.border));
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        int32_t ox = std::min(x.x1, x.x2), oy = std::min(x.y1, x.y2);
        double half = x.border % 2 ? 0.5 : 0.0;
        // Points are made relative to the box. A line from (10, 20) to (10, 50) with border 1 is
        // drawn from (0.5, 0) to (0.5, 31): the half centres the pen on the pixel column, and the
        // extra 1 covers the last pixel despite the flat cap.
        p.drawLine(QPointF(x.x1 - ox + half, x.y1 - oy), QPointF(x.x2 - ox + half, x.y2 - oy + 1));
    }
};

// From (10, 20) to (50, 20) with border 1 this gives left 10, top 20, width 41 and height 1. The
// border counts as at least 1, so the box is never empty.
void Reshape(Control::Impl& c) {
    auto& x = c.Extra<LineExtra>();
    int32_t b = std::max(1, x.border);
    c.left = std::min(x.x1, x.x2);
    c.top = std::min(x.y1, x.y2);
    c.width = std::abs(x.x2 - x.x1) + b;
    c.height = std::abs(x.y2 - x.y1) + b;
    c.ApplyGeometry();
    if (c.widget) c.widget->update();
}
} // namespace

Line::Line() {
    impl_->width = 1;
    impl_->height = 1;
}
Line::~Line() = default;

void Line::Points(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    Api([&] {
        auto& x = impl_->Extra<LineExtra>();
        x.x1 = x1;
        x.y1 = y1;
        x.x2 = x2;
        x.y2 = y2;
        Reshape(*impl_);
    });
}

int32_t Line::X1() const { return Api([&] { return impl_->Extra<LineExtra>().x1; }); }
int32_t Line::Y1() const { return Api([&] { return impl_->Extra<LineExtra>().y1; }); }
int32_t Line::X2() const { return Api([&] { return impl_->Extra<LineExtra>().x2; }); }
int32_t Line::Y2() const { return Api([&] { return impl_->Extra<LineExtra>().y2; }); }

void Line::BorderWidth(int32_t pixels) {
    Api([&] {
        impl_->Extra<LineExtra>().border = pixels;
        Reshape(*impl_);
    });
}

void Line::LineColor(Color c) {
    Api([&] {
        impl_->Extra<LineExtra>().colour = c;
        if (impl_->widget) impl_->widget->update();
    });
}

void Line::Attach() {
    impl_->widget = new LineWidget(impl_.get(), impl_->window->impl().content);
    // Runs after the widget is stored, so that the bounds reach it.
    Reshape(*impl_);
}
