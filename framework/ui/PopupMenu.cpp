/*
 * Keeps the rows and the chosen index in its own record, which answers the getters, so they work
 * before the widget exists. Once Attach has built the combo box, row edits go to both. A choice
 * then takes one path: the box's index signal stores the new index and raises Change.
 */
#include "ui/PopupMenu.h"

#include "ui/UiPrivate.h"

#include <QComboBox>
#include <QSignalBlocker>

using namespace ui_private;

namespace {
struct PopupMenuExtra : ControlExtra {
    std::vector<std::string> rows;
    int32_t index = -1;
};

void AddTo(QComboBox* box, const std::string& text) {
    // A separator takes up an index in the box too, so box indices and positions in rows stay
    // equal.
    if (text == "-") box->insertSeparator(box->count());
    else box->addItem(ToQ(text));
}
} // namespace

PopupMenu::PopupMenu() { impl_->width = 120; }
PopupMenu::~PopupMenu() = default;

// Adding and deleting rows never raises Change: only a new choice does.
void PopupMenu::AddRow(const std::string& text) {
    Api([&] {
        auto& x = impl_->Extra<PopupMenuExtra>();
        x.rows.push_back(text);
        if (auto* box = qobject_cast<QComboBox*>(impl_->widget.data())) {
            // An empty box selects its first item by itself; the blocked signal hides that, and
            // setCurrentIndex puts the stored choice back, such as -1.
            QSignalBlocker block(box);
            AddTo(box, text);
            box->setCurrentIndex(x.index);
        }
    });
}

void PopupMenu::DeleteAllRows() {
    Api([&] {
        auto& x = impl_->Extra<PopupMenuExtra>();
        x.rows.clear();
        x.index = -1;
        if (auto* box = qobject_cast<QComboBox*>(impl_->widget.data())) {
            QSignalBlocker block(box);
            box->clear();
        }
    });
}

int32_t PopupMenu::ListCount() const {
    return Api([&] { return int32_t(impl_->Extra<PopupMenuExtra>().rows.size()); });
}

std::string PopupMenu::List(int32_t row) const {
    return Api([&] {
        auto& rows = impl_->Extra<PopupMenuExtra>().rows;
        return row >= 0 && row < int32_t(rows.size()) ? rows[std::size_t(row)] : std::string();
    });
}

int32_t PopupMenu::ListIndex() const { return Api([&] { return impl_->Extra<PopupMenuExtra>().index; }); }

void PopupMenu::ListIndex(int32_t row) {
    Api([&] {
        auto& x = impl_->Extra<PopupMenuExtra>();
        // A row out of range or a separator is ignored; -1 passes and clears the choice.
        if (row < -1 || row >= int32_t(x.rows.size()) || (row >= 0 && x.rows[std::size_t(row)] == "-")) return;
        if (row == x.index) return;
        if (auto* box = qobject_cast<QComboBox*>(impl_->widget.data())) {
            // The index is not stored here: the signal connected in Attach stores it and raises
            // Change.
            box->setCurrentIndex(row);
        } else {
            x.index = row;
            Change.Raise();
        }
    });
}

std::string PopupMenu::Text() const {
    return Api([&] {
        auto& x = impl_->Extra<PopupMenuExtra>();
        return x.index >= 0 && x.index < int32_t(x.rows.size()) ? x.rows[std::size_t(x.index)] : std::string();
    });
}

void PopupMenu::Attach() {
    auto& x = impl_->Extra<PopupMenuExtra>();
    auto* box = new QComboBox(impl_->window->impl().content);
    for (const auto& r : x.rows) AddTo(box, r);
    box->setCurrentIndex(x.index);
    // Connected after the rows and index are in, so building the box raises no Change.
    QObject::connect(box, &QComboBox::currentIndexChanged, box, impl_->Guarded([this, box] {
        impl_->Extra<PopupMenuExtra>().index = box->currentIndex();
        Change.Raise();
    }));
    impl_->widget = box;
}
