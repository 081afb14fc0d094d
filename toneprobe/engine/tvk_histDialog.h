#pragma once

#include "core/Dictionary.h"
#include "core/Variant.h"

#include <cstdint>
#include <functional>
#include <string>

// The analysis dialog as the engine sees it. The engine calls every method on its worker thread;
// the real dialog (win_histView) routes them to the UI thread, and tests give the engine a
// recording dialog in its place.
class tvk_histDialog {
public:
    virtual ~tvk_histDialog() = default;
    // Inbound codes: "clos", "actv", "plot", "prgb", "lock", "stat".
    virtual void signal(const std::string& code, const Variant& arg) = 0;
    // A new size record: "wdth" and "hegt" of the plot canvas; nil when none can be made.
    virtual Ref<Dictionary> getSize() = 0;
    virtual void Left(int32_t v) = 0;
    virtual void Top(int32_t v) = 0;
};

// Makes a new dialog for a run; nil when none could be made. Called on the worker thread.
using tvk_dialogFactory = std::function<Ref<tvk_histDialog>()>;
