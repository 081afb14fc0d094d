#include "Window1.h"

#include "MenuBar1.h"
#include "Window2.h"
#include "pictureInfoClass.h"

#include "core/Exceptions.h"
#include "core/Strings.h"
#include "files/BinaryStream.h"
#include "files/FolderItem.h"
#include "files/TextOutputStream.h"
#include "graphics/Graphics.h"
#include "graphics/Picture.h"
#include "plugins/Base64.h"
#include "plugins/Png.h"
#include "plugins/XmlDocument.h"
#include "ui/Dialogs.h"
#include "ui/DragItem.h"
#include "ui/GroupBox.h"
#include "ui/Listbox.h"
#include "ui/MenuItem.h"
#include "ui/PushButton.h"
#include "ui/Yield.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// zlib level 1 with the default strategy: the fastest save of an icon sheet through the PNG
// plug-in, at about 1.5 times the default level's size; the run-length strategy is slower here and
// makes files three to five times larger (the table of bench_tilesmith_sheet).
const PngOptions kSheetPng{1, 0};

// Copies the colour of pic to (x, y) of the sheet and its mask, grey levels as they are, to
// (maskX, y). The colour is copied, not blended through the mask, so that the pixels under
// transparent areas survive the round trip; a picture without a mask is opaque.
void drawOntoSheet(Picture& sheet, Picture& pic, int32_t x, int32_t maskX, int32_t y) {
    const std::size_t rowBytes = std::size_t(pic.Width()) * sizeof(uint32_t);
    auto mask = pic.Mask(false);
    for (int32_t row = 0; row < pic.Height(); ++row) {
        uint32_t* target = sheet.Scanline(y + row);
        std::memcpy(target + x, pic.Scanline(row), rowBytes);
        if (mask)
            std::memcpy(target + maskX, mask->Scanline(row), rowBytes);
        else
            std::fill_n(target + maskX, pic.Width(), 0xFF000000u);
    }
}

void commonSettings(Control& c, bool locked) {
    c.Locks(locked, locked, locked, locked);
    c.TextFont("System");
    c.TextSize(0);
    c.Bold(false);
    c.Italic(false);
    c.Underline(false);
}

} // namespace

void Window1::Layout() {
    MenuBar(MenuBar1::Shared());
    Title("Tilesmith");
    Width(500);
    Height(350);
    MinSize(64, 64);
    MaxSize(32000, 32000);
    Resizeable(false);
    Frame(0);
    Visible(true);
}

void Window1::CreateControls() { _CreateControls0(); }

void Window1::AddMenuHandlers() {}

void Window1::_CreateControls0() {
    GroupBox1 = New<GroupBox>();
    Add(GroupBox1, "GroupBox1");
    GroupBox1->SetBounds(20, 14, 460, 284);
    GroupBox1->Caption("Picture Input");
    commonSettings(*GroupBox1, false);

    PushButton1 = New<PushButton>();
    Add(PushButton1, "PushButton1");
    PushButton1->SetBounds(360, 310, 120, 20);
    PushButton1->Caption("Convert");
    PushButton1->Default(true);
    PushButton1->Cancel(false);
    PushButton1->Enabled(false);
    commonSettings(*PushButton1, false);
    PushButton1->Action.Bind(this, &Window1::PushButton1_Action);

    inputLB = New<Listbox>();
    Add(inputLB, "inputLB");
    inputLB->SetBounds(35, 49, 430, 235);
    inputLB->Parent(GroupBox1);
    inputLB->ColumnCount(2);
    inputLB->ColumnWidths("70%");
    inputLB->HasHeading(true);
    inputLB->InitialValue("Name\tDimensions");
    commonSettings(*inputLB, true);
    inputLB->Open.Bind(this, &Window1::inputLB_Open);
    inputLB->DropObject.Bind(this, &Window1::inputLB_DropObject);

    PushButton2 = New<PushButton>();
    Add(PushButton2, "PushButton2");
    PushButton2->SetBounds(20, 310, 80, 20);
    PushButton2->Caption("Test");
    PushButton2->Default(false);
    PushButton2->Cancel(false);
    commonSettings(*PushButton2, false);
    PushButton2->Action.Bind(this, &Window1::PushButton2_Action);
}

