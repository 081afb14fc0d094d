#pragma once

#include "core/Object.h"

#include <exception>

class MenuBar;

// The application object. One is registered per program.
class Application : public Object {
public:
    void MenuBar(const Ref<class MenuBar>& bar) { menuBar_ = bar; }
    Ref<class MenuBar> MenuBar() const { return menuBar_; }

private:
    Ref<class MenuBar> menuBar_;
};

// The runtime: initialise once with the process's arguments (makes the toolkit application;
// QT_QPA_PLATFORM chooses the platform, offscreen in tests).
void RuntimeInit(int argc, char** argv);
void RegisterApplication(const Ref<Application>& app);
Ref<Application> CurrentApplication();
// Runs the event loop until Quit.
void RunEventLoop();
// Ends the event loop; a worker's UI calls raise ThreadEndException from then on.
void Quit();
bool IsQuitting();
// The unhandled-exception routine: reports the exception once in a message box naming its kind.
void HandleUnhandledException(std::exception_ptr error);
// Ends the runtime; the result is the process exit code (0 after a normal quit).
int RuntimeExit();
