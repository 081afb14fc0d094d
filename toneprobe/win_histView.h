#pragma once

#include "tvk_histDialog.h"
#include "ui/Window.h"

#include <atomic>
#include <cstdint>
#include <string>

class tvk_histCore;

// The analysis dialog "Image Histogram": the user's view of one run of the engine. It shows the
// plot and statistics of one channel and the progress of long steps, and it passes the user's
// commands (channel, stretch, normalise, apply, cancel) to the engine that it is bound to.
class win_histView : public Window, public tvk_histDialog {
public:
    win_histView();
    ~win_histView() override;

    // Called by the engine on its worker thread. Each call runs whole on the UI thread, so every
    // code takes effect at once and in the order the engine sent it.
    void signal(const std::string& code, const Variant& arg) override;
    Ref<Dictionary> getSize() override;
    using Window::Left;
    using Window::Top;
    void Left(int32_t v) override { Window::Left(v); }
    void Top(int32_t v) override { Window::Top(v); }

    Ref<tvk_histCore> hist_fsm() const { return pFSM; }
    bool hist_lock() const { return pLck; }
    // UI thread: a user command goes to the engine only while the dialog is bound and unlocked.
    void hist_signal(const std::string& code, const Variant& arg);
    // UI thread, for "Analyze" while this dialog is the engine's: brings it to the front and
    // withdraws a pending close by the frame.
    void hist_front();

    // The control handlers; each array handler gets the index of the member that raised it.
    void btn_hist_Action(int32_t index);
    void pop_hist_Open();
    void pop_hist_Change();
    void pop_stretch_Open();
    void fld_stretch_TextChange(int32_t index);
    void btn_adj_Action(int32_t index);
    void fld_equal_TextChange(int32_t index);
    void tmr_hist_Action();

protected:
    void Layout() override;
    void CreateControls() override;
    void Open() override;
    bool CancelClose() override;
    void Closed() override;

private:
    void hist_init();
    void hist_plot(const Variant& arg);
    void hist_stat(const Variant& arg);
    void hist_prog(const Variant& arg);
    void hist_chck();
    // The channel code of the row chosen in pop_hist.
    std::string hist_chan() const;

    Ref<tvk_histCore> pFSM;
    // Written by the engine's "lock" and read by hist_signal; the two may run on either thread.
    std::atomic<bool> pLck{true};
    // Set when the user closed the dialog by its frame and the engine has not yet closed it.
    bool pCls = false;
};
