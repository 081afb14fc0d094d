#pragma once

#include "ui/Control.h"

class Graphics;
class Picture;

// A control that shows its Backdrop and lets its Paint handler draw over it.
class Canvas : public Control {
public:
    Canvas();
    ~Canvas() override;
    Ref<Picture> Backdrop() const;
    // Shown at the top left, under whatever Paint draws; the picture's mask is honoured.
    void Backdrop(const Ref<Picture>& picture);

    // Raised on the UI thread whenever the control repaints.
    Event<void(Graphics&)> Paint;

protected:
    void Attach() override;
};
