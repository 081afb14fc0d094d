/*
 * Connects Window objects to their Qt widgets and keeps the list of open windows. Add and
 * Construct create the widget on first need; Construct then runs the layout hooks, marks the
 * window open, lists it, raises the Open events and shows it. Closing by the user or by the
 * program ends in FinishClose, which hides the window, takes it off the list and raises Closed.
 * Sizes given by callers are content sizes, so the menu bar's height is added when they reach the
 * widget and subtracted when Height is read.
 */
#include "ui/Window.h"

#include "ui/Application.h"
#include "ui/MenuItem.h"
#include "ui/UiPrivate.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QShowEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <mutex>
#include <set>

using namespace ui_private;

namespace {

// Every Window object alive, so that RuntimeExit can take the widgets down while the toolkit
// is still there.
std::mutex liveMutex;
// Allocated once and not freed, so a Window destroyed during static destruction can still erase
// itself. Hold liveMutex for each use, because a Window may be destroyed on a worker thread.
std::set<Window::Impl*>& LiveWindows() {
    static auto* s = new std::set<Window::Impl*>;
    return *s;
}

// The reference keeps a listed window alive even when no one else holds it. The type is the key
// FindOpenWindow compares: the one passed to RegisterWindow, or the object's dynamic type when
// AddToWindowList made the entry.
struct ListEntry {
    Ref<Window> window;
    std::type_index type;
};

// The framework's window list; touched only on the UI thread.
std::vector<ListEntry>& WindowList() {
    static auto* list = new std::vector<ListEntry>;
    return *list;
}

enum class EditCommand { None, Undo, Cut, Copy, Paste, Clear, SelectAll };

EditCommand EditCommandOf(const std::string& name) {
    if (name == "EditUndo") return EditCommand::Undo;
    if (name == "EditCut") return EditCommand::Cut;
    if (name == "EditCopy") return EditCommand::Copy;
    if (name == "EditPaste") return EditCommand::Paste;
    if (name == "EditClear") return EditCommand::Clear;
    if (name == "EditSelectAll") return EditCommand::SelectAll;
    return EditCommand::None;
}

QLineEdit* FocusedField() { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }

// Cut and Copy need a selection in a field with normal echo, so text in a password field cannot
// reach the clipboard. Clear tests the selection directly, because deleting hidden text reveals
// nothing.
bool CanDo(EditCommand c, QLineEdit* f) {
    if (!f) return false;
    bool writable = !f->isReadOnly() && f->isEnabled();
    bool selection = f->hasSelectedText() && f->echoMode() == QLineEdit::Normal;
    switch (c) {
    case EditCommand::Undo: return writable && f->isUndoAvailable();
    case EditCommand::Cut: return writable && selection;
    case EditCommand::Copy: return selection;
    case EditCommand::Paste: {
        const QClipboard* clip = QGuiApplication::clipboard();
        return writable && clip && !clip->text().isEmpty();
    }
    case EditCommand::Clear: return writable && f->hasSelectedText();
    case EditCommand::SelectAll: return !f->text().isEmpty();
    case EditCommand::None: return false;
    }
    return false;
}

void Perform(EditCommand c) {
    QLineEdit* f = FocusedField();
    if (!CanDo(c, f)) return;
    switch (c) {
    case EditCommand::Undo: f->undo(); break;
    case EditCommand::Cut: f->cut(); break;
    case EditCommand::Copy: f->copy(); break;
    case EditCommand::Paste: f->paste(); break;
    case EditCommand::Clear: f->del(); break;
    case EditCommand::SelectAll: f->selectAll(); break;
    case EditCommand::None: break;
    }
}

// "Cmd+Q" names the menu-command key, which is Ctrl here.
QKeySequence ShortcutOf(const std::string& text) {
    QString s = ToQ(text);
    s.replace("Cmd+", "Ctrl+", Qt::CaseInsensitive);
    s.replace("Command+", "Ctrl+", Qt::CaseInsensitive);
    return QKeySequence(s, QKeySequence::PortableText);
}

// Fills one menu and calls itself for each item that has children; such an item becomes a submenu
// and gets no action of its own. Each level gathers its own edit actions, so opening a submenu
// updates just the items in it.
void AddItems(QMenu* menu, const Ref<MenuItem>& parent) {
    std::vector<std::pair<QAction*, EditCommand>> editActions;
    for (int32_t i = 0; i < parent->Count(); ++i) {
        Ref<MenuItem> item = parent->Item(i);
        if (!item) continue;
        if (item->Text() == "-") {
            menu->addSeparator();
            continue;
        }
        if (item->Count() > 0) {
            AddItems(menu->addMenu(ToQ(item->Text())), item);
            continue;
        }
        QAction* action = menu->addAction(ToQ(item->Text()));
        if (!item->KeyboardShortcut().empty()) action->setShortcut(ShortcutOf(item->KeyboardShortcut()));
        // The name selects a built-in edit command only while AutoEnable is set; otherwise an item
        // named "EditCopy" gets no copy behaviour.
        EditCommand edit = item->AutoEnable() ? EditCommandOf(item->Name()) : EditCommand::None;
        bool quit = std::dynamic_pointer_cast<QuitMenuItem>(item) != nullptr;
        if (edit != EditCommand::None) editActions.emplace_back(action, edit);
        QObject::connect(action, &QAction::triggered, action, [edit, quit] {
            if (quit) Quit();
            else if (edit != EditCommand::None) Perform(edit);
        });
    }
    if (editActions.empty()) return;
    // The menu shows which edit commands the focused field can take; between showings the
    // items stay enabled so that their shortcuts reach Perform, which checks again.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [editActions] {
        QLineEdit* f = FocusedField();
        for (auto& [action, c] : editActions) action->setEnabled(CanDo(c, f));
    });
    QObject::connect(menu, &QMenu::aboutToHide, menu, [editActions] {
        for (auto& [action, c] : editActions) action->setEnabled(true);
    });
}

} // namespace

