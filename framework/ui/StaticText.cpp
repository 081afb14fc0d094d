/*
 * Stores text, alignment, colour and line mode in a record, so setters work before the label
 * exists, and Attach builds the label from it. Text goes straight to the label; the other three
 * settings go through Apply, which sets the whole look from the record each time, so the order of
 * those calls does not matter.
 */
#include "ui/StaticText.h"

#include "ui/UiPrivate.h"

#include <QLabel>

using namespace ui_private;

namespace {
struct StaticTextExtra : ControlExtra {
    std::string text;
    int32_t align = StaticText::AlignDefault;
    Color colour;
    bool multiLine = false;
};

void Apply(QLabel* l, const StaticTextExtra& x) {
    // AlignDefault and unknown numbers fall through to left. A centred multi-line label gets
    // AlignHCenter with AlignTop; a single line stays in the vertical middle.
    Qt::Alignment h = x.align == StaticText::AlignCenter  ? Qt::AlignHCenter
                      : x.align == StaticText::AlignRight ? Qt::AlignRight
                                                          : Qt::AlignLeft;
    l->setAlignment(h | (x.multiLine ? Qt::AlignTop : Qt::AlignVCenter));
    l->setWordWrap(x.multiLine);
    // Edits a copy of the label's palette, so only the text colour changes.
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(x.colour.Red(), x.colour.Green(), x.colour.Blue()));
    l->setPalette(p);
}
} // namespace

StaticText::StaticText() { impl_->width = 100; }
StaticText::~StaticText() = default;

std::string StaticText::Text() const { return Api([&] { return impl_->Extra<StaticTextExtra>().text; }); }

void StaticText::Text(const std::string& text) {
    Api([&] {
        impl_->Extra<StaticTextExtra>().text = text;
        if (auto* l = qobject_cast<QLabel*>(impl_->widget.data())) l->setText(ToQ(text));
    });
}

void StaticText::TextAlign(int32_t align) {
    Api([&] {
        impl_->Extra<StaticTextExtra>().align = align;
        if (auto* l = qobject_cast<QLabel*>(impl_->widget.data())) Apply(l, impl_->Extra<StaticTextExtra>());
    });
}

void StaticText::TextColor(Color c) {
    Api([&] {
        impl_->Extra<StaticTextExtra>().colour = c;
        if (auto* l = qobject_cast<QLabel*>(impl_->widget.data())) Apply(l, impl_->Extra<StaticTextExtra>());
    });
}

void StaticText::MultiLine(bool on) {
    Api([&] {
        impl_->Extra<StaticTextExtra>().multiLine = on;
        if (auto* l = qobject_cast<QLabel*>(impl_->widget.data())) Apply(l, impl_->Extra<StaticTextExtra>());
    });
}

void StaticText::Attach() {
    auto& x = impl_->Extra<StaticTextExtra>();
    auto* l = new QLabel(ToQ(x.text), impl_->window->impl().content);
    // QLabel otherwise guesses the format and would show text that looks like HTML as markup.
    l->setTextFormat(Qt::PlainText);
    Apply(l, x);
    impl_->widget = l;
}
