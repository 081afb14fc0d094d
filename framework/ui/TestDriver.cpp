/*
 * Drives windows much as a user would, by sending synthetic mouse, key, drag and close events to
 * the Qt widgets behind the controls, so that the normal signals and handlers run; menu items are
 * triggered directly. A call whose window or control has no widget does nothing. After acting, the
 * calls run the event loop, so queued work can finish before a test looks at the result. Grab,
 * IsShown and MenuTexts read the outcome back without input.
 */
#include "ui/TestDriver.h"

#include "graphics/GraphicsPrivate.h"
#include "ui/EditField.h"
#include "ui/Listbox.h"
#include "ui/PopupMenu.h"
#include "ui/TabPanel.h"
#include "ui/UiPrivate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>

namespace testdrive {

namespace {

// Null for a nil control or one that has no widget.
QWidget* WidgetOf(const Ref<Control>& c) { return c ? c->impl().widget.data() : nullptr; }

// A left click where a person would click: on whatever widget lies at that point of the
// window, so that a covered or hidden control does not get it.
void ClickAt(QWidget* w, QPoint local) {
    QWidget* top = w->window();
    QPoint at = w->mapTo(top, local);
    QWidget* target = top->childAt(at);
    if (!target) target = top;
    // The point is converted again for the target: with w at (20, 30), local (40, 10) is (60, 40)
    // in the window, and a target at (50, 35) is clicked at (10, 5).
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(top, at));
}

// Whether the item that ChooseMenuItem found was enabled.
bool menuItemEnabled = false;

void Activate(QWidget* w) {
    QWidget* top = w->window();
    QApplication::setActiveWindow(top);
}

} // namespace

void ProcessEvents(int ms) {
    QElapsedTimer clock;
    clock.start();
    // Runs at least one pass, even for 0 ms.
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents();
    } while (clock.elapsed() < ms);
}

bool WaitUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        // One last check, so a condition met during the final pass still counts.
        if (clock.elapsed() > timeoutMs) return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents();
    }
    return true;
}

void Click(const Ref<Control>& control) {
    QWidget* w = WidgetOf(control);
    if (!w) return;
    ClickAt(w, w->rect().center());
    ProcessEvents();
}

