/*
 * Holds one picture behind a mutex and paints it over a backdrop drawn once when the control
 * opens. Commands arrive as text codes through signal: one stores a picture, one asks for a
 * repaint, and "show" does both in that order. Painting and the engine read the picture through
 * getImage, which hands out a counted reference, so a picture in use outlives its replacement.
 */
#include "tvk_canvasCore.h"

#include "core/Strings.h"
#include "graphics/Graphics.h"
#include "graphics/Picture.h"

tvk_canvasCore::tvk_canvasCore() {
    Paint.Bind(this, &tvk_canvasCore::canvas_Paint);
    Open.Bind(this, &tvk_canvasCore::canvas_Open);
}

Ref<Picture> tvk_canvasCore::getImage() const {
    std::lock_guard<std::mutex> lock(pMtx);
    return pImg;
}

bool tvk_canvasCore::hasImage() const {
    return getImage() != nullptr;
}

void tvk_canvasCore::signal(const std::string& code, const Variant& arg) {
    if (SameText(code, "lock")) {
        if (!arg.IsNil()) imageLock.Raise(!arg.AsBoolean());
    } else if (SameText(code, "setd")) {
        // A null picture is ignored and the earlier one stays.
        if (auto picture = arg.As<Picture>()) {
            std::lock_guard<std::mutex> lock(pMtx);
            pImg = picture;
        }
    } else if (SameText(code, "show")) {
        // The nested call has released pMtx before the repaint is asked for; a paint run while it
        // was held would block in getImage, as the mutex is not recursive.
        signal("setd", arg);
        signal("updt", nullptr);
    } else if (SameText(code, "updt")) {
        Refresh(true);
    }
}

void tvk_canvasCore::canvas_init() {
    int32_t w = Width();
    int32_t h = Height();
    if (auto picture = NewPicture(w, h, ScreenDepth(0))) {
        Graphics* g = picture->Graphics();
        g->ForeColor(Color::RGB(127, 127, 127));
        g->PenHeight(1);
        g->PenWidth(1);
        g->DrawLine(0, 0, w - 1, 0);
        g->DrawLine(w - 1, 0, w - 1, h - 1);
        g->DrawLine(w - 1, h - 1, 0, h - 1);
        g->DrawLine(0, h - 1, 0, 0);
        g->ForeColor(Color::RGB(230, 230, 230));
        g->FillRect(1, 1, w - 2, h - 2);
        Backdrop(picture);
    }
    // Raised even when no backdrop could be made.
    imageOpen.Raise();
}

void tvk_canvasCore::canvas_Open() {
    canvas_init();
}

// Each axis on its own: centred when the picture is smaller, its centre part when larger; never
// scaled. The picture is taken once, so a replacement from the worker waits for the next paint.
void tvk_canvasCore::canvas_Paint(Graphics& g) {
    Ref<Picture> picture = getImage();
    if (!picture) return;
    int32_t cw = Width(), ch = Height();
    int32_t pw = picture->Width(), ph = picture->Height();
    int32_t dx = 0, sx = 0, dy = 0, sy = 0;
    // In a canvas 512 wide, a picture of 300 starts at dx = 106 and one of 800 is read from sx =
    // 144; equal sizes leave both at 0.
    if (pw < cw) dx = (cw - pw) / 2;
    else if (pw > cw) sx = (pw - cw) / 2;
    if (ph < ch) dy = (ch - ph) / 2;
    else if (ph > ch) sy = (ph - ch) / 2;
    g.DrawPicture(picture, dx, dy, pw, ph, sx, sy, pw, ph);
}
