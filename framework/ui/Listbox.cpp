/*
 * Keeps a list's rows, headings and settings in ListboxExtra and mirrors them in a tree widget
 * once Attach has made one. Setters change the stored data first and then the widget, if there is
 * one; getters read the stored data alone, so a list may be filled before it is attached. Row i of
 * the data is top-level item i of the tree, and code that adds or removes rows must keep the two
 * in step. File drops run the other way: the widget filters the dragged files, and its onDrop
 * callback wraps them in a DragItem and raises DropObject.
 */
#include "ui/Listbox.h"

#include "core/Exceptions.h"
#include "core/Strings.h"
#include "files/FolderItem.h"
#include "graphics/GraphicsPrivate.h"
#include "ui/DragItem.h"
#include "ui/FileType.h"
#include "ui/UiPrivate.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QUrl>

#include <unistd.h>

using namespace ui_private;

namespace {

// Both vectors may be shorter than the column count: readers take a missing entry as empty, and
// writers grow the vector as needed.
struct Row {
    std::vector<std::string> cells;
    std::vector<Variant> tags;
    Ref<Picture> picture;
};

struct ListboxExtra : ControlExtra {
    int32_t columns = 1;
    std::string widths;
    bool heading = false;
    std::vector<std::string> headings;
    std::vector<Row> rows;
    // The row added last; -1 until there is one and again after DeleteAllRows.
    int32_t last = -1;
    std::vector<std::string> acceptedTypes;
};

// What a file drop may deliver, by the accepted file types' names.
bool Accepts(const std::vector<std::string>& types, const FolderItem& item) {
    bool directory = item.Directory();
    for (const auto& name : types) {
        Ref<FileType> type = FindFileType(name);
        // Registered types come first, so "any" and "folder" have their built-in meaning only
        // while no type is registered under that name. Other unregistered names match nothing.
        if (!type) {
            if (name == "any") return true;
            if (name == "folder" && directory) return true;
            continue;
        }
        // This type takes folders as well as files, so it is tested before folders are ruled out
        // below.
        if (type->MacType() == "????") return true;
        if (type->MacType() == "FOLD") {
            if (directory) return true;
            continue;
        }
        if (directory) continue;
        auto extensions = type->ExtensionList();
        // A type without extensions takes any file, but no folder.
        if (extensions.empty()) return true;
        for (const auto& e : extensions)
            if (EndsWithIgnoringCase(item.Name(), e)) return true;
    }
    return false;
}

bool IsLocalHost(const QString& host) {
    if (host.isEmpty() || host.compare("localhost", Qt::CaseInsensitive) == 0) return true;
    // The last byte is kept out of the call and stays zero, so the name is terminated even if it
    // is cut short.
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0) return false;
    return host.compare(QString::fromLocal8Bit(name), Qt::CaseInsensitive) == 0;
}

// The local files of a drag's text/uri-list; other URLs (other hosts, other schemes) are
// dropped, and a drag that carries no URL list gives nothing even if it carries text.
std::vector<std::string> LocalPaths(const QMimeData* mime) {
    std::vector<std::string> paths;
    if (!mime || !mime->hasFormat("text/uri-list")) return paths;
    for (const QUrl& url : mime->urls()) {
        if (url.scheme().compare("file", Qt::CaseInsensitive) != 0 || !IsLocalHost(url.host())) continue;
        QString path = url.path(QUrl::FullyDecoded);
        while (path.size() > 1 && path.endsWith('/')) path.chop(1);
        if (path.isEmpty() || !path.startsWith('/')) continue;
        paths.push_back(FromQ(path));
    }
    return paths;
}

// Rows tall enough for a whole 16 x 16 row picture, whatever the font.
class RowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        s.setHeight(std::max(s.height(), 18));
        return s;
    }
};

// The list's tree widget: headings, column shares of its width, and file drops.
class ListWidget : public QTreeWidget {
public:
    ListWidget(Control::Impl* c, QWidget* parent) : QTreeWidget(parent), control(c), link(c->link) {}
    Control::Impl* control;
    OwnerLink link;
    std::function<void(std::vector<Ref<FolderItem>>)> onDrop;

