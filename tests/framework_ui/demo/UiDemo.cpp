// A window with every kind of control, to look at how the framework draws them (run it under
// Xvfb and take a screenshot). Not a test.

#include "TestSupport.h"

#include "graphics/Graphics.h"
#include "graphics/Picture.h"
#include "ui/Application.h"
#include "ui/BevelButton.h"
#include "ui/Canvas.h"
#include "ui/ChasingArrows.h"
#include "ui/EditField.h"
#include "ui/GroupBox.h"
#include "ui/Line.h"
#include "ui/Listbox.h"
#include "ui/MenuItem.h"
#include "ui/PopupMenu.h"
#include "ui/ProgressBar.h"
#include "ui/PushButton.h"
#include "ui/Separator.h"
#include "ui/StaticText.h"
#include "ui/TabPanel.h"
#include "ui/Window.h"

#include <cstdlib>
#include <string>

namespace {

// Text and access letters only for the two menu titles; the Edit entries also get a name and
// AutoEnable, but no shortcuts.
Ref<MenuBar> DemoMenu() {
    auto bar = New<MenuBar>();
    auto file = New<MenuItem>();
    file->Text("&File");
    auto quit = New<QuitMenuItem>();
    quit->Text("&Quit");
    quit->KeyboardShortcut("Cmd+Q");
    file->Append(quit);
    bar->Append(file);
    auto edit = New<MenuItem>();
    edit->Text("&Edit");
    // Only the first entry spells out std::pair: it settles the element type, which the other
    // braces are then converted to.
    for (auto [name, text] : {std::pair{"EditUndo", "&Undo"}, {"EditCut", "Cu&t"}, {"EditCopy", "&Copy"}}) {
        auto i = New<MenuItem>();
        i->Name(name);
        i->Text(text);
        i->AutoEnable(true);
        edit->Append(i);
    }
    bar->Append(edit);
    return bar;
}

// Adds the control before setting it up, then gives it the "System" font. A size of 0 asks for the
// default size, as lbl_sys shows. Line is not made through here because it takes two end points
// instead of bounds.
template <class T> Ref<T> Place(Window& w, const std::string& name, int l, int t, int width, int h, double size = 11) {
    auto c = New<T>();
    w.Add(c, name);
    c->SetBounds(l, t, width, h);
    c->TextFont("System");
    c->TextSize(size);
    return c;
}

// The tab panel fills the left side up to x 390, the list stands to its right from 400 to 625, and
// the buttons run along the bottom at y 390.
class DemoWindow : public Window {
protected:
    void Layout() override {
        MenuBar(DemoMenu());
        Title("Framework demo");
        Width(640);
        Height(420);
        Left(40);
        Top(40);
    }

