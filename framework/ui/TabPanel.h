#pragma once

#include "ui/Control.h"

#include <vector>

// Tabs with panels; a control placed on a panel (Control::Panel) shows only while its panel is
// selected. Change is raised when the selected panel changes.
class TabPanel : public Control {
public:
    TabPanel();
    ~TabPanel() override;
    void Panels(const std::vector<std::string>& captions);
    int32_t PanelCount() const;
    int32_t Value() const;
    void Value(int32_t panel);
    void SmallTabs(bool on);

    Event<void()> Change;

protected:
    void Attach() override;
};