    // The event handlers below call this only after locking the link, since the widget holds a
    // bare pointer to the control.
    ListboxExtra& X() { return control->Extra<ListboxExtra>(); }

    // In a viewport 200 wide with three columns, "25%,60,*" gives the first column 50 pixels and
    // the second 60. The last column is left out, whatever its entry, because the header stretches
    // it over the rest.
    void ApplyWidths() {
        int32_t total = viewport()->width();
        int32_t n = columnCount();
        QStringList parts = ToQ(X().widths).split(',');
        for (int32_t i = 0; i < n - 1 && i < parts.size(); ++i) {
            QString p = parts[i].trimmed();
            // An empty entry or "*" leaves the column's width as it is, and so does one that does
            // not give a number above 0.
            if (p.isEmpty() || p == "*") continue;
            int32_t w = p.endsWith('%') ? int32_t(total * p.chopped(1).toDouble() / 100.0) : p.toInt();
            if (w > 0) header()->resizeSection(i, w);
        }
    }

protected:
    void resizeEvent(QResizeEvent* e) override {
        QTreeWidget::resizeEvent(e);
        Ref<Object> keep;
        // Shares in percent follow the new width. Columns with a set width are put back to it,
        // even if the user has dragged them.
        if (link.Lock(keep)) ApplyWidths();
    }
    void dragEnterEvent(QDragEnterEvent* e) override {
        Ref<Object> keep;
        // The accepted types are not compared yet: any local file lets the drag in, and the drop
        // sorts them out.
        if (link.Lock(keep) && !X().acceptedTypes.empty() && !LocalPaths(e->mimeData()).empty()) e->acceptProposedAction();
        else e->ignore();
    }
    // Answers as on entering; the base class would judge the move by the tree's own item drops.
    void dragMoveEvent(QDragMoveEvent* e) override {
        Ref<Object> keep;
        if (link.Lock(keep) && !X().acceptedTypes.empty() && !LocalPaths(e->mimeData()).empty()) e->acceptProposedAction();
        else e->ignore();
    }
    void dropEvent(QDropEvent* e) override {
        Ref<Object> keep;
        if (!link.Lock(keep)) return e->ignore();
        // Files of other types are left out and the rest keep their order. If none remains the
        // drop is refused, so onDrop never gets an empty list.
        std::vector<Ref<FolderItem>> items;
        if (!X().acceptedTypes.empty())
            for (const auto& path : LocalPaths(e->mimeData())) {
                auto item = New<FolderItem>(path);
                if (Accepts(X().acceptedTypes, *item)) items.push_back(item);
            }
        if (items.empty()) return e->ignore();
        e->acceptProposedAction();
        if (onDrop) onDrop(std::move(items));
    }
};

// Null until the control is attached, so callers test the result. The cast relies on Attach
// storing nothing but a ListWidget.
ListWidget* List(Control::Impl& c) { return static_cast<ListWidget*>(c.widget.data()); }

QIcon RowIcon(const Ref<Picture>& picture) {
    if (!picture) return QIcon();
    QImage image = ToQImage(*picture);
    // The picture is stretched to the square without keeping its proportions: one of 32 x 8
    // becomes 16 x 16.
    if (image.width() != 16 || image.height() != 16)
        image = image.scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return QIcon(QPixmap::fromImage(image));
}

// Valid rows run from 0 to the row count less 1, and columns likewise. Callers run this before
// they index the rows or ask the tree for an item, which would be null for a row that is not
// there.
void CheckCell(const ListboxExtra& x, int32_t row, int32_t column) {
    if (row < 0 || row >= int32_t(x.rows.size()) || column < 0 || column >= x.columns)
        throw OutOfBoundsException("list cell " + std::to_string(row) + ", " + std::to_string(column) +
                                   " is outside the list");
}

void ApplyHeadings(ListWidget* w, const ListboxExtra& x) {
    QStringList labels;
    // Makes exactly one label per column. A column without a heading gets an empty label in place
    // of the number Qt would show, and surplus headings are held back, as more labels would add
    // columns to the tree.
    for (int32_t i = 0; i < x.columns; ++i)
        labels << (i < int32_t(x.headings.size()) ? ToQ(x.headings[std::size_t(i)]) : QString());
    w->setHeaderLabels(labels);
    w->setHeaderHidden(!x.heading);
}

} // namespace