WindowWidget::WindowWidget(Window::Impl* owner) : impl(owner) { setAttribute(Qt::WA_DeleteOnClose, false); }

// Decides whether a close request goes through. CancelClose is asked only when the request did not
// come from Window::Close. A window that is not open is accepted at once, so Closed is not raised
// twice.
void WindowWidget::closeEvent(QCloseEvent* e) {
    Ref<Object> keep;
    // keep must live to the end of this function: FinishClose removes the list entry, which may
    // hold the only other reference to the window.
    if (!link.Lock(keep)) return e->accept();
    if (!impl->open) return e->accept();
    if (!impl->closingByProgram) {
        bool cancel = false;
        // If CancelClose throws, Dispatch deals with the exception, cancel stays false and the
        // close goes ahead.
        Dispatch([&] { cancel = impl->AskCancelClose(); });
        if (cancel) return e->ignore();
    }
    e->accept();
    if (impl->closingByProgram) return impl->FinishClose();
    Dispatch([&] { impl->FinishClose(); });
    // The user closed the last window of a running program: that ends it, as users expect.
    if (InEventLoop() && WindowCount() == 0) Quit();
}

// Gets the keys that the focused control left unhandled. The keypad modifier is masked out so that
// Enter on the numeric keypad counts as a plain key, while Ctrl+Enter goes on to the base class.
void WindowWidget::keyPressEvent(QKeyEvent* e) {
    Ref<Object> keep;
    if (!link.Lock(keep)) return;
    bool plain = (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        PressDefaultButton(*impl, false);
        return;
    }
    if (plain && e->key() == Qt::Key_Escape) {
        PressDefaultButton(*impl, true);
        return;
    }
    QWidget::keyPressEvent(e);
}

void WindowWidget::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Ref<Object> keep;
    if (!link.Lock(keep)) return;
    impl->LayoutControls();
}

void WindowWidget::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    Ref<Object> keep;
    if (!link.Lock(keep)) return;
    // The menu bar may take another height once it is styled for showing; the content keeps
    // the size the window was given.
    if (impl->MenuHeight() != impl->appliedMenuHeight) impl->ApplySize();
}