void TypeText(const Ref<EditField>& field, const std::string& text) {
    QWidget* w = WidgetOf(field);
    if (!w) return;
    Activate(w);
    w->setFocus(Qt::OtherFocusReason);
    // Selects the old text, so the first key replaces it; with no new text, Delete has to remove
    // it.
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    if (text.empty()) QTest::keyClick(w, Qt::Key_Delete);
    for (QChar ch : ToQ(text)) {
        // Printable ASCII only: "A" (0x41) becomes a key click, while "é" (0xE9) and control
        // characters such as a tab take the other branch.
        if (ch.unicode() >= 0x20 && ch.unicode() < 0x7F) {
            QTest::keyClick(w, char(ch.unicode()));
        } else {
            // Letters beyond ASCII arrive as text with no key code, as input methods send them.
            QTest::sendKeyEvent(QTest::Press, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    }
    ProcessEvents();
}

void ChooseRow(const Ref<PopupMenu>& popup, int row) {
    auto* box = qobject_cast<QComboBox*>(WidgetOf(popup));
    if (!box) return;
    ClickAt(box, box->rect().center());
    QAbstractItemView* view = box->view();
    // The list may take a while to open; after 2 seconds without it, no row is chosen.
    if (!WaitUntil([&] { return view->isVisible(); }, 2000)) return;
    // The pointer goes over the row, which the open list follows, and Return takes it (a click
    // this soon after the list opened would be taken for the opening click).
    QModelIndex index = view->model()->index(row, 0);
    QTest::mouseMove(view->viewport(), view->visualRect(index).center());
    // While the list is still placing itself the pointer may have landed on another row; the
    // row under the pointer is the list's current row, so make it the one meant.
    if (view->currentIndex() != index) view->setCurrentIndex(index);
    QTest::keyClick(view, Qt::Key_Return);
    WaitUntil([&] { return !view->isVisible(); }, 2000);
    ProcessEvents();
}

void SelectPanel(const Ref<TabPanel>& tab, int panel) {
    auto* t = qobject_cast<QTabWidget*>(WidgetOf(tab));
    if (!t) return;
    QTabBar* bar = t->tabBar();
    // tabRect is in the bar's coordinates, so the bar, not the tab widget, is passed to ClickAt.
    ClickAt(bar, bar->tabRect(panel).center());
    ProcessEvents();
}

void DropUris(const Ref<Listbox>& list, const std::vector<std::string>& uris, bool alsoText) {
    auto* view = qobject_cast<QAbstractItemView*>(WidgetOf(list));
    if (!view) return;
    QMimeData mime;
    QByteArray uriList;
    QStringList text;
    for (const auto& u : uris) {
        uriList += QByteArray::fromStdString(u) + "\r\n";
        text << ToQ(u);
    }
    mime.setData("text/uri-list", uriList);
    if (alsoText) mime.setText(text.join('\n'));
    // An item view takes drops on its viewport, not on its frame.
    QWidget* target = view->viewport();
    QPoint pos = target->rect().center();
    Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    QDragEnterEvent enter(pos, actions, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // As in a real drag, a refused enter or move ends it, and no drop follows.
    if (!enter.isAccepted()) return;
    QDragMoveEvent move(pos, actions, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    if (!move.isAccepted()) return;
    QDropEvent drop(QPointF(pos), actions, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    ProcessEvents();
}

std::string FileUri(const std::string& path) {
    // The encoded form is needed for a URI list: a space in the path becomes %20.
    return QUrl::fromLocalFile(ToQ(path)).toEncoded().toStdString();
}

void CloseByUser(const Ref<Window>& window) {
    if (!window || !window->impl().widget) return;
    // close() sends a close event, so the window can still refuse.
    window->impl().widget->close();
    ProcessEvents();
}

void PressKeys(const Ref<Window>& window, const std::string& keys) {
    if (!window || !window->impl().widget) return;
    QWidget* top = window->impl().widget;
    Activate(top);
    QKeySequence sequence(ToQ(keys), QKeySequence::PortableText);
    for (int i = 0; i < sequence.count(); ++i) {
        // Looked up for each key, since the one before may have moved the focus; focus in another
        // window does not count.
        QWidget* target = QApplication::focusWidget();
        if (!target || target->window() != top) target = top;
        QKeyCombination k = sequence[i];
        QTest::keyClick(target, k.key(), k.keyboardModifiers());
    }
    ProcessEvents();
}

bool ChooseMenuItem(const Ref<Window>& window, const std::string& text) {
    if (!window || !window->impl().menu) return false;
    std::function<bool(QMenu*)> find = [&](QMenu* menu) -> bool {
        for (QAction* a : menu->actions()) {
            if (a->menu()) {
                if (find(a->menu())) return true;
                continue;
            }
            // The whole text must match, with any "&" in it; an item with a submenu is searched,
            // never chosen itself.
            if (a->isSeparator() || FromQ(a->text()) != text) continue;
            // Handlers of aboutToShow may update the item's state, as on a real opening, so
            // enabled is read after it.
            emit menu->aboutToShow();
            bool enabled = a->isEnabled();
            emit menu->aboutToHide();
            if (enabled) a->trigger();
            // Set after trigger, because a handler that itself chose a menu item would overwrite
            // it.
            menuItemEnabled = enabled;
            return true;
        }
        return false;
    };
    // Stays false if no item matches, so the caller gets false for a missing and for a disabled
    // item alike.
    menuItemEnabled = false;
    for (QAction* a : window->impl().menu->actions())
        if (a->menu() && find(a->menu())) break;
    ProcessEvents();
    return menuItemEnabled;
}

Ref<Picture> Grab(const Ref<Window>& window) {
    if (!window || !window->impl().content) return nullptr;
    // grab() paints the widget itself, so other windows lying over it do not show in the picture.
    return FromQImage(window->impl().content->grab().toImage());
}

Ref<Picture> Grab(const Ref<Control>& control) {
    QWidget* w = WidgetOf(control);
    return w ? FromQImage(w->grab().toImage()) : nullptr;
}

bool IsShown(const Ref<Control>& control) {
    QWidget* w = WidgetOf(control);
    return w && w->isVisible();
}

std::vector<std::string> MenuTexts(const Ref<Window>& window) {
    std::vector<std::string> texts;
    if (!window || !window->impl().menu) return texts;
    // Lists each item before its submenu's entries, with no mark of depth; a shortcut follows the
    // text after a tab, as in "&Quit", tab, "Ctrl+Q".
    std::function<void(QMenu*)> walk = [&](QMenu* menu) {
        for (QAction* a : menu->actions()) {
            if (a->isSeparator()) {
                texts.push_back("-");
                continue;
            }
            std::string t = FromQ(a->text());
            if (!a->shortcut().isEmpty()) t += "\t" + FromQ(a->shortcut().toString(QKeySequence::PortableText));
            texts.push_back(t);
            if (a->menu()) walk(a->menu());
        }
    };
    for (QAction* a : window->impl().menu->actions()) {
        texts.push_back(FromQ(a->text()));
        if (a->menu()) walk(a->menu());
    }
    return texts;
}

} // namespace testdrive
