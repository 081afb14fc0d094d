#include "ui/Application.h"

#include "core/Exceptions.h"
#include "ui/Dialogs.h"
#include "ui/ThreadPrivate.h"
#include "ui/UiPrivate.h"
#include "ui/Window.h"

#include <QApplication>
#include <QFileInfo>
#include <QMetaObject>
#include <QStyleFactory>

#include <atomic>
#include <vector>

namespace ui_private {

thread_local bool tls_isUiThread = false;

namespace {

std::atomic<bool> quitting{false};
std::atomic<bool> hadUnhandled{false};
bool inEventLoop = false;
QObject* dispatcher = nullptr;
Ref<Application> application;

// QApplication keeps references to argc and argv for its whole life.
int storedArgc = 0;
std::vector<char*> storedArgv;

} // namespace

QObject* Dispatcher() { return dispatcher; }
bool InEventLoop() { return inEventLoop; }

} // namespace ui_private

using namespace ui_private;

void RuntimeInit(int argc, char** argv) {
    if (qApp) return;
    storedArgc = argc;
    storedArgv.assign(argv, argv + argc);
    storedArgv.push_back(nullptr);
    // Never deleted: windows that the programs still hold at exit destroy their widgets after
    // RuntimeExit, and the toolkit must still be there for them.
    auto* app = new QApplication(storedArgc, storedArgv.data());
    if (argc > 0 && argv[0]) app->setApplicationName(QFileInfo(QString::fromLocal8Bit(argv[0])).fileName());
    if (QStyleFactory::keys().contains("Fusion")) app->setStyle("Fusion");
    // The framework decides when closing a window ends the program (see WindowWidget).
    app->setQuitOnLastWindowClosed(false);
    tls_isUiThread = true;
    dispatcher = new QObject(app);
}

void RegisterApplication(const Ref<Application>& app) { application = app; }

Ref<Application> CurrentApplication() { return application; }

void RunEventLoop() {
    if (!qApp || quitting.load()) return;
    inEventLoop = true;
    QApplication::exec();
    inEventLoop = false;
    quitting.store(true);
    AbortAllThreads();
}

void Quit() {
    quitting.store(true);
    AbortAllThreads();
    if (!qApp) return;
    if (tls_isUiThread)
        QCoreApplication::exit(0);
    else if (dispatcher)
        QMetaObject::invokeMethod(dispatcher, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

bool IsQuitting() { return quitting.load(std::memory_order_relaxed); }

void HandleUnhandledException(std::exception_ptr error) {
    if (!error) return;
    std::string kind, message;
    try {
        std::rethrow_exception(error);
    } catch (const ThreadEndException&) {
        // A worker's run ended by quitting: nothing to report.
        if (IsQuitting()) return;
        kind = "ThreadEndException";
    } catch (const RuntimeException& e) {
        kind = e.Type();
        message = e.what();
    } catch (const std::exception& e) {
        kind = "std::exception";
        message = e.what();
    } catch (...) {
        kind = "unknown exception";
    }
    hadUnhandled.store(true);
    // A report that raises again while its box is up (a timer, a repaint) is not shown twice.
    static bool reporting = false;
    if (reporting) return;
    reporting = true;
    std::string text = "An exception of class " + kind + " was not handled. The application must shut down.";
    if (!message.empty()) text += "\n\n" + message;
    try {
        MsgBox(text);
    } catch (...) {
    }
    reporting = false;
}

int RuntimeExit() {
    quitting.store(true);
    AbortAllThreads();
    // Workers end at their next yield or UI call; one that does neither is left to the exit.
    WaitForThreads(800);
    ReleaseWindows();
    DestroyAllWidgets();
    application.reset();
    return hadUnhandled.load() ? 1 : 0;
}
