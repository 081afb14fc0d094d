#pragma once

#include "ui/MenuItem.h"

// The one menu bar of the program: File (Quit) and Edit, with no handlers of the program's own.
class MenuBar1 : public MenuBar {
public:
    MenuBar1();
    // The shared instance: built on the first request, the same object afterwards.
    static Ref<MenuBar1> Shared();
    // Drops the shared instance (at shut-down).
    static void Release();

private:
    void Untitled0();
    void Untitled1();
};