void Window1::PushButton1_Action() { convertImages(); }

void Window1::inputLB_Open() { inputLB->AcceptFileDrop("any"); }

void Window1::inputLB_DropObject(Ref<DragItem> obj, int32_t action) {
    if (obj && obj->FolderItemAvailable() && obj->FolderItem()->Directory())
        loadFolder(obj->FolderItem());
    else
        Beep();
}

void Window1::PushButton2_Action() { SharedWindow<Window2>()->Show(); }

Ref<MenuItem> Window1::menuItem(const std::string& name) {
    auto bar = MenuBar();
    return bar ? bar->Child(name) : nullptr;
}

Ref<MenuItem> Window1::EditMenu() { return menuItem("EditMenu"); }
Ref<MenuItem> Window1::EditSelectAll() { return menuItem("EditSelectAll"); }
Ref<MenuItem> Window1::UntitledMenu0() { return menuItem("UntitledMenu0"); }
Ref<MenuItem> Window1::EditClear() { return menuItem("EditClear"); }
Ref<MenuItem> Window1::EditPaste() { return menuItem("EditPaste"); }
Ref<MenuItem> Window1::EditCopy() { return menuItem("EditCopy"); }
Ref<MenuItem> Window1::EditCut() { return menuItem("EditCut"); }
Ref<MenuItem> Window1::UntitledMenu1() { return menuItem("UntitledMenu1"); }
Ref<MenuItem> Window1::EditUndo() { return menuItem("EditUndo"); }
Ref<MenuItem> Window1::FileMenu() { return menuItem("FileMenu"); }
Ref<QuitMenuItem> Window1::FileQuit() { return std::dynamic_pointer_cast<QuitMenuItem>(menuItem("FileQuit")); }

void Window1::loadFolder(const Ref<FolderItem>& folder) {
    parentFolder = NotNil(folder);
    inputLB->DeleteAllRows();
    int32_t n = folder->Count();
    for (int32_t i = 1; i <= n; ++i) {
        // Nil when the folder lost items since it was counted.
        auto item = folder->Item(i);
        if (item && item->Visible() && !item->Directory() &&
            (EndsWithIgnoringCase(item->Name(), ".png") || SameText(item->MacType(), "PNGf"))) {
            // Read first: a file that is no readable PNG gets no row, so every row has a picture.
            auto pic = OpenAsPictureWithMask(item, 0.0);
            if (pic) {
                inputLB->AddRow(item->Name());
                int32_t row = inputLB->LastIndex();
                inputLB->CellTag(row, 0, item);
                inputLB->CellTag(row, 1, pic);
                inputLB->Cell(row, 1, Str(pic->Width()) + " x " + Str(pic->Height()));
                auto thumb = NewPicture(16, 16, 32);
                NotNil(thumb)->Graphics()->DrawPicture(pic, 0, 0, 16, 16, 0, 0, pic->Width(), pic->Height());
                inputLB->RowPicture(row, thumb);
            }
        }
        Yield();
    }
    PushButton1->Enabled(inputLB->ListCount() > 0);
}

