// The shut-down tests' program: each mode starts the runtime, sets up one situation at quit,
// runs the event loop and exits through the runtime, printing what happened on stdout.

#include "core/Exceptions.h"
#include "ui/Application.h"
#include "ui/MenuItem.h"
#include "ui/Seams.h"
#include "ui/TestDriver.h"
#include "ui/Thread.h"
#include "ui/Timer.h"
#include "ui/UiCall.h"
#include "ui/Window.h"
#include "ui/Yield.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

void Say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

class Worker : public Thread {
public:
    std::function<void()> body;
    const char* name = "worker";

protected:
    void Run() override {
        try {
            body();
        } catch (const ThreadEndException&) {
            std::printf("%s-ended\n", name);
            std::fflush(stdout);
            throw;
        }
    }
};

class TimerWindow : public Window {
public:
    std::function<void()> onTick;
    int32_t period = 100;
    int32_t mode = Timer::ModeSingle;

protected:
    void Layout() override {
        Title("child");
        Width(200);
        Height(100);
        auto bar = New<class MenuBar>();
        auto file = New<MenuItem>();
        file->Text("&File");
        auto quit = New<QuitMenuItem>();
        quit->Name("FileQuit");
        quit->Text("&Quit");
        quit->KeyboardShortcut("Cmd+Q");
        file->Append(quit);
        bar->Append(file);
        MenuBar(bar);
    }
    void CreateControls() override {
        auto t = New<Timer>();
        Add(t, "tmr");
        t->Period(period);
        t->Mode(mode);
        t->Action.Bind([this] { onTick(); });
    }
};

template <class F> Ref<Worker> StartWorker(const char* name, F body) {
    auto w = New<Worker>();
    w->name = name;
    w->body = body;
    w->Start();
    return w;
}

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    RuntimeInit(argc, argv);
    std::string mode = argc > 1 ? argv[1] : "";
    seams::SetMsgBox([](const std::string& text) {
        std::string line = text;
        for (char& c : line)
            if (c == '\n') c = ' ';
        std::printf("MSG:%s\n", line.c_str());
        std::fflush(stdout);
    });
    std::atomic<long> uiCalls{0};
    Ref<Worker> busy, idle, caller;
    auto window = New<TimerWindow>();

    if (mode == "quit-during-worker") {
        // A long computation that yields per step and calls the UI now and then, one idle
        // worker waiting for a command, and one worker whose UI call quits the application.
        busy = StartWorker("busy", [&] {
            for (unsigned long i = 0;; ++i) {
                Yield();
                if (i % 4096 == 0) {
                    UiCall([&] { ++uiCalls; });
                }
            }
        });
        idle = StartWorker("idle", [] {
            for (;;) IdleYield();
        });
        window->onTick = [&] {
            if (uiCalls < 3) return;
            caller = StartWorker("caller", [] {
                UiCall([] {
                    Say("quitting");
                    Quit();
                });
                for (;;) UiCall([] {});
            });
        };
        window->mode = Timer::ModeMultiple;
        window->period = 20;
    } else if (mode == "unhandled-in-handler") {
        // A failing handler on every tick: reported once, then the program quits.
        window->period = 10;
        window->mode = Timer::ModeMultiple;
        window->onTick = [] { throw NilObjectException("tick"); };
    } else if (mode == "unhandled-in-worker") {
        busy = StartWorker("failing", [] {
            for (int i = 0; i < 1000; ++i) Yield();
            throw OutOfBoundsException("row 9");
        });
        window->mode = Timer::ModeOff;
        window->onTick = [] {};
    } else if (mode == "quit-menu") {
        window->onTick = [&] {
            Say("pressing");
            testdrive::PressKeys(window, "Ctrl+Q");
        };
    } else {
        Say("unknown mode");
        return 2;
    }
    window->Construct();
    RunEventLoop();
    Say("loop-ended");
    int code = RuntimeExit();
    std::printf("exit-code %d\n", code);
    std::fflush(stdout);
    return code;
}
