#pragma once

#include "tvk_canvasCore.h"
#include "tvk_histDialog.h"
#include "tvk_histEqual.h"

#include "core/Dictionary.h"
#include "core/Variant.h"
#include "graphics/Picture.h"
#include "ui/Window.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace enginetest {

// Stands in for the analysis dialog: records every call of the engine, in order, from any thread.
class RecordingDialog : public tvk_histDialog {
public:
    struct Call {
        std::string code;
        Variant arg;
    };

    void signal(const std::string& code, const Variant& arg) override;
    Ref<Dictionary> getSize() override;
    void Left(int32_t v) override;
    void Top(int32_t v) override;

    std::vector<Call> Calls() const;
    // The calls from position `from` on.
    std::vector<Call> CallsFrom(std::size_t from) const;
    std::size_t Count() const;
    // The calls with this code, from position `from` on.
    std::vector<Call> Find(const std::string& code, std::size_t from = 0) const;
    int32_t LeftSet() const;
    int32_t TopSet() const;
    // Drops what the records hold (the engine among them), to break the cycle in tear-down.
    void Forget();

private:
    mutable std::mutex m_;
    std::vector<Call> calls_;
    int32_t left_ = INT_MIN;
    int32_t top_ = INT_MIN;
};

// The image window as the engine sees it: a window holding the source canvas.
class SourceWindow : public Window {
public:
    Ref<tvk_canvasCore> canvas;

protected:
    void Layout() override;
    void CreateControls() override;
};

// The engine with its buffer and adjusted image in reach of the tests; read them only while the
// engine idles.
class ProbeEngine : public tvk_histEqual {
public:
    using tvk_histCore::getModifiedImage;
    using tvk_histPlot::hist_buffer;
};

// An engine bound to a source window and to recording dialogs, for the tests of every stage.
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Shows the picture in the source canvas.
    void Show(const Ref<Picture>& picture);
    // Starts an analysis as "Analyze" does and waits until the engine idles after it.
    void Analyze();
    // Sends a command and waits until its whole chain has run and the engine idles.
    void Command(const std::string& code, const Variant& arg);
    // Waits until the slot holds "idle" or the engine stopped; answers whether it did in time.
    bool WaitIdleCode();
    void StopAndWait();
    // The dialog of the latest run; nil before the first.
    Ref<RecordingDialog> Dialog() const;

    Ref<SourceWindow> window;
    Ref<ProbeEngine> engine;
    std::atomic<int> dialogsMade{0};
    std::atomic<bool> factoryAnswersNil{false};

private:
    mutable std::mutex dialogMtx_;
    Ref<RecordingDialog> dialog_;
};

// A request as the dialog builds it.
Ref<Dictionary> Request(const std::vector<std::pair<std::string, Variant>>& entries);

// A picture w x h of one colour.
Ref<Picture> Plain(int32_t w, int32_t h, Color c);

} // namespace enginetest
