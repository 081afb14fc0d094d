/*
 * Shows a picture and lets a Paint handler draw over it. Setting the backdrop converts it once to
 * a QImage and asks for a repaint; each paint event draws that image and then passes a Graphics on
 * the same painter to the handler.
 */
#include "ui/Canvas.h"

#include "graphics/GraphicsPrivate.h"
#include "ui/UiPrivate.h"

#include <QPainter>

using namespace ui_private;

namespace {
struct CanvasExtra : ControlExtra {
    Ref<Picture> backdrop;
    // The backdrop as the painter draws it, made again when the backdrop is set.
    QImage image;
};

// Paints the backdrop, then lets the control's Paint handler draw through a Graphics.
class CanvasWidget : public QWidget {
public:
    CanvasWidget(Control::Impl* c, std::function<void(Graphics&)> paint, QWidget* parent)
        : QWidget(parent), control(c), link(c->link), paint(std::move(paint)) {}
    Control::Impl* control;
    OwnerLink link;
    std::function<void(Graphics&)> paint;

protected:
    void paintEvent(QPaintEvent*) override {
        // Holds the control until painting ends, even if the handler drops other references to it.
        // When the link no longer locks, nothing is drawn.
        Ref<Object> keep;
        if (!link.Lock(keep)) return;
        QPainter p(this);
        auto& x = control->Extra<CanvasExtra>();
        if (!x.image.isNull()) p.drawImage(0, 0, x.image);
        auto g = MakePainterGraphics(p, width(), height());
        Dispatch([&] { paint(*g); });
    }
};
} // namespace

Canvas::Canvas() {
    impl_->width = 100;
    impl_->height = 100;
}
Canvas::~Canvas() = default;

Ref<Picture> Canvas::Backdrop() const { return Api([&] { return impl_->Extra<CanvasExtra>().backdrop; }); }

void Canvas::Backdrop(const Ref<Picture>& picture) {
    Api([&] {
        auto& x = impl_->Extra<CanvasExtra>();
        x.backdrop = picture;
        // No picture gives a null image, which paintEvent skips.
        x.image = picture ? ToQImage(*picture) : QImage();
        if (impl_->widget) impl_->widget->update();
    });
}

void Canvas::Attach() {
    impl_->widget = new CanvasWidget(impl_.get(), [this](Graphics& g) { Paint.Raise(g); },
                                     impl_->window->impl().content);
}
