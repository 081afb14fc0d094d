#pragma once

#include "ui/Window.h"

#include <cstdint>
#include <string>

class DragItem;
class FolderItem;
class GroupBox;
class Listbox;
class MenuItem;
class Picture;
class PushButton;
class QuitMenuItem;

// The packer window: lists the PNG files of a dropped folder and packs them into a sheet file
// written beside that folder.
class Window1 : public Window {
public:
    // The folder of the last accepted drop; nil until the first.
    Ref<FolderItem> parentFolder;

    Ref<GroupBox> GroupBox1;
    Ref<PushButton> PushButton1;
    Ref<Listbox> inputLB;
    Ref<PushButton> PushButton2;

    void PushButton1_Action();
    void inputLB_Open();
    void inputLB_DropObject(Ref<DragItem> obj, int32_t action);
    void PushButton2_Action();

    Ref<MenuItem> EditMenu();
    Ref<MenuItem> EditSelectAll();
    Ref<MenuItem> UntitledMenu0();
    Ref<MenuItem> EditClear();
    Ref<MenuItem> EditPaste();
    Ref<MenuItem> EditCopy();
    Ref<MenuItem> EditCut();
    Ref<MenuItem> UntitledMenu1();
    Ref<MenuItem> EditUndo();
    Ref<MenuItem> FileMenu();
    Ref<QuitMenuItem> FileQuit();

    void loadFolder(const Ref<FolderItem>& folder);
    void convertImages();
    std::string pictureToBinary(const Ref<Picture>& pic);

protected:
    void Layout() override;
    void CreateControls() override;
    void AddMenuHandlers() override;

private:
    void _CreateControls0();
    Ref<MenuItem> menuItem(const std::string& name);
};