// Uses the size hint, not the current height, because LayoutControls gives the bar its geometry
// from this very value. Without a menu bar it is 0, so callers can add it unconditionally.
int32_t Window::Impl::MenuHeight() const { return menu ? menu->sizeHint().height() : 0; }

// Does nothing when the widget exists, so Add and Construct may both call it. The menu is built
// before ApplySize, which needs its height to work out the outer size.
void Window::Impl::MakeWidget() {
    if (widget) return;
    widget = new WindowWidget(this);
    widget->link = link;
    content = new QWidget(widget);
    content->setAutoFillBackground(false);
    widget->setWindowTitle(ToQ(title));
    ApplyFlags();
    BuildMenu();
    ApplySize();
    if (positioned) widget->move(left, top);
}

void Window::Impl::ApplyFlags() {
    if (!widget) return;
    bool wasVisible = widget->isVisible();
    Qt::WindowFlags flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if (frame == 3) flags |= Qt::Dialog;
    else flags |= Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint;
    widget->setWindowFlags(flags);
    // setWindowFlags hides a widget, so one that was on screen has to be shown again.
    if (wasVisible) widget->show();
}

// Turns content sizes into widget sizes. With a menu bar 22 high, a content height of 300 gives a
// widget height of 322, and height limits of 64 and 32000 become 86 and 32022. The maximum is
// capped at the largest size Qt accepts.
void Window::Impl::ApplySize() {
    if (!widget) return;
    int32_t mh = MenuHeight();
    appliedMenuHeight = mh;
    if (resizeable) {
        widget->setMinimumSize(std::max(0, minWidth), std::max(0, minHeight) + mh);
        widget->setMaximumSize(std::min(maxWidth, QWIDGETSIZE_MAX), std::min(maxHeight + mh, QWIDGETSIZE_MAX));
        widget->resize(width, height + mh);
    } else {
        widget->setFixedSize(width, height + mh);
    }
    // Called directly because a resize to the same size sends no resize event, though the menu
    // bar's height may have changed.
    LayoutControls();
}

// Rebuilds from scratch: the old menus are deleted first, and their actions and shortcuts go with
// them. Call ApplySize afterwards when the widget already has a size, since the menu height may
// differ.
void Window::Impl::BuildMenu() {
    if (!widget) return;
    delete menu.data();
    menu = nullptr;
    delete shortcutMenu.data();
    shortcutMenu = nullptr;
    if (menuBar) {
        menu = new QMenuBar(widget);
        for (int32_t i = 0; i < menuBar->Count(); ++i) {
            Ref<MenuItem> title = menuBar->Item(i);
            if (!title) continue;
            AddItems(menu->addMenu(ToQ(title->Text())), title);
        }
        menu->show();
    } else if (auto app = CurrentApplication(); app && app->MenuBar()) {
        // A window that names no menu bar shows none, yet the application's keyboard commands
        // (Ctrl+Q above all) still reach it, as they would through a shared menu bar.
        auto* hidden = new QMenu(widget);
        AddItems(hidden, app->MenuBar());
        // Walks the menu tree with a stack and adds each plain action to the window widget.
        // Shortcuts work through the widget an action is attached to, and the hidden menu is not
        // shown to provide that.
        std::vector<QMenu*> pending{hidden};
        while (!pending.empty()) {
            QMenu* m = pending.back();
            pending.pop_back();
            for (QAction* a : m->actions()) {
                if (a->menu()) pending.push_back(a->menu());
                else if (!a->isSeparator()) widget->addAction(a);
            }
        }
        shortcutMenu = hidden;
    }
}

// Places the menu bar across the top and the content area under it, then lets each control
// recompute its bounds. The content height stops at 0 when the widget is lower than the menu bar.
void Window::Impl::LayoutControls() {
    if (!widget) return;
    int32_t mh = MenuHeight();
    if (menu) menu->setGeometry(0, 0, widget->width(), mh);
    content->setGeometry(0, mh, widget->width(), std::max(0, widget->height() - mh));
    for (auto& c : controls) c->impl().ApplyGeometry();
}

void Window::Impl::ApplyControlStates() {
    for (auto& c : controls) c->impl().ApplyState();
}

