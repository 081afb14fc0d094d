#pragma once

#include "core/Object.h"
#include "ui/Control.h"

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>

class MenuBar;

// A top-level window. A subclass is built by NewWindow or SharedWindow through the construction
// events Layout (settings, menu bar), CreateControls and AddMenuHandlers, all run on the UI
// thread; then the controls' Open events and the window's Open. Every method may be called from
// a worker thread and then runs on the UI thread.
class Window : public Object {
public:
    Window();
    ~Window() override;

    // Settings, applied when given (before or after construction).
    void Title(const std::string& title);
    std::string Title() const;
    int32_t Left() const;
    int32_t Top() const;
    int32_t Width() const;
    int32_t Height() const;
    void Left(int32_t v);
    void Top(int32_t v);
    void Width(int32_t v);
    void Height(int32_t v);
    void MinSize(int32_t w, int32_t h);
    void MaxSize(int32_t w, int32_t h);
    void Resizeable(bool on);
    // 0 document window; 3 a dialog-like floating window (no minimise or maximise buttons).
    void Frame(int32_t kind);
    bool Visible() const;
    void Visible(bool on);
    void MenuBar(const Ref<class MenuBar>& bar);
    Ref<class MenuBar> MenuBar() const;

    void Show();
    // Closes the window (the framework's close): Closed is raised, and a shared instance is made
    // anew on its next request.
    void Close();
    bool IsOpen() const;
    // Repaints; immediately when now is set.
    void Refresh(bool now = false);
    // Paints the window's contents at once.
    void UpdateNow();

    // Adds a control under its name (and index, in a control array) and makes its widget.
    void Add(const Ref<Control>& control, const std::string& name, int32_t index = -1);
    // Nil when there is no such control.
    Ref<Control> Find(const std::string& name, int32_t index = -1) const;
    template <class T> Ref<T> Find(const std::string& name, int32_t index = -1) const {
        return std::dynamic_pointer_cast<T>(Find(name, index));
    }

    // Runs the construction events and Open; NewWindow and SharedWindow call it.
    void Construct();

    struct Impl;
    Impl& impl() const { return *impl_; }

protected:
    virtual void Layout() {}
    virtual void CreateControls() {}
    virtual void AddMenuHandlers() {}
    virtual void Open() {}
    // The user asks to close the window by its frame; answer True to keep it open.
    virtual bool CancelClose() { return false; }
    // Raised once the window has closed, however it closed.
    virtual void Closed() {}

private:
    friend struct Impl;
    std::unique_ptr<Impl> impl_;
};

// A new window of class W, constructed.
template <class W, class... A> Ref<W> NewWindow(A&&... args) {
    auto w = std::make_shared<W>(std::forward<A>(args)...);
    w->Construct();
    return w;
}

// The framework's window list.
void RegisterWindow(const Ref<Window>& w, std::type_index type);
Ref<Window> FindOpenWindow(std::type_index type);
int32_t WindowCount();
Ref<Window> WindowAt(int32_t i);
// Closes and releases every window of the list (at shut-down).
void ReleaseWindows();

// The shared instance of W: the first request creates it, later ones answer the same window
// while it is open; a shared window that was closed is made anew.
template <class W> Ref<W> SharedWindow() {
    if (auto w = std::dynamic_pointer_cast<W>(FindOpenWindow(typeid(W)))) return w;
    auto w = std::make_shared<W>();
    RegisterWindow(w, typeid(W));
    w->Construct();
    return w;
}
