#pragma once

#include "ui/Control.h"

// A busy indicator that animates by itself while it is visible.
class ChasingArrows : public Control {
public:
    ChasingArrows();
    ~ChasingArrows() override;


protected:
    void Attach() override;
};
