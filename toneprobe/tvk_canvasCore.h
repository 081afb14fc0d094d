#pragma once

#include "core/Variant.h"
#include "ui/Canvas.h"
#include "ui/Event.h"

#include <mutex>
#include <string>

class Graphics;
class Picture;

// The picture view of toneprobe: one picture painted centred when smaller than the control and
// centre-cropped when larger, over a framed grey backdrop. Driven by signal(code, arg).
class tvk_canvasCore : public Canvas {
public:
    tvk_canvasCore();

    // Safe from any thread: the engine copies the shown picture on its worker.
    Ref<Picture> getImage() const;
    // "lock", "setd", "show", "updt"; called on the UI thread and on the engine's worker.
    void signal(const std::string& code, const Variant& arg);
    void canvas_init();
    bool hasImage() const;

    Event<void()> imageOpen;
    Event<void()> imageProgress;
    Event<void(bool)> imageLock;

protected:
    void canvas_Paint(Graphics& g);
    void canvas_Open();

private:
    mutable std::mutex pMtx;   // the worker may replace the picture while the UI thread paints
    Ref<Picture> pImg;
};
