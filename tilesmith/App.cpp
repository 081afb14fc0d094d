#include "App.h"

#include "FileTypes.h"
#include "MenuBar1.h"
#include "Window1.h"
#include "Window2.h"

#include "ui/Window.h"

#include <exception>

namespace {

std::function<void(const std::string&)> shellObserver;

void Step(const std::string& name) {
    if (shellObserver) shellObserver(name);
}

} // namespace

void SetShellObserver(std::function<void(const std::string& step)> observer) {
    shellObserver = std::move(observer);
}

// The runtime needs no table of classes: App, Window1, MenuBar1, pictureInfoClass, Window2 and
// pictureUnpackerClass are C++ classes the compiler already knows, and each window is made on
// request through SharedWindow. The step stays so that main() reads in the program's order.
void _RegisterClasses() {}

void _InitFileTypes() { FileTypes::_Initialize(); }

void _NewAppInstance() {
    auto app = New<App>();
    app->MenuBar(MenuBar1::Shared());
    RegisterApplication(app);
}

void _ApplicationAddMenuHandlers() {}

void _MakeDefaultView() { SharedWindow<Window1>(); }

// The plug-in services (XML, Base64, PNG, the separator control) are linked into the framework,
// so there is nothing to initialise or bind by name before the first step.
void _Main() {
    try {
        Step("_InitFileTypes");
        _InitFileTypes();
        Step("_NewAppInstance");
        _NewAppInstance();
        Step("_ApplicationAddMenuHandlers");
        _ApplicationAddMenuHandlers();
        Step("_MakeDefaultView");
        _MakeDefaultView();
        Step("RunEventLoop");
        RunEventLoop();
    } catch (...) {
        HandleUnhandledException(std::current_exception());
    }
}

void _ModuleFinalize() {
    Window2::ReleaseTestIconsXml();
    Step("testiconsxml");
    ReleaseWindows();
    Step("ReleaseWindows");
    MenuBar1::Release();
    Step("MenuBar1");
    FileTypes::pImagePng = nullptr;
    Step("pImagePng");
    FileTypes::pfolder = nullptr;
    Step("pfolder");
    FileTypes::pAny = nullptr;
    Step("pAny");
    FileTypes::pXML = nullptr;
    Step("pXML");
}