    void CreateControls() override {
        auto tab = Place<TabPanel>(*this, "tab", 10, 15, 380, 325);
        tab->Panels({"Histogram", "Data", "Adjustments"});
        tab->SmallTabs(true);
        // DEMO_PANEL picks the panel shown at the start, so each can be captured without a click.
        // Unset, or not a number, it gives panel 0.
        tab->Value(std::getenv("DEMO_PANEL") ? std::atoi(std::getenv("DEMO_PANEL")) : 0);

        auto canvas = Place<Canvas>(*this, "cnv", 20, 60, 360, 150);
        canvas->Panel(tab, 0);
        // Made in the canvas's own size, 360 x 150, so the picture covers it fully and the Paint
        // handler's frame runs along its edge.
        canvas->Backdrop(testsupport::MakePhoto(360, 150, 3));
        canvas->Paint.Bind([](Graphics& g) {
            g.ForeColor(Color::RGB(0, 0, 0));
            g.DrawRect(0, 0, g.Width(), g.Height());
            g.DrawString("Paint over the backdrop", 8, 20);
        });
        // The labels land at x 20, 140 and 260, each 100 wide with a gap of 20. Each text also
        // serves as the control's name.
        int x = 20;
        for (auto [text, colour] : {std::pair{"Shadows", Color::RGB(128, 0, 0)},
                                    {"Midtones", Color::RGB(255, 0, 0)},
                                    {"Highlights", Color::RGB(255, 128, 0)}}) {
            auto l = Place<StaticText>(*this, text, x, 220, 100, 20, 10);
            l->Text(text);
            l->TextAlign(StaticText::AlignCenter);
            l->Bold(true);
            l->Underline(true);
            l->TextColor(colour);
            l->Panel(tab, 0);
            x += 120;
        }
        auto line = New<Line>();
        Add(line, "lne");
        // Equal x values at both ends make this a vertical line, 15 units long.
        line->Points(21, 245, 21, 260);
        line->Panel(tab, 0);
        auto channels = Place<StaticText>(*this, "lbl_ch", 20, 270, 60, 20, 10);
        channels->Text("Channels");
        channels->TextAlign(StaticText::AlignRight);
        channels->Panel(tab, 0);
        auto pop = Place<PopupMenu>(*this, "pop", 90, 270, 125, 20);
        for (const char* r : {"Value", "-", "Red", "Green", "Blue"}) pop->AddRow(r);
        pop->ListIndex(0);
        pop->Panel(tab, 0);

        // The controls below lie inside the group's bounds but are tied to it only by position;
        // each is put on panel 2 by itself. Panel 1 gets no controls.
        auto grp = Place<GroupBox>(*this, "grp", 20, 50, 360, 110);
        grp->Caption("Contrast Stretching");
        grp->Panel(tab, 2);
        auto lbl = Place<StaticText>(*this, "lbl_min", 30, 80, 110, 20);
        lbl->Text("New Minimum");
        lbl->TextAlign(StaticText::AlignRight);
        lbl->Bold(true);
        lbl->Panel(tab, 2);
        auto fld = Place<EditField>(*this, "fld", 150, 80, 50, 22);
        fld->Text("12");
        fld->Panel(tab, 2);
        auto bevel = Place<BevelButton>(*this, "bev", 300, 80, 65, 22);
        bevel->Caption("Stretch");
        bevel->Panel(tab, 2);
        auto prg = Place<ProgressBar>(*this, "prg", 30, 130, 330, 12);
        prg->Maximum(100);
        prg->Value(60);
        prg->Panel(tab, 2);

        // Overlaps the tab panel's upper right corner. The cast below only stops the warning about
        // an unused variable.
        auto arrows = Place<ChasingArrows>(*this, "arrows", 372, 7, 16, 16);
        (void)arrows;

        auto list = Place<Listbox>(*this, "lst", 400, 40, 225, 230);
        list->ColumnCount(2);
        list->ColumnWidths("70%");
        list->HasHeading(true);
        list->InitialValue("Name\tDimensions");
        // The second column runs from "16 x 16" in row 0 to "56 x 36" in row 5; these are texts
        // only, as each icon is 16 x 16.
        for (int i = 0; i < 6; ++i) {
            list->AddRow("icon" + std::to_string(i) + ".png");
            list->Cell(i, 1, std::to_string(16 + 8 * i) + " x " + std::to_string(16 + 4 * i));
            list->RowPicture(i, testsupport::MakeIcon(16, 16, i + 1));
        }
        auto sep = Place<Separator>(*this, "sep", 400, 280, 225, 7);
        (void)sep;
        auto caption = Place<StaticText>(*this, "lbl_sys", 400, 295, 225, 20, 0);
        caption->Text("Default font, size 0");

        auto cancel = Place<PushButton>(*this, "btn_cancel", 440, 390, 80, 20);
        cancel->Caption("Cancel");
        cancel->Cancel(true);
        auto ok = Place<PushButton>(*this, "btn_ok", 530, 390, 90, 20);
        ok->Caption("Apply");
        ok->Default(true);
        // Disabled on purpose, so that the greyed look can be seen next to the two live buttons.
        auto test = Place<PushButton>(*this, "btn_test", 20, 390, 80, 20, 0);
        test->Caption("Test");
        test->Enabled(false);
    }
};

} // namespace

// RuntimeInit comes before the window is made, and the Ref keeps the window held while the event
// loop runs. The exit code is whatever RuntimeExit returns.
int main(int argc, char** argv) {
    RuntimeInit(argc, argv);
    auto w = NewWindow<DemoWindow>();
    RunEventLoop();
    return RuntimeExit();
}