void Window1::convertImages() {
    int32_t count = inputLB->ListCount();
    if (count < 1) return;
    int32_t n = ToInteger(Ceil(count * 0.25));
    int32_t columns = ToInteger(Ceil(double(count) / double(n)));

    // grid[c][k]: column c, row k, both from 0; only the last column can be short.
    std::vector<std::vector<Ref<pictureInfoClass>>> grid{std::size_t(columns)};
    int32_t k = 0, c = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (++k > n) {
            k = 1;
            ++c;
        }
        auto r = New<pictureInfoClass>();
        r->index = i;
        auto pic = inputLB->CellTag(i, 1).As<Picture>();
        r->width = NotNil(pic)->Width();
        r->height = pic->Height();
        auto file = inputLB->CellTag(i, 0).As<FolderItem>();
        r->name = NotNil(file)->Name();
        grid[std::size_t(c)].push_back(r);
        Yield();
    }

    // Sums in 64 bits: a sheet past the 32-bit range is one that cannot be made.
    std::vector<int64_t> colHeight(std::size_t(columns), 0);
    std::vector<int32_t> colWidth(std::size_t(columns), 0);
    for (int32_t col = 0; col < columns; ++col) {
        for (int32_t row = 0; row < n; ++row) {
            if (row < int32_t(grid[std::size_t(col)].size())) {
                const auto& r = grid[std::size_t(col)][std::size_t(row)];
                colHeight[std::size_t(col)] += r->height;
                if (r->width > colWidth[std::size_t(col)]) colWidth[std::size_t(col)] = r->width;
            }
            Yield();
        }
        Yield();
    }

    int64_t width = 0, height = 0;
    for (int32_t col = 0; col < columns; ++col) {
        height = std::max(height, colHeight[std::size_t(col)]);
        width += 2 * int64_t(colWidth[std::size_t(col)]);
        Yield();
    }

    Ref<Picture> sheet;
    if (width <= INT32_MAX && height <= INT32_MAX) sheet = NewPicture(int32_t(width), int32_t(height), 32);
    if (!sheet) {
        Beep();
        MsgBox("Not enough memory to create the large picture.");
        return;
    }

    int32_t x = 0, y = 0;
    for (int32_t col = 0; col < columns; ++col) {
        int32_t maskX = x + colWidth[std::size_t(col)];
        for (int32_t row = 0; row < n; ++row) {
            if (row < int32_t(grid[std::size_t(col)].size())) {
                auto& r = grid[std::size_t(col)][std::size_t(row)];
                auto p = inputLB->CellTag(r->index, 1).As<Picture>();
                NotNil(p);
                drawOntoSheet(*sheet, *p, x, maskX, y);
                r->x = x;
                r->y = y;
                y += p->Height();
            }
            Yield();
        }
        x += 2 * colWidth[std::size_t(col)];
        y = 0;
        Yield();
    }

    std::string data = pictureToBinary(sheet);
    sheet.reset();
    if (data.empty()) {
        MsgBox("Picture creation failed!");
        return;
    }

    auto doc = New<XmlDocument>();
    auto root = doc->AppendChild(doc->CreateElement("root"));
    auto gridpicture = root->AppendChild(doc->CreateElement("gridpicture"));
    gridpicture->AppendChild(doc->CreateCDATASection(data));
    data.clear();
    data.shrink_to_fit();
    for (int32_t col = 0; col < columns; ++col) {
        for (int32_t row = 0; row < n; ++row) {
            if (row < int32_t(grid[std::size_t(col)].size())) {
                const auto& r = grid[std::size_t(col)][std::size_t(row)];
                auto icon = root->AppendChild(doc->CreateElement("icon"));
                icon->SetAttribute("name", r->name);
                icon->SetAttribute("xpos", Str(r->x));
                icon->SetAttribute("ypos", Str(r->y));
                icon->SetAttribute("width", Str(r->width));
                icon->SetAttribute("height", Str(r->height));
            }
            Yield();
        }
        Yield();
    }

    // A folder without a parent (a volume's root) has no place beside it for the file.
    auto parent = parentFolder ? parentFolder->Parent() : nullptr;
    auto stream = parent ? parent->Child(parentFolder->Name() + ".xml.txt")->CreateTextFile() : nullptr;
    if (!stream) {
        MsgBox("Error saving XML file.");
        return;
    }
    stream->Write(doc->ToString());
    // The old file, if any, stays whole unless the new one is in place.
    if (!stream->Close()) MsgBox("Error saving XML file.");
}

std::string Window1::pictureToBinary(const Ref<Picture>& pic) {
    auto temp = TemporaryFolder();
    Ref<FolderItem> f;
    for (;;) {
        f = temp->Child("temppicture" + Str(Rnd() * 99999));
        Yield();
        if (!f->Exists()) break;
    }
    // Both saves create the file exclusively; when neither did, a file of that name is not ours
    // to read (it appeared after the name was chosen), and the payload stays empty.
    bool saved = SavePicture(f, pic, 0.0, kSheetPng) || f->SaveAsPicture(pic, 0);
    std::string data;
    if (saved) {
        if (auto stream = f->OpenAsBinaryFile(false)) {
            data = stream->Read(stream->Length());
            stream->Close();
        }
    }
    if (f->Exists()) f->Delete();
    return EncodeBase64(data, 76);
}
