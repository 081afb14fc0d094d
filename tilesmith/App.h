#pragma once

#include "ui/Application.h"

#include <functional>
#include <string>

// The application object of the program: the framework's, carrying the shared menu bar.
class App : public Application {};

// The start-up and shut-down that main() runs, in this order: RuntimeInit, _RegisterClasses,
// _Main, _ModuleFinalize, RuntimeExit.

// Makes the program's classes known to the runtime.
void _RegisterClasses();
// The start-up steps and the event loop inside one exception guard: an exception that escapes
// any of them goes to the unhandled-exception routine, and _Main then returns normally so that
// shut-down follows.
void _Main();
void _InitFileTypes();
void _NewAppInstance();
void _ApplicationAddMenuHandlers();
void _MakeDefaultView();
// Releases the program's globals: the built-in document's text, the window lists, the menu bar,
// then the four file types.
void _ModuleFinalize();

// Lets a test follow the shell: observer(step) runs just before each start-up step of _Main
// ("_InitFileTypes", "_NewAppInstance", "_ApplicationAddMenuHandlers", "_MakeDefaultView",
// "RunEventLoop") and just after each release of _ModuleFinalize ("testiconsxml",
// "ReleaseWindows", "MenuBar1", "pImagePng", "pfolder", "pAny", "pXML"). Nil: none.
void SetShellObserver(std::function<void(const std::string& step)> observer);
