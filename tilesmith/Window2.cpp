#include "Window2.h"

#include "pictureUnpackerClass.h"

#include "files/FolderItem.h"
#include "graphics/Graphics.h"
#include "graphics/Picture.h"
#include "ui/Canvas.h"
#include "ui/Dialogs.h"
#include "ui/PopupMenu.h"
#include "ui/PushButton.h"
#include "ui/Resources.h"
#include "ui/Separator.h"
#include "ui/StaticText.h"
#include "ui/Yield.h"

#include <optional>

namespace {

// The built-in document's text once read; kept until the shell releases it at exit.
std::optional<std::string> testiconsxmlText;

// Buttons, the popup and the label share one text style.
void SystemText(Control& c) {
    c.TextFont("System");
    c.TextSize(0);
    c.Bold(false);
    c.Italic(false);
    c.Underline(false);
}

// The chosen picture centred on a transparent picture of the canvas's size, so that the canvas,
// which draws its backdrop at the top left through the backdrop's mask, shows the picture with
// its own mask in the middle over the window's background. A picture larger than the canvas
// keeps its centre in view. Nil when there is no picture or no backdrop can be made.
Ref<Picture> CentredBackdrop(const Ref<Picture>& picture, int32_t width, int32_t height) {
    if (!picture) return nullptr;
    auto backdrop = NewPicture(width, height, 32);
    if (!backdrop) return nullptr;
    const int32_t x = (width - picture->Width()) / 2;
    const int32_t y = (height - picture->Height()) / 2;

    Graphics* g = backdrop->Graphics();
    g->CopyPixels(true);
    g->DrawPicture(picture, x, y);

    Graphics* m = backdrop->Mask()->Graphics();
    m->ForeColor(Color::RGB(255, 255, 255));
    m->FillRect(0, 0, width, height);
    if (picture->HasMask()) {
        m->CopyPixels(true);
        m->DrawPicture(picture->Mask(false), x, y);
    } else {
        m->ForeColor(Color::RGB(0, 0, 0));
        m->FillRect(x, y, picture->Width(), picture->Height());
    }
    return backdrop;
}

} // namespace

void Window2::Layout() {
    Title("Untitled");
    Width(574);
    Height(373);
    MinSize(300, 200);
    MaxSize(32000, 32000);
    Resizeable(true);
    Frame(0);
}

void Window2::CreateControls() { _CreateControls0(); }

void Window2::AddMenuHandlers() {}

void Window2::_CreateControls0() {
    auto pushButton1 = New<PushButton>();
    Add(pushButton1, "PushButton1");
    pushButton1->SetBounds(14, 96, 130, 20);
    pushButton1->Caption("Select XML File...");
    pushButton1->Locks(true, true, false, false);
    SystemText(*pushButton1);
    pushButton1->Default(false);
    pushButton1->Cancel(false);
    pushButton1->Action.Bind(this, &Window2::PushButton1_Action);

    auto popupMenu1 = New<PopupMenu>();
    Add(popupMenu1, "PopupMenu1");
    popupMenu1->SetBounds(14, 333, 130, 20);
    popupMenu1->Locks(true, false, false, true);
    SystemText(*popupMenu1);
    popupMenu1->Change.Bind(this, &Window2::PopupMenu1_Change);

    auto canvas1 = New<Canvas>();
    Add(canvas1, "Canvas1");
    canvas1->SetBounds(156, 14, 398, 339);
    canvas1->Locks(true, true, true, true);
    canvas1->Paint.Bind(this, &Window2::Canvas1_Paint);

    auto pushButton2 = New<PushButton>();
    Add(pushButton2, "PushButton2");
    pushButton2->SetBounds(14, 14, 130, 20);
    pushButton2->Caption("Init internal file");
    pushButton2->Locks(true, true, false, false);
    SystemText(*pushButton2);
    pushButton2->Default(false);
    pushButton2->Cancel(false);
    pushButton2->Action.Bind(this, &Window2::PushButton2_Action);

    auto staticText1 = New<StaticText>();
    Add(staticText1, "StaticText1");
    staticText1->SetBounds(14, 311, 130, 20);
    staticText1->Text("Display Graphic:");
    staticText1->Locks(true, false, false, true);
    SystemText(*staticText1);
    staticText1->TextAlign(StaticText::AlignDefault);
    staticText1->TextColor(Color::RGB(0, 0, 0));
    staticText1->MultiLine(false);

    auto pushButton3 = New<PushButton>();
    Add(pushButton3, "PushButton3");
    pushButton3->SetBounds(14, 48, 130, 20);
    pushButton3->Caption("Init external file");
    pushButton3->Locks(true, true, false, false);
    SystemText(*pushButton3);
    pushButton3->Default(false);
    pushButton3->Cancel(false);
    pushButton3->Action.Bind(this, &Window2::PushButton3_Action);

    auto separator1 = New<Separator>();
    Add(separator1, "Separator1");
    separator1->SetBounds(20, 80, 124, 7);
    separator1->Locks(false, false, false, false);
}

// Each load stores the new reader only once its source is in hand and its constructor has
// returned, so an exception on the way leaves the window as it was.
void Window2::PushButton1_Action() {
    auto reader = New<pictureUnpackerClass>(GetOpenFolderItem("xml"));
    pUnpacker = reader;
    loadPopup();
}

void Window2::PushButton2_Action() {
    auto reader = New<pictureUnpackerClass>(GetFolderItem("testicons.xml.txt", 0));
    pUnpacker = reader;
    loadPopup();
}

void Window2::PushButton3_Action() {
    auto reader = New<pictureUnpackerClass>(testiconsxml());
    pUnpacker = reader;
    loadPopup();
}

void Window2::loadPopup() {
    auto popup = Find<PopupMenu>("PopupMenu1");
    if (pUnpacker && pUnpacker->lastError == 0) {
        popup->DeleteAllRows();
        const int32_t count = pUnpacker->pictureCount();
        for (int32_t i = 0; i < count; ++i) {
            popup->AddRow(pUnpacker->pictureName(i));
            Yield();
        }
        popup->AddRow("unknown picture");
    } else {
        MsgBox("An error occurred.");
    }
}

void Window2::PopupMenu1_Change() {
    const std::string text = Find<PopupMenu>("PopupMenu1")->Text();
    if (text.empty() || !pUnpacker) return;
    shownPicture_ = pUnpacker->returnPicture(text);
    auto canvas = Find<Canvas>("Canvas1");
    auto backdrop = CentredBackdrop(shownPicture_, canvas->Width(), canvas->Height());
    canvas->Backdrop(backdrop ? backdrop : shownPicture_);
}

void Window2::Canvas1_Paint(Graphics&) {
    if (!shownPicture_) return;
    auto canvas = Find<Canvas>("Canvas1");
    auto backdrop = canvas->Backdrop();
    if (backdrop && backdrop->Width() == canvas->Width() && backdrop->Height() == canvas->Height())
        return;
    // Setting the backdrop paints again, now at the right size; a failure keeps the old one.
    if (auto centred = CentredBackdrop(shownPicture_, canvas->Width(), canvas->Height()))
        canvas->Backdrop(centred);
}

std::string Window2::testiconsxml() {
    if (!testiconsxmlText) testiconsxmlText = ApplicationResourceFork()->GetResource("TEXT", 168);
    return *testiconsxmlText;
}

bool Window2::testiconsxmlIsRead() { return testiconsxmlText.has_value(); }

void Window2::ReleaseTestIconsXml() { testiconsxmlText.reset(); }
