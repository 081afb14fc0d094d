#pragma once

#include "core/Object.h"
#include "graphics/Color.h"
#include "ui/Event.h"

#include <cstdint>
#include <memory>
#include <string>

class Window;
class TabPanel;

// Base of every control. Settings may be given before the control is added to its window and
// are applied when it is; every method may be called from a worker thread and then runs on the
// UI thread (see UiCall). Positions are in the window's coordinates, whatever encloses the
// control.
class Control : public Object {
public:
    Control();
    ~Control() override;

    const std::string& Name() const;
    // The index in a control array; -1 for a single control.
    int32_t Index() const;
    class Window* Window() const;

    int32_t Left() const;
    int32_t Top() const;
    int32_t Width() const;
    int32_t Height() const;
    void Left(int32_t v);
    void Top(int32_t v);
    void Width(int32_t v);
    void Height(int32_t v);
    void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height);

    bool Enabled() const;
    void Enabled(bool on);
    // Whether the control is set to show; a control on an unselected tab panel stays hidden
    // while it is Visible.
    bool Visible() const;
    void Visible(bool on);
    // Edge locks: a locked edge keeps its distance to the window's edge when the window resizes.
    void Locks(bool left, bool top, bool right, bool bottom);

    // Text style of controls that show text.
    void TextFont(const std::string& font);   // "System": the default UI font
    void TextSize(double points);             // 0: the default size
    void Bold(bool on);
    void Italic(bool on);
    void Underline(bool on);

    // The control that encloses this one (a group box); nil for the window.
    void Parent(const Ref<Control>& enclosing);
    // Shows the control only while panel `panel` of tab is selected.
    void Panel(const Ref<TabPanel>& tab, int32_t panel);

    void Refresh(bool eraseBackground = true);

    // Raised when the window opens, before the window's own Open.
    Event<void()> Open;

    struct Impl;
    Impl& impl() const { return *impl_; }

protected:
    // Makes the toolkit widget when the control is added to its window (on the UI thread).
    virtual void Attach() = 0;
    friend class Window;

    std::unique_ptr<Impl> impl_;
};
