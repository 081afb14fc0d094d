#pragma once

#include "ui/Window.h"

class Canvas;
class Graphics;
class Picture;
class PopupMenu;
class PushButton;
class pictureUnpackerClass;

// The viewer: reads a packed sheet back and shows the picture chosen in its popup.
class Window2 : public Window {
public:
    Ref<pictureUnpackerClass> pUnpacker;

    void PushButton1_Action();
    void PopupMenu1_Change();
    void PushButton2_Action();
    void PushButton3_Action();
    void loadPopup();

    // The built-in packed document's text, read from the resources once and kept until Release.
    static std::string testiconsxml();
    static void ReleaseTestIconsXml();
    // Whether the text is held now (read and not yet released).
    static bool testiconsxmlIsRead();

protected:
    void Layout() override;
    void CreateControls() override;
    void AddMenuHandlers() override;

private:
    void _CreateControls0();
    // Keeps the backdrop centred when the canvas changes size with the window.
    void Canvas1_Paint(Graphics& g);

    // The picture chosen last, from which the centred backdrop is made again on a resize (the
    // reader that served it may since have been replaced by a failed one).
    Ref<Picture> shownPicture_;
};
