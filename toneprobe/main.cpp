#include "App.h"
#include "mbar_demo.h"
#include "win_demo.h"

#include "ui/Application.h"
#include "ui/FileType.h"

#include <exception>

namespace {

void newAppInstance() {
    auto app = New<App>();
    app->MenuBar(mbar_demo::shared());
    RegisterApplication(app);
}

void makeDefaultView() {
    auto window = SharedWindow<win_demo>();
    window->Show();
    window->UpdateNow();
}

// The start-up: every step inside one handler, whose failures go to the framework's routine.
// The bevel buttons are the framework's own controls here, so nothing is bound by name first.
void runMain(Ref<FileType>& textType) {
    try {
        textType = New<FileType>();
        textType->Name("text");
        textType->MacCreator("R*ch");
        textType->MacType("TEXT");
        textType->Register();
        newAppInstance();
        makeDefaultView();
        RunEventLoop();
    } catch (...) {
        HandleUnhandledException(std::current_exception());
    }
}

} // namespace

int main(int argc, char** argv) {
    RuntimeInit(argc, argv);
    // Kept registered until the process ends; nothing is released at exit.
    Ref<FileType> textType;
    runMain(textType);
    return RuntimeExit();
}
