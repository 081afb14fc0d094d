#pragma once

#include "ui/Control.h"

// A straight line from (X1, Y1) to (X2, Y2) in the window's coordinates.
class Line : public Control {
public:
    Line();
    ~Line() override;
    void Points(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    int32_t X1() const;
    int32_t Y1() const;
    int32_t X2() const;
    int32_t Y2() const;
    void BorderWidth(int32_t pixels);
    void LineColor(Color c);

protected:
    void Attach() override;
};
