/*
 * Draws a busy ring that turns only while it is shown. Showing and hiding start and stop the
 * timer, whose ticks advance step_ and ask for a repaint; paintEvent works out the whole ring from
 * step_.
 */
#include "ui/ChasingArrows.h"

#include "ui/UiPrivate.h"

#include <QPainter>
#include <QTimer>

namespace {

// A ring of twelve spokes whose bright spoke goes round, driven by its own timer while shown.
class ArrowsWidget : public QWidget {
public:
    explicit ArrowsWidget(QWidget* parent) : QWidget(parent) {
        // Twelve steps of 80 ms make one turn in just under a second.
        timer_.setInterval(80);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] {
            step_ = (step_ + 1) % 12;
            update();
        });
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    bool Animating() const { return timer_.isActive(); }

protected:
    void showEvent(QShowEvent*) override { timer_.start(); }
    void hideEvent(QHideEvent*) override { timer_.stop(); }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        double side = std::min(width(), height());
        p.translate(width() / 2.0, height() / 2.0);
        QColor base = palette().color(QPalette::WindowText);
        for (int i = 0; i < 12; ++i) {
            QColor c = base;
            // Adding 12 keeps the remainder from going negative. With step_ at 3, spoke 3 has
            // alpha 1.0, spoke 2 about 0.93, and spoke 4, eleven behind, about 0.22.
            int behind = (step_ - i + 12) % 12;   // spokes behind the bright one fade out
            c.setAlphaF(1.0 - behind / 12.0 * 0.85);
            QPen pen(c, std::max(1.5, side / 8));
            pen.setCapStyle(Qt::RoundCap);
            p.setPen(pen);
            p.drawLine(QPointF(0, -side * 0.22), QPointF(0, -side * 0.42));
            p.rotate(30);
        }
    }

private:
    QTimer timer_;
    int step_ = 0;
};

} // namespace

ChasingArrows::ChasingArrows() {
    impl_->width = 16;
    impl_->height = 16;
}
ChasingArrows::~ChasingArrows() = default;

void ChasingArrows::Attach() { impl_->widget = new ArrowsWidget(impl_->window->impl().content); }