bool Window::Impl::AskCancelClose() { return self->CancelClose(); }

// Runs once per opening: open is cleared before anything else, so a second call, or one made from
// a Closed handler, returns at once. The caller must hold a reference to the window, because
// leaving the list may drop the last other one before Closed runs.
void Window::Impl::FinishClose() {
    if (!open) return;
    open = false;
    visible = false;
    if (widget) widget->hide();
    // A closed window's timers stop with it.
    for (auto& c : controls)
        if (auto* t = qobject_cast<QTimer*>(c->impl().object.data())) t->stop();
    RemoveFromWindowList(self);
    self->Closed();
}

namespace ui_private {

// A window already listed keeps its entry, and with it the type that RegisterWindow was given.
void AddToWindowList(const Ref<Window>& w) {
    auto& list = WindowList();
    for (auto& e : list)
        if (e.window == w) return;
    list.push_back({w, std::type_index(typeid(*w))});
}

void RemoveFromWindowList(Window* w) {
    auto& list = WindowList();
    // The entry's reference may be the window's last one: release it after the list is sound.
    Ref<Window> keep;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->window.get() == w) {
            keep = it->window;
            list.erase(it);
            break;
        }
}

// The pointers are copied under the lock and deleted after it is released, since liveMutex is not
// recursive and a Window destroyed along the way would take it again. A QPointer reads null if its
// widget has gone in the meantime.
void DestroyAllWidgets() {
    std::vector<QPointer<WindowWidget>> widgets;
    {
        std::lock_guard<std::mutex> lock(liveMutex);
        for (Window::Impl* w : LiveWindows()) widgets.push_back(w->widget);
    }
    for (auto& w : widgets) delete w.data();
}

} // namespace ui_private

Window::Window() : impl_(std::make_unique<Impl>()) {
    impl_->self = this;
    std::lock_guard<std::mutex> lock(liveMutex);
    LiveWindows().insert(impl_.get());
}

// A widget may be deleted only on the UI thread, so from a worker it is left to the event loop.
// Until then its link fails to lock for a window owned by a Ref, which keeps its events away from
// the destroyed Impl.
Window::~Window() {
    {
        std::lock_guard<std::mutex> lock(liveMutex);
        LiveWindows().erase(impl_.get());
    }
    QPointer<WindowWidget> w = impl_->widget;
    if (!w) return;
    if (IsUiThread()) delete w.data();
    else w->deleteLater();
}

void Window::Title(const std::string& title) {
    Api([&] {
        impl_->title = title;
        if (impl_->widget) impl_->widget->setWindowTitle(ToQ(title));
    });
}

std::string Window::Title() const { return Api([&] { return impl_->title; }); }

// The position and size getters ask the widget when there is one, because the user may have moved
// or resized the window since the stored values were set.
int32_t Window::Left() const {
    return Api([&] { return impl_->widget ? impl_->widget->x() : impl_->left; });
}
int32_t Window::Top() const {
    return Api([&] { return impl_->widget ? impl_->widget->y() : impl_->top; });
}
int32_t Window::Width() const {
    return Api([&] { return impl_->widget ? impl_->widget->width() : impl_->width; });
}
int32_t Window::Height() const {
    return Api([&] { return impl_->widget ? impl_->widget->height() - impl_->MenuHeight() : impl_->height; });
}

void Window::Left(int32_t v) {
    Api([&] {
        impl_->left = v;
        // Takes the current top from the widget, so that setting one coordinate does not undo a
        // move the user made in the other. Setting positioned also stops Show from choosing a
        // place.
        impl_->top = impl_->widget ? impl_->widget->y() : impl_->top;
        impl_->positioned = true;
        if (impl_->widget) impl_->widget->move(impl_->left, impl_->top);
    });
}

void Window::Top(int32_t v) {
    Api([&] {
        impl_->left = impl_->widget ? impl_->widget->x() : impl_->left;
        impl_->top = v;
        impl_->positioned = true;
        if (impl_->widget) impl_->widget->move(impl_->left, impl_->top);
    });
}

void Window::Width(int32_t v) {
    Api([&] {
        impl_->width = v;
        impl_->ApplySize();
    });
}

