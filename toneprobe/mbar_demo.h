#pragma once

#include "ui/MenuItem.h"

// The program's menu bar (File: Quit; Edit: Undo, Cut, Copy, Paste, Clear). The Edit items are
// the framework's auto-enabled ones, acting on the focused field; the program adds no handlers.
class mbar_demo : public MenuBar {
public:
    mbar_demo();
    // The one instance, made on first use and kept for the life of the program.
    static Ref<mbar_demo> shared();
};
