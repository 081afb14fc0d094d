#pragma once

// Framework-internal side of the UI layer: the Qt widgets behind windows and controls, and the
// helpers every control source shares. Only framework sources include this header.

#include "ui/Control.h"
#include "ui/UiCall.h"
#include "ui/Window.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QMenu;
class QMenuBar;
class QObject;
class QTimer;

inline QString ToQ(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
inline std::string FromQ(const QString& s) { return s.toUtf8().toStdString(); }

namespace ui_private {

// The object on the UI thread that worker calls are posted to; null before RuntimeInit.
QObject* Dispatcher();

// The framework's event-dispatch edge: runs a handler raised by the toolkit (a click, a timer,
// a paint). While a framework method is running on the UI thread the exception is kept and
// raised again from that method; otherwise it goes to the unhandled-exception routine and the
// application quits.
void Dispatch(const std::function<void()>& handler);

// Runs f on the UI thread as one framework method (see Dispatch): events that f makes the
// toolkit raise hand their exceptions back to f's caller.
void ApiCallVoid(const std::function<void()>& f);
template <class F> auto Api(F&& f) -> std::invoke_result_t<F> {
    using R = std::invoke_result_t<F>;
    if constexpr (std::is_void_v<R>) {
        ApiCallVoid(std::function<void()>(std::forward<F>(f)));
    } else {
        R result{};
        ApiCallVoid([&] { result = f(); });
        return result;
    }
}

// Whether the event loop of RunEventLoop is running now.
bool InEventLoop();
// The thread-end flag of the calling worker (null on the UI thread and on foreign threads).
bool CurrentThreadAborted();
// Sets every running worker's end flag and wakes it (at quit).
void AbortAllThreads();
// Waits up to ms for every running worker to end; answers whether all did.
bool WaitForThreads(int ms);

// The font for a control's text settings: "System" at size 0 is the default UI font.
QFont MakeFont(const std::string& family, double size, bool bold, bool italic, bool underline);

} // namespace ui_private

// The way back from a toolkit object to the framework object it shows. Toolkit callbacks hold
// a copy and lock it first: an object released on a worker thread may leave its widget to be
// deleted later, and the widget must then no longer reach it. Objects not owned by a Ref
// (shared False) are taken as alive.
struct OwnerLink {
    std::weak_ptr<Object> owner;
    bool shared = false;
    bool Lock(Ref<Object>& keep) const {
        if (!shared) return true;
        keep = owner.lock();
        return keep != nullptr;
    }
};

// Per-kind state of a control; each control source derives its own.
struct ControlExtra {
    virtual ~ControlExtra() = default;
};

struct Control::Impl {
    Control* self = nullptr;
    OwnerLink link;

    std::string name;
    int32_t index = -1;
    class Window* window = nullptr;

    int32_t left = 0, top = 0, width = 80, height = 20;
    // The window's content size when the bounds were given, for the edge locks.
    int32_t designWindowWidth = -1, designWindowHeight = -1;
    bool lockLeft = false, lockTop = false, lockRight = false, lockBottom = false;
    bool enabled = true, visible = true;

    std::string font = "System";
    double size = 0;
    bool bold = false, italic = false, underline = false;

    Ref<Control> parent;
    Ref<TabPanel> tab;
    int32_t panel = -1;

    bool opened = false;
    QPointer<QWidget> widget;
    // For a control without a widget (the timer).
    QPointer<QObject> object;
    std::unique_ptr<ControlExtra> extra;

    template <class E> E& Extra() {
        if (!extra) extra = std::make_unique<E>();
        return static_cast<E&>(*extra);
    }


    // Applies bounds (with the edge locks), font, and the shown and enabled state to the widget.
    void ApplyGeometry();
    void ApplyFont();
    // The state the control is shown in, with its enclosing controls and tab panel.
    bool EffectiveVisible() const;
    bool EffectiveEnabled() const;
    void ApplyState();
    // A toolkit callback that runs f through the dispatch edge while the control is alive, and
    // does nothing once it is going.
    std::function<void()> Guarded(std::function<void()> f) const;
};

class WindowWidget;

struct Window::Impl {
    class Window* self = nullptr;
    OwnerLink link;

    std::string title = "Untitled";
    int32_t left = 0, top = 0, width = 300, height = 300;
    bool positioned = false;
    int32_t minWidth = 64, minHeight = 64, maxWidth = 32000, maxHeight = 32000;
    bool resizeable = true;
    int32_t frame = 0;
    bool visible = true;
    Ref<class MenuBar> menuBar;

    bool constructing = false;
    bool constructed = false;
    bool open = false;
    bool closingByProgram = false;

    std::vector<Ref<Control>> controls;
    std::multimap<std::string, Control*> byName;

    QPointer<WindowWidget> widget;
    QPointer<QWidget> content;
    QPointer<QMenuBar> menu;
    // The application's commands for a window without a menu bar of its own; never shown.
    QPointer<QMenu> shortcutMenu;
    // The menu bar's height when the window's size was last applied.
    int32_t appliedMenuHeight = 0;

    void MakeWidget();
    void ApplyFlags();
    void ApplySize();
    void BuildMenu();
    // Re-applies the shown and enabled state of every control (after a panel or state change).
    void ApplyControlStates();
    void LayoutControls();
    int32_t MenuHeight() const;
    // The framework's close: hides the window, raises Closed, leaves the window list.
    void FinishClose();
    bool AskCancelClose();
};

// The top-level widget of a window: menu bar on top, the content area below it.
class WindowWidget : public QWidget {
public:
    explicit WindowWidget(Window::Impl* impl);
    Window::Impl* impl;
    OwnerLink link;

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
};

namespace ui_private {
// Window list helpers for the window sources.
void AddToWindowList(const Ref<Window>& w);
void RemoveFromWindowList(Window* w);
// Destroys the widgets of every window still alive (at RuntimeExit).
void DestroyAllWidgets();
// The default and cancel buttons of a window.
void PressDefaultButton(Window::Impl& w, bool cancel);
} // namespace ui_private