void Window::Height(int32_t v) {
    Api([&] {
        impl_->height = v;
        impl_->ApplySize();
    });
}

void Window::MinSize(int32_t w, int32_t h) {
    Api([&] {
        impl_->minWidth = w;
        impl_->minHeight = h;
        impl_->ApplySize();
    });
}

void Window::MaxSize(int32_t w, int32_t h) {
    Api([&] {
        impl_->maxWidth = w;
        impl_->maxHeight = h;
        impl_->ApplySize();
    });
}

void Window::Resizeable(bool on) {
    Api([&] {
        impl_->resizeable = on;
        // A fixed size had set the widget's minimum and maximum to the same value. Both are lifted
        // before ApplySize puts the window's own limits in place.
        if (impl_->widget && on) {
            impl_->widget->setMinimumSize(0, 0);
            impl_->widget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        }
        impl_->ApplySize();
    });
}

void Window::Frame(int32_t kind) {
    Api([&] {
        impl_->frame = kind;
        impl_->ApplyFlags();
    });
}

bool Window::Visible() const { return Api([&] { return impl_->visible && impl_->open; }); }

void Window::Visible(bool on) {
    if (on) return Show();
    Api([&] {
        impl_->visible = false;
        if (impl_->widget) impl_->widget->hide();
    });
}

void Window::MenuBar(const Ref<class MenuBar>& bar) {
    Api([&] {
        impl_->menuBar = bar;
        impl_->BuildMenu();
        impl_->ApplySize();
    });
}

Ref<MenuBar> Window::MenuBar() const { return Api([&] { return impl_->menuBar; }); }

// Before construction has finished this just records the wish, and Construct calls Show again at
// its end. A closed window is not shown either.
void Window::Show() {
    Api([&] {
        impl_->visible = true;
        if (!impl_->constructed || !impl_->open || !impl_->widget) return;
        if (!impl_->positioned) {
            // First showing without a position of its own: centred on the screen.
            if (QScreen* screen = QGuiApplication::primaryScreen()) {
                QRect area = screen->availableGeometry();
                impl_->left = area.x() + std::max(0, (area.width() - impl_->widget->width()) / 2);
                // A third of the spare height goes above the window: on a 1920 by 1040 area, a 300
                // by 322 widget lands at left 810 and top 239. A window larger than the area
                // starts at its top left corner.
                impl_->top = area.y() + std::max(0, (area.height() - impl_->widget->height()) / 3);
                impl_->widget->move(impl_->left, impl_->top);
            }
            impl_->positioned = true;
        }
        impl_->widget->show();
        // The offscreen platform of the tests can neither raise nor activate.
        if (QGuiApplication::platformName() != "offscreen") {
            impl_->widget->raise();
            impl_->widget->activateWindow();
        }
    });
}

// Closes without asking CancelClose. The widget's close event normally runs FinishClose; the
// direct call after it covers a window whose widget is gone and otherwise does nothing.
void Window::Close() {
    Api([&] {
        if (!impl_->open) return;
        Ref<Object> keep = weak_from_this().lock();
        impl_->closingByProgram = true;
        // Clears the flag even when a Closed handler throws. It is declared after keep and so
        // destroyed before it, which means the flag is written while the window still exists.
        struct Reset {
            bool& flag;
            ~Reset() { flag = false; }
        } reset{impl_->closingByProgram};
        if (impl_->widget) impl_->widget->close();
        impl_->FinishClose();
    });
}

bool Window::IsOpen() const { return Api([&] { return impl_->open; }); }

void Window::Refresh(bool now) {
    Api([&] {
        if (!impl_->widget) return;
        if (now) impl_->widget->repaint();
        else impl_->widget->update();
    });
}

void Window::UpdateNow() {
    Api([&] {
        if (impl_->widget) impl_->widget->repaint();
    });
}

