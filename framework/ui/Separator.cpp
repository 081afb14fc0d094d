/*
 * Draws the line as a sunken horizontal QFrame, with a default size of 100 by 7.
 */
#include "ui/Separator.h"

#include "ui/UiPrivate.h"

#include <QFrame>

Separator::Separator() {
    impl_->width = 100;
    impl_->height = 7;
}
Separator::~Separator() = default;

void Separator::Attach() {
    auto* f = new QFrame(impl_->window->impl().content);
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    impl_->widget = f;
}
