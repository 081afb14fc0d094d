#include "App.h"

// The command line is handed to the runtime only; the program reads no arguments of its own.
int main(int argc, char** argv) {
    RuntimeInit(argc, argv);
    _RegisterClasses();
    _Main();
    _ModuleFinalize();
    return RuntimeExit();
}