// Adopts a control, before or after Construct. A control that already belongs to a window is
// ignored. The widget must exist and c.window must be set before Attach, which may create its
// toolkit object under the content area, as Timer does.
void Window::Add(const Ref<Control>& control, const std::string& name, int32_t index) {
    if (!control) return;
    Api([&] {
        Control::Impl& c = control->impl();
        if (c.window) return;
        impl_->MakeWidget();
        c.name = name;
        c.index = index;
        c.window = this;
        c.link.owner = control->weak_from_this();
        c.link.shared = !c.link.owner.expired();
        impl_->controls.push_back(control);
        impl_->byName.emplace(name, control.get());
        control->Attach();
        c.designWindowWidth = Width();
        c.designWindowHeight = Height();
        c.ApplyFont();
        c.ApplyGeometry();
        impl_->ApplyControlStates();
        // In an open window the control's Open is raised here; before that Construct raises it.
        // The opened flag keeps the two from raising it twice.
        if (impl_->constructed && impl_->open && !c.opened) {
            c.opened = true;
            control->Open.Raise();
        }
    });
}

// Controls may share a name and are then told apart by index. The name map holds plain pointers,
// so the match is looked up in controls to return an owning reference.
Ref<Control> Window::Find(const std::string& name, int32_t index) const {
    return Api([&]() -> Ref<Control> {
        auto range = impl_->byName.equal_range(name);
        for (auto it = range.first; it != range.second; ++it)
            if (it->second->Index() == index)
                for (auto& c : impl_->controls)
                    if (c.get() == it->second) return c;
        return nullptr;
    });
}

// Runs once; later or nested calls return immediately. Controls open before the window does, and
// showing comes last, so an Open handler that closes or hides the window prevents it from
// appearing.
void Window::Construct() {
    Api([&] {
        if (impl_->constructed || impl_->constructing) return;
        impl_->constructing = true;
        // Set here because weak_from_this is still empty in the constructor. The widget gets the
        // link again below, as an earlier Add may have made it with an empty one.
        impl_->link.owner = weak_from_this();
        impl_->link.shared = !impl_->link.owner.expired();
        impl_->MakeWidget();
        impl_->widget->link = impl_->link;
        Layout();
        CreateControls();
        AddMenuHandlers();
        impl_->constructed = true;
        impl_->constructing = false;
        // Set before the Open events, so that a control added by a handler is opened by Add and a
        // Close from a handler takes effect.
        impl_->open = true;
        if (impl_->link.shared) AddToWindowList(std::static_pointer_cast<Window>(impl_->link.owner.lock()));
        // A copy: an Open handler may add controls.
        auto controls = impl_->controls;
        for (auto& c : controls) {
            if (c->impl().opened) continue;
            c->impl().opened = true;
            c->Open.Raise();
        }
        Open();
        if (impl_->visible && impl_->open) Show();
    });
}

// Lists a window under a type chosen by the caller, possibly before Construct has run; Construct
// then finds the entry and adds no second one.
void RegisterWindow(const Ref<Window>& w, std::type_index type) {
    if (!w) return;
    Api([&] {
        auto& list = WindowList();
        for (auto& e : list)
            if (e.window == w) return;
        list.push_back({w, type});
    });
}

// Answers the first match in list order. A window not yet constructed counts too, so a lookup made
// during its construction finds that window.
Ref<Window> FindOpenWindow(std::type_index type) {
    return Api([&]() -> Ref<Window> {
        for (auto& e : WindowList())
            if (e.type == type && (!e.window->impl().constructed || e.window->impl().open))
                return e.window;
        return nullptr;
    });
}

int32_t WindowCount() { return Api([] { return int32_t(WindowList().size()); }); }

Ref<Window> WindowAt(int32_t i) {
    return Api([&]() -> Ref<Window> {
        auto& list = WindowList();
        return i >= 0 && i < int32_t(list.size()) ? list[std::size_t(i)].window : nullptr;
    });
}

void ReleaseWindows() {
    Api([] {
        // Works on a copy because Close removes entries from the real list. An exception from one
        // window does not stop the others from closing, and the final clear drops entries that
        // Close left, such as windows not yet open.
        auto list = WindowList();
        for (auto& e : list) {
            try {
                e.window->Close();
            } catch (...) {
            }
        }
        WindowList().clear();
    });
}