Listbox::Listbox() {
    impl_->width = 100;
    impl_->height = 100;
}
Listbox::~Listbox() = default;

void Listbox::ColumnCount(int32_t n) {
    Api([&] {
        auto& x = impl_->Extra<ListboxExtra>();
        // A list has at least one column, which lets the row pictures count on column 0. Existing
        // rows are not resized here; the cell methods cope with short ones.
        x.columns = std::max(1, n);
        if (auto* w = List(*impl_)) {
            w->setColumnCount(x.columns);
            ApplyHeadings(w, x);
            w->ApplyWidths();
        }
    });
}

int32_t Listbox::ColumnCount() const { return Api([&] { return impl_->Extra<ListboxExtra>().columns; }); }

void Listbox::ColumnWidths(const std::string& widths) {
    Api([&] {
        impl_->Extra<ListboxExtra>().widths = widths;
        if (auto* w = List(*impl_)) w->ApplyWidths();
    });
}

void Listbox::HasHeading(bool on) {
    Api([&] {
        auto& x = impl_->Extra<ListboxExtra>();
        x.heading = on;
        if (auto* w = List(*impl_)) ApplyHeadings(w, x);
    });
}

void Listbox::Heading(int32_t column, const std::string& text) {
    Api([&] {
        auto& x = impl_->Extra<ListboxExtra>();
        if (column < 0 || column >= x.columns) throw OutOfBoundsException("no such list column");
        // Setting heading 2 first leaves headings 0 and 1 empty.
        if (int32_t(x.headings.size()) <= column) x.headings.resize(std::size_t(column) + 1);
        x.headings[std::size_t(column)] = text;
        if (auto* w = List(*impl_)) ApplyHeadings(w, x);
    });
}

// Only the first line is used: its tab-separated parts replace all the headings. "Name\tSize"
// followed by more lines gives "Name" and "Size". Neither the column count nor whether the
// headings show is changed.
void Listbox::InitialValue(const std::string& text) {
    Api([&] {
        auto& x = impl_->Extra<ListboxExtra>();
        std::string firstLine = text.substr(0, text.find_first_of("\r\n"));
        x.headings.clear();
        for (const QString& h : ToQ(firstLine).split('\t')) x.headings.push_back(FromQ(h));
        if (auto* w = List(*impl_)) ApplyHeadings(w, x);
    });
}

void Listbox::AddRow(const std::string& column0) {
    Api([&] {
        auto& x = impl_->Extra<ListboxExtra>();
        // The row starts with one cell, whatever the column count, and with an empty tag for each
        // column.
        x.rows.push_back(Row{{column0}, std::vector<Variant>(std::size_t(x.columns)), nullptr});
        x.last = int32_t(x.rows.size()) - 1;
        if (auto* w = List(*impl_)) {
            // Constructing the item with the tree as its parent appends it, so its index equals
            // LastIndex.
            auto* item = new QTreeWidgetItem(w);
            item->setText(0, ToQ(column0));
        }
    });
}

void Listbox::DeleteAllRows() {
    Api([&] {
        auto& x = impl_->Extra<ListboxExtra>();
        x.rows.clear();
        x.last = -1;
        if (auto* w = List(*impl_)) w->clear();
    });
}

int32_t Listbox::ListCount() const {
    return Api([&] { return int32_t(impl_->Extra<ListboxExtra>().rows.size()); });
}

int32_t Listbox::LastIndex() const { return Api([&] { return impl_->Extra<ListboxExtra>().last; }); }

std::string Listbox::Cell(int32_t row, int32_t column) const {
    return Api([&] {
        auto& x = impl_->Extra<ListboxExtra>();
        CheckCell(x, row, column);
        auto& cells = x.rows[std::size_t(row)].cells;
        // A cell that exists by the column count but was never set reads as an empty string.
        return std::size_t(column) < cells.size() ? cells[std::size_t(column)] : std::string();
    });
}

void Listbox::Cell(int32_t row, int32_t column, const std::string& text) {
    Api([&] {
        auto& x = impl_->Extra<ListboxExtra>();
        CheckCell(x, row, column);
        auto& cells = x.rows[std::size_t(row)].cells;
        if (cells.size() <= std::size_t(column)) cells.resize(std::size_t(column) + 1);
        cells[std::size_t(column)] = text;
        if (auto* w = List(*impl_)) w->topLevelItem(row)->setText(column, ToQ(text));
    });
}

