/*
 * Keeps the caption in GroupBoxExtra so that it can be set before the QGroupBox exists; Attach
 * passes it on.
 */
#include "ui/GroupBox.h"

#include "ui/UiPrivate.h"

#include <QGroupBox>

using namespace ui_private;

namespace {
struct GroupBoxExtra : ControlExtra {
    std::string caption;
};
} // namespace

GroupBox::GroupBox() {
    impl_->width = 200;
    impl_->height = 100;
}
GroupBox::~GroupBox() = default;

void GroupBox::Caption(const std::string& text) {
    Api([&] {
        impl_->Extra<GroupBoxExtra>().caption = text;
        if (auto* g = qobject_cast<QGroupBox*>(impl_->widget.data())) g->setTitle(ToQ(text));
    });
}

// The reference is to the stored string, so it shows a later change of caption too.
const std::string& GroupBox::Caption() const { return impl_->Extra<GroupBoxExtra>().caption; }

void GroupBox::Attach() {
    impl_->widget = new QGroupBox(ToQ(impl_->Extra<GroupBoxExtra>().caption), impl_->window->impl().content);
}
