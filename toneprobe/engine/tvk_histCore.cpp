#include "tvk_histCore.h"

#include "tvk_canvasCore.h"

#include "core/Strings.h"
#include "graphics/Graphics.h"
#include "graphics/Picture.h"
#include "ui/Window.h"

#include <cmath>
#include <cstring>

tvk_histCore::tvk_histCore() {
    fsmProc.Bind(this, &tvk_histCore::core_proc);
    fsmReady.Bind(this, &tvk_histCore::core_ready);
    fsmBegin.Bind(this, &tvk_histCore::core_begin);
    fsmEnd.Bind(this, &tvk_histCore::core_end);
    fsmFatal.Bind(this, &tvk_histCore::core_fatal);
}

void tvk_histCore::setCanvas(const Ref<tvk_canvasCore>& canvas) {
    if (!canvas) return;
    std::lock_guard<std::mutex> lock(pMtx);
    pSrc = canvas;
}

void tvk_histCore::setDialogFactory(tvk_dialogFactory factory) {
    std::lock_guard<std::mutex> lock(pMtx);
    pFac = std::move(factory);
}

Ref<tvk_histDialog> tvk_histCore::toDialog() const {
    std::lock_guard<std::mutex> lock(pMtx);
    return pDlg;
}

Ref<tvk_histDialog> tvk_histCore::hist_dialog() const {
    Ref<tvk_histDialog> dialog = toDialog();
    return NotNil(dialog);
}

Ref<tvk_canvasCore> tvk_histCore::hist_source() const {
    std::lock_guard<std::mutex> lock(pMtx);
    return pSrc;
}

Ref<Picture> tvk_histCore::getModifiedImage() const {
    std::lock_guard<std::mutex> lock(pMtx);
    return pImg;
}

void tvk_histCore::setModified(const Ref<Picture>& picture) {
    std::lock_guard<std::mutex> lock(pMtx);
    pImg = picture;
}

bool tvk_histCore::hasModified() const {
    return getModifiedImage() != nullptr;
}

Ref<Picture> tvk_histCore::getSource() {
    Ref<tvk_canvasCore> canvas = hist_source();
    Ref<Picture> shown = NotNil(canvas)->getImage();
    if (!shown) return nullptr;
    Ref<Picture> copy = NewPicture(shown->Width(), shown->Height(), shown->Depth());
    if (!copy) return nullptr;
    if (shown->HasMask()) {
        copy->Graphics()->DrawPicture(shown, 0, 0);
    } else {
        // Drawing an opaque picture at its own size onto one of that size copies its pixels;
        // copying the rows gives the same picture without the painter.
        std::memcpy(copy->Bits(), shown->Bits(),
                    std::size_t(shown->Width()) * std::size_t(shown->Height()) * sizeof(uint32_t));
    }
    return copy;
}

// The size is taken from the shown picture itself: a whole copy only to learn it would double
// the memory and the time of every adjustment.
Ref<Picture> tvk_histCore::getBlank() {
    Ref<tvk_canvasCore> canvas = hist_source();
    Ref<Picture> shown = NotNil(canvas)->getImage();
    if (!shown) return nullptr;
    return NewPicture(shown->Width(), shown->Height(), 32);
}

tvk_histCore::hist_chan tvk_histCore::hist_channel(const std::string& chan) {
    if (SameText(chan, "kred")) return kRed;
    if (SameText(chan, "kgrn")) return kGreen;
    if (SameText(chan, "kblu")) return kBlue;
    return kValue;
}

bool tvk_histCore::hist_isChannel(const std::string& chan) {
    return SameText(chan, "kred") || SameText(chan, "kgrn") || SameText(chan, "kblu") ||
           SameText(chan, "khsb");
}

const std::array<int32_t, 256>& tvk_histCore::hist_valueLevels() {
    static const std::array<int32_t, 256> levels = [] {
        std::array<int32_t, 256> t{};
        for (int m = 0; m < 256; ++m) t[m] = ToInteger(Round(Color::RGB(m, 0, 0).Value() * 255.0));
        return t;
    }();
    return levels;
}

int32_t tvk_histCore::getValue(Color c, const std::string& chan) const {
    switch (hist_channel(chan)) {
    case kRed: return c.Red();
    case kGreen: return c.Green();
    case kBlue: return c.Blue();
    default: return ToInteger(Round(c.Value() * 255.0));
    }
}

Color tvk_histCore::getModified(Color c, const std::string& chan, int32_t v) const {
    return Color(hist_modified(c.Packed(), hist_channel(chan), v));
}

uint32_t tvk_histCore::hist_modified(uint32_t pixel, hist_chan chan, int32_t v) {
    Color c(pixel);
    switch (chan) {
    case kRed: return Color::RGB(v, c.Green(), c.Blue()).Packed();
    case kGreen: return Color::RGB(c.Red(), v, c.Blue()).Packed();
    case kBlue: return Color::RGB(c.Red(), c.Green(), v).Packed();
    default: return Color::HSV(c.Hue(), c.Saturation(), v / 255.0).Packed();
    }
}

bool tvk_histCore::core_ready() {
    return hist_source() != nullptr;
}

// Worker thread: the first act of every run.
void tvk_histCore::core_begin() {
    if (toDialog()) return;
    tvk_dialogFactory factory;
    {
        std::lock_guard<std::mutex> lock(pMtx);
        factory = pFac;
    }
    Ref<tvk_histDialog> dialog = factory ? factory() : nullptr;
    {
        std::lock_guard<std::mutex> lock(pMtx);
        pDlg = dialog;
    }
    if (!dialog) {
        signal("stop", nullptr);
        return;
    }
    Ref<tvk_canvasCore> canvas = hist_source();
    Window* window = NotNil(canvas)->Window();
    if (!window) throw NilObjectException("the source canvas has no window");
    int32_t left = window->Left(), top = window->Top();
    int32_t width = window->Width(), height = window->Height();
    // Width x 3 in integers; the division, the addition and the truncation in double.
    dialog->Left(ToInteger(left + (width * 3) / 4.0));
    dialog->Top(ToInteger(top + height / 2.0));
    dialog->signal("actv", Variant(std::static_pointer_cast<tvk_histCore>(shared_from_this())));
    signal("hist", getSource());
}

// Worker thread, after "stop".
void tvk_histCore::core_end() {
    histEnd.Raise();
    hist_dialog()->signal("clos", nullptr);
    std::lock_guard<std::mutex> lock(pMtx);
    pDlg = nullptr;
    pImg = nullptr;
}

// A failed run keeps its dialog; unlocked, with its progress hidden, it stays usable and its
// next command starts the engine again.
void tvk_histCore::core_fatal(const RuntimeException&) {
    Ref<tvk_histDialog> dialog = toDialog();
    if (!dialog) return;
    try {
        dialog->signal("lock", false);
        dialog->signal("prgb", false);
    } catch (...) {
        // The application is closing, or the dialog is gone: nothing is left to unlock.
    }
}

bool tvk_histCore::core_proc(const std::string& code) {
    if (SameText(code, "updt")) {
        if (Ref<Picture> adjusted = getModifiedImage()) {
            Ref<tvk_canvasCore> canvas = hist_source();
            NotNil(canvas)->signal("show", adjusted);
        }
        signal("idle", nullptr);
        return false;
    }
    return histProc.Raise(code);
}
