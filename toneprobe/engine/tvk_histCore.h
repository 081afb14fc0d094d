#pragma once

#include "tvk_fsmCore.h"
#include "tvk_histDialog.h"

#include "graphics/Color.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <string>

class Picture;
class tvk_canvasCore;

// The engine base: binds the engine to its source canvas and to one analysis dialog per run,
// handles "updt", hands every other code down the stage chain, and gives the stages their
// picture and channel helpers.
class tvk_histCore : public tvk_fsmCore {
public:
    tvk_histCore();

    // A nil canvas leaves the source as it was. UI thread.
    void setCanvas(const Ref<tvk_canvasCore>& canvas);
    // How each run that starts without a dialog makes one; without a factory, or when it
    // answers nil, the run stops at once.
    void setDialogFactory(tvk_dialogFactory factory);
    Ref<tvk_histDialog> toDialog() const;
    // A new copy of the picture the source canvas shows; nil when it shows none.
    Ref<Picture> getSource();
    // A new 32-bit picture of the shown picture's size; nil when it shows none.
    Ref<Picture> getBlank();
    void setModified(const Ref<Picture>& picture);
    // Asked by the dialog's timer on the UI thread.
    bool hasModified() const;
    int32_t getValue(Color c, const std::string& chan) const;
    Color getModified(Color c, const std::string& chan, int32_t v) const;

    Event<bool(const std::string&)> histProc;
    Event<void()> histEnd;

protected:
    Ref<tvk_canvasCore> hist_source() const;
    Ref<Picture> getModifiedImage() const;
    // The dialog of the run; the nil-object exception when there is none.
    Ref<tvk_histDialog> hist_dialog() const;

    // The pixel loops' form of the channel codes: 0 red, 1 green, 2 blue, 3 the HSV value.
    enum hist_chan { kRed = 0, kGreen = 1, kBlue = 2, kValue = 3 };
    static hist_chan hist_channel(const std::string& chan);
    static bool hist_isChannel(const std::string& chan);
    // getValue and getModified on packed 0x00RRGGBB pixels, with the same results.
    static int32_t hist_level(uint32_t pixel, hist_chan chan) {
        switch (chan) {
        case kRed: return (pixel >> 16) & 0xFF;
        case kGreen: return (pixel >> 8) & 0xFF;
        case kBlue: return pixel & 0xFF;
        default: break;
        }
        uint32_t r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
        uint32_t m = r > g ? r : g;
        return hist_valueLevels()[m > b ? m : b];
    }
    static uint32_t hist_modified(uint32_t pixel, hist_chan chan, int32_t v);
    // Round(Value x 255) for each largest component, computed as getValue computes it.
    static const std::array<int32_t, 256>& hist_valueLevels();

private:
    bool core_proc(const std::string& code);
    bool core_ready();
    void core_begin();
    void core_end();
    void core_fatal(const RuntimeException& error);

    mutable std::mutex pMtx;   // pDlg, pSrc and pImg: written on one thread, read on the other
    Ref<tvk_histDialog> pDlg;
    Ref<tvk_canvasCore> pSrc;
    Ref<Picture> pImg;
    tvk_dialogFactory pFac;
};
