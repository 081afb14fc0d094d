/*
 * Keeps a text field's text, colours and border in EditFieldExtra so that they can be set before
 * the QLineEdit exists. Attach builds the widget from these values; from then on the widget's text
 * is the one read, and each change of it is copied back to the extra. TextChange comes from the
 * widget's signal when there is a widget, and from the setter when there is none.
 */
#include "ui/EditField.h"

#include "ui/UiPrivate.h"

#include <QLineEdit>

using namespace ui_private;

namespace {
struct EditFieldExtra : ControlExtra {
    std::string text;
    Color back = Color::RGB(255, 255, 255);
    Color fore;
    bool border = true;
};

void Apply(QLineEdit* e, const EditFieldExtra& x) {
    QPalette p = e->palette();
    p.setColor(QPalette::Base, QColor(x.back.Red(), x.back.Green(), x.back.Blue()));
    p.setColor(QPalette::Text, QColor(x.fore.Red(), x.fore.Green(), x.fore.Blue()));
    e->setPalette(p);
    e->setFrame(x.border);
}
} // namespace

EditField::EditField() { impl_->width = 80; impl_->height = 22; }
EditField::~EditField() = default;

std::string EditField::Text() const {
    return Api([&] {
        auto* e = qobject_cast<QLineEdit*>(impl_->widget.data());
        return e ? FromQ(e->text()) : impl_->Extra<EditFieldExtra>().text;
    });
}

// Both branches raise TextChange only when the text differs. QLineEdit emits textChanged only on a
// real change, and the handler connected in Attach raises the event, so raising it here too would
// report one change twice.
void EditField::Text(const std::string& text) {
    Api([&] {
        auto& x = impl_->Extra<EditFieldExtra>();
        if (auto* e = qobject_cast<QLineEdit*>(impl_->widget.data())) {
            e->setText(ToQ(text));
        } else if (x.text != text) {
            x.text = text;
            TextChange.Raise();
        }
    });
}

void EditField::BackColor(Color c) {
    Api([&] {
        impl_->Extra<EditFieldExtra>().back = c;
        if (auto* e = qobject_cast<QLineEdit*>(impl_->widget.data())) Apply(e, impl_->Extra<EditFieldExtra>());
    });
}

void EditField::TextColor(Color c) {
    Api([&] {
        impl_->Extra<EditFieldExtra>().fore = c;
        if (auto* e = qobject_cast<QLineEdit*>(impl_->widget.data())) Apply(e, impl_->Extra<EditFieldExtra>());
    });
}

void EditField::Border(bool on) {
    Api([&] {
        impl_->Extra<EditFieldExtra>().border = on;
        if (auto* e = qobject_cast<QLineEdit*>(impl_->widget.data())) Apply(e, impl_->Extra<EditFieldExtra>());
    });
}

void EditField::Attach() {
    auto& x = impl_->Extra<EditFieldExtra>();
    auto* e = new QLineEdit(ToQ(x.text), impl_->window->impl().content);
    Apply(e, x);
    // Connected after the widget has got its first text, so attaching raises no TextChange. The
    // copy is stored before the event is raised.
    QObject::connect(e, &QLineEdit::textChanged, e, impl_->Guarded([this, e] {
        impl_->Extra<EditFieldExtra>().text = FromQ(e->text());
        TextChange.Raise();
    }));
    impl_->widget = e;
}
