#pragma once

#include "ui/Window.h"

#include <cstdint>

class MenuItem;
class QuitMenuItem;
class tvk_histEqual;

// The image window "Toneprobe": shows the image under analysis, loads it ("Load Image") and starts
// the analysis ("Analyze"). It owns the analysis engine, whose source is its canvas cnv_demo.
class win_demo : public Window {
public:
    Ref<tvk_histEqual> pFSM;

    void demo_load();
    void demo_start();
    void btn_demo_Action(int32_t index);

    Ref<MenuItem> FileMenu() const;
    Ref<MenuItem> EditMenu() const;
    Ref<MenuItem> EditUndo() const;
    Ref<MenuItem> EditCut() const;
    Ref<MenuItem> EditCopy() const;
    Ref<MenuItem> EditPaste() const;
    Ref<MenuItem> EditClear() const;
    Ref<QuitMenuItem> FileQuit() const;

protected:
    void Layout() override;
    void CreateControls() override;
    void Open() override;

private:
    Ref<MenuItem> menuItem(const std::string& name) const;
};