Variant Listbox::CellTag(int32_t row, int32_t column) const {
    return Api([&] {
        auto& x = impl_->Extra<ListboxExtra>();
        CheckCell(x, row, column);
        auto& tags = x.rows[std::size_t(row)].tags;
        return std::size_t(column) < tags.size() ? tags[std::size_t(column)] : Variant();
    });
}

// Tags live in the stored rows only; the tree knows nothing of them.
void Listbox::CellTag(int32_t row, int32_t column, const Variant& tag) {
    Api([&] {
        auto& x = impl_->Extra<ListboxExtra>();
        CheckCell(x, row, column);
        auto& tags = x.rows[std::size_t(row)].tags;
        if (tags.size() <= std::size_t(column)) tags.resize(std::size_t(column) + 1);
        tags[std::size_t(column)] = tag;
    });
}

Ref<Picture> Listbox::RowPicture(int32_t row) const {
    return Api([&] {
        auto& x = impl_->Extra<ListboxExtra>();
        // Column 0 is always there, so this checks the row alone.
        CheckCell(x, row, 0);
        return x.rows[std::size_t(row)].picture;
    });
}

void Listbox::RowPicture(int32_t row, const Ref<Picture>& picture) {
    Api([&] {
        auto& x = impl_->Extra<ListboxExtra>();
        CheckCell(x, row, 0);
        x.rows[std::size_t(row)].picture = picture;
        // A nil picture gives an empty icon, which removes the one shown before.
        if (auto* w = List(*impl_)) w->topLevelItem(row)->setIcon(0, RowIcon(picture));
    });
}

void Listbox::AcceptFileDrop(const std::string& fileTypeName) {
    Api([&] {
        auto& x = impl_->Extra<ListboxExtra>();
        // Naming a type twice has no further effect.
        for (const auto& t : x.acceptedTypes)
            if (t == fileTypeName) return;
        x.acceptedTypes.push_back(fileTypeName);
        if (auto* w = List(*impl_)) {
            w->setAcceptDrops(true);
            // Drag events of a scrolling widget arrive at its viewport, so both must accept drops.
            w->viewport()->setAcceptDrops(true);
        }
    });
}

void Listbox::Attach() {
    auto& x = impl_->Extra<ListboxExtra>();
    auto* w = new ListWidget(impl_.get(), impl_->window->impl().content);
    w->setRootIsDecorated(false);
    // The tree then measures one row and uses its height for all, which holds because RowDelegate
    // sets the same minimum for each.
    w->setUniformRowHeights(true);
    w->setItemsExpandable(false);
    w->setSelectionMode(QAbstractItemView::SingleSelection);
    w->setEditTriggers(QAbstractItemView::NoEditTriggers);
    w->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    w->setIconSize(QSize(16, 16));
    w->setItemDelegate(new RowDelegate(w));
    w->header()->setStretchLastSection(true);
    w->header()->setSectionsMovable(false);
    w->setColumnCount(x.columns);
    ApplyHeadings(w, x);
    bool drops = !x.acceptedTypes.empty();
    w->setAcceptDrops(drops);
    w->viewport()->setAcceptDrops(drops);
    // Rows added before attaching get their items here, in the same order, so that row and item
    // indexes agree from the start.
    for (std::size_t i = 0; i < x.rows.size(); ++i) {
        auto* item = new QTreeWidgetItem(w);
        for (std::size_t c = 0; c < x.rows[i].cells.size(); ++c) item->setText(int(c), ToQ(x.rows[i].cells[c]));
        item->setIcon(0, RowIcon(x.rows[i].picture));
    }
    // The items are never empty here, so the DragItem starts on a file, and the handler reaches
    // the others by NextItem.
    w->onDrop = [this](std::vector<Ref<FolderItem>> items) {
        auto drag = New<DragItem>(std::move(items));
        Dispatch([&] { DropObject.Raise(drag, 0); });
    };
    // From here on List finds the widget, and the setters update it along with the stored data.
    impl_->widget = w;
}
