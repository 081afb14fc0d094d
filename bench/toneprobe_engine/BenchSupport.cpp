/*
 * Binds an engine to a picture in a window, drives it by commands and takes it down again.
 * Commands run one at a time, because each waits for the idle signal before it returns.
 */
#include "BenchSupport.h"

#include "TestSupport.h"

#include "graphics/Picture.h"
#include "ui/TestDriver.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace enginebench {

Ref<Dictionary> NullDialog::getSize() {
    auto d = New<Dictionary>();
    d->Value("wdth", 465);
    d->Value("hegt", 195);
    return d;
}

void SourceWindow::CreateControls() {
    canvas = New<tvk_canvasCore>();
    canvas->SetBounds(20, 20, 512, 384);
    Add(canvas, "cnv_demo");
}

Bench::Bench(const Ref<Picture>& picture) {
    window = NewWindow<SourceWindow>();
    window->canvas->signal("setd", picture);
    engine = New<BenchEngine>();
    engine->setCanvas(window->canvas);
    // The canvas and the dialog factory are set before the first command, "hist", starts the work.
    engine->setDialogFactory([] { return std::make_shared<NullDialog>(); });
    Command("hist", nullptr);
}

Bench::~Bench() {
    engine->signal("stop", nullptr);
    // Waits up to 60 seconds for the thread to end before the engine is released.
    testdrive::WaitUntil([&] { return engine->isDone() && !engine->IsRunning(); }, 60000);
    engine.reset();
    window->Close();
}

void Bench::Command(const std::string& code, const Variant& arg) {
    engine->signal(code, arg);
    // After 600 seconds without idling the whole process exits with 1.
    if (!testdrive::WaitUntil([&] { return engine->fsm_signal() == "idle"; }, 600000)) {
        std::fprintf(stderr, "the engine did not idle after %s\n", code.c_str());
        std::exit(1);
    }
}

double Seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace enginebench
