/*
 * Drives real windows of the UI framework and checks what their handlers saw. Each WindowTest case
 * gets a newly built TestWindow, acts on it through the testdrive helpers or the controls' own
 * setters, then reads the counters and the log that the window's handlers filled. The names,
 * coordinates and menu order set up in TestWindow are the very values the expectations quote, so a
 * change there must be matched in the tests. DropTest adds a sandbox and brings the list's panel
 * forward before dropping files on it. The last two tests build and close their own windows.
 */
#include "TestSupport.h"

#include "core/Exceptions.h"
#include "files/FolderItem.h"
#include "graphics/Graphics.h"
#include "graphics/Picture.h"
#include "graphics/RGBSurface.h"
#include "ui/Canvas.h"
#include "ui/DragItem.h"
#include "ui/EditField.h"
#include "ui/FileType.h"
#include "ui/GroupBox.h"
#include "ui/Listbox.h"
#include "ui/MenuItem.h"
#include "ui/PopupMenu.h"
#include "ui/PushButton.h"
#include "ui/StaticText.h"
#include "ui/TabPanel.h"
#include "ui/Application.h"
#include "ui/TestDriver.h"
#include "ui/Thread.h"
#include "ui/Timer.h"
#include "ui/UiCall.h"
#include "ui/UiPrivate.h"
#include "ui/Window.h"

#include <QHeaderView>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <atomic>

using namespace testsupport;
namespace td = testdrive;

namespace {

// An empty key is passed on as it is: the "-" items and Delete are made that way, and the menu
// test expects them without a shortcut.
Ref<MenuItem> Item(const std::string& name, const std::string& text, const std::string& key = {}) {
    auto m = New<MenuItem>();
    m->Name(name);
    m->AutoEnable(true);
    m->Text(text);
    m->KeyboardShortcut(key);
    return m;
}

// The order of the Append calls is the order MenuBarShowsAccessLettersAndShortcuts expects, with
// each menu's title ahead of its items.
Ref<MenuBar> TestMenuBar() {
    auto bar = New<MenuBar>();
    auto file = Item("FileMenu", "&File");
    auto quit = New<QuitMenuItem>();
    quit->Name("FileQuit");
    quit->Text("&Quit");
    quit->KeyboardShortcut("Cmd+Q");
    file->Append(quit);
    bar->Append(file);
    auto edit = Item("EditMenu", "&Edit");
    edit->Append(Item("EditUndo", "&Undo", "Cmd+Z"));
    edit->Append(Item("UntitledMenu1", "-"));
    edit->Append(Item("EditCut", "Cu&t", "Cmd+X"));
    edit->Append(Item("EditCopy", "&Copy", "Cmd+C"));
    edit->Append(Item("EditPaste", "&Paste", "Cmd+V"));
    edit->Append(Item("EditClear", "&Delete"));
    edit->Append(Item("UntitledMenu0", "-"));
    edit->Append(Item("EditSelectAll", "Select &All", "Cmd+A"));
    bar->Append(edit);
    return bar;
}

// A window with one control of each kind the tests drive, a control array of two buttons, and a
// log of the events its handlers saw, in order.
class TestWindow : public Window {
public:
    // The array buttons do not write here but to arrayIndexes, so after clicks on them the last
    // entry can still be btn_ok_Action.
    std::vector<std::string> log;
    std::vector<int32_t> arrayIndexes;
    // Keeps the latest drag item referenced after the handler has returned, because the tests step
    // through its files later. It is not cleared between drops; the drops counter tells whether a
    // new one came.
    Ref<DragItem> lastDrop;
    int drops = 0, textChanges = 0, popupChanges = 0, tabChanges = 0, ticks = 0;
    int cancelAsked = 0, closed = 0;
    // The answer CancelClose gives: true keeps the window open when the user tries to close it.
    bool keepOpen = false;
    bool popupThrows = false;
    // Holds the answer of the latest paint only, and starts false so that a canvas never painted
    // fails the check.
    bool paintOnUiThread = false;
    int paints = 0;

protected:
    void Layout() override {
        log.push_back("Layout");
        MenuBar(TestMenuBar());
        Title("Test window");
        Width(420);
        Height(320);
        MinSize(64, 64);
        MaxSize(32000, 32000);
        Resizeable(true);
    }

    // The order of the Add calls matters: the controls' Open events are expected in that order,
    // btn_ok, then pop_kind, then lst_files.
    void CreateControls() override {
        log.push_back("CreateControls");
        auto ok = New<PushButton>();
        Add(ok, "btn_ok");
        ok->SetBounds(300, 280, 100, 20);
        ok->Caption("OK");
        ok->Default(true);
        ok->Action.Bind([this] { log.push_back("btn_ok_Action"); });
        ok->Open.Bind([this] { log.push_back("btn_ok_Open"); });

        // Both members share one name and differ by index: member 0 at left 20 is Apply, member 1
        // at left 110 is Cancel, the one Escape presses.
        for (int32_t i = 0; i < 2; ++i) {
            auto b = New<PushButton>();
            Add(b, "btn_arr", i);
            b->SetBounds(20 + 90 * i, 280, 80, 20);
            b->Caption(i == 0 ? "Apply" : "Cancel");
            b->Cancel(i == 1);
            // The handler is stored in the button itself, so it holds a plain pointer; a captured
            // Ref would make the button keep itself referenced. The index is asked for at click
            // time.
            PushButton* self = b.get();
            b->Action.Bind([this, self] { btn_arr_Action(self->Index()); });
        }

        auto field = New<EditField>();
        Add(field, "fld_name");
        field->SetBounds(20, 20, 150, 22);
        field->TextChange.Bind([this] { ++textChanges; });

        auto pop = New<PopupMenu>();
        Add(pop, "pop_kind");
        pop->SetBounds(200, 20, 120, 20);
        // The "-" takes up an index like any row, so Green is row 2 and Blue is row 3.
        for (const char* row : {"Red", "-", "Green", "Blue"}) pop->AddRow(row);
        // Counts before it throws, so a failing change is counted too.
        pop->Change.Bind([this] {
            ++popupChanges;
            if (popupThrows) throw NilObjectException("in Change");
        });
        pop->Open.Bind([this] { log.push_back("pop_kind_Open"); });

        auto tab = New<TabPanel>();
        Add(tab, "tab_main");
        tab->SetBounds(10, 60, 400, 200);
        tab->Panels({"One", "Two", "Three"});
        tab->Change.Bind([this] { ++tabChanges; });

        // lbl_one, grp_two and lst_files all have their corner at 30, 100. They do not collide
        // because each sits on a different panel and only the chosen panel's controls show.
        auto onOne = New<StaticText>();
        Add(onOne, "lbl_one");
        onOne->SetBounds(30, 100, 100, 20);
        onOne->Text("first panel");
        onOne->Panel(tab, 0);

        auto group = New<GroupBox>();
        Add(group, "grp_two");
        group->SetBounds(30, 100, 300, 140);
        group->Caption("Group");
        group->Panel(tab, 1);

        // Enclosed by the group, yet still placed in window coordinates: Left stays 40, not 10
        // from the group's edge at 30.
        auto onTwo = New<StaticText>();
        Add(onTwo, "lbl_two");
        onTwo->SetBounds(40, 130, 100, 20);
        onTwo->Text("second panel");
        onTwo->Panel(tab, 1);
        onTwo->Parent(group);

        auto list = New<Listbox>();
        Add(list, "lst_files");
        list->SetBounds(30, 100, 360, 140);
        list->ColumnCount(2);
        list->ColumnWidths("70%");
        list->HasHeading(true);
        list->InitialValue("Name\tDimensions");
        list->Panel(tab, 2);
        // The drop tests rely on this call: a list that has not called AcceptFileDrop takes no
        // files.
        list->Open.Bind([this, l = list.get()] {
            log.push_back("lst_files_Open");
            l->AcceptFileDrop("any");
        });
        list->DropObject.Bind([this](Ref<DragItem> item, int32_t) {
            ++drops;
            lastDrop = item;
        });

        // Starts off, so ticks counts only what a test sets going by changing the mode.
        auto timer = New<Timer>();
        Add(timer, "tmr_tick");
        timer->Mode(Timer::ModeOff);
        timer->Period(10);
        timer->Action.Bind([this] { ++ticks; });

        auto canvas = New<Canvas>();
        Add(canvas, "cnv_view");
        canvas->SetBounds(340, 20, 40, 20);
        // The blue square covers x 30 to 33 and y 2 to 5, inside the right half where the backdrop
        // test's mask is transparent.
        canvas->Paint.Bind([this](Graphics& g) {
            ++paints;
            paintOnUiThread = IsUiThread();
            g.ForeColor(Color::RGB(0, 0, 255));
            g.FillRect(30, 2, 4, 4);
        });
    }

    void AddMenuHandlers() override { log.push_back("AddMenuHandlers"); }
    void Open() override { log.push_back("Open"); }
    bool CancelClose() override {
        ++cancelAsked;
        return keepOpen;
    }
    void Closed() override { ++closed; }

    void btn_arr_Action(int32_t index) { arrayIndexes.push_back(index); }
};

class WindowTest : public ::testing::Test {
protected:
    // Waits until a control is really on screen before any test drives the window. If that never
    // happens, the failed ASSERT keeps the test body from running.
    void SetUp() override {
        w = NewWindow<TestWindow>();
        ASSERT_TRUE(td::WaitUntil([&] { return td::IsShown(w->Find("btn_ok")); }));
    }
    // A test may already have closed the window; a second Close does not raise Closed again.
    void TearDown() override {
        w->keepOpen = false;
        w->Close();
    }
    // A miss records a failure and returns the empty Ref, since gtest's ASSERT macros cannot be
    // used in a function that returns a value. The index -1 stands for a control added without
    // one.
    template <class T> Ref<T> Get(const std::string& name, int32_t index = -1) {
        auto c = w->Find<T>(name, index);
        EXPECT_TRUE(c) << name;
        return c;
    }
    Ref<TestWindow> w;
};

TEST_F(WindowTest, ConstructionEventsRunInOrderAndControlsOpenBeforeTheWindow) {
    // The control Open events come only after all three building steps, and the window's own Open
    // comes last, so its handler can count on opened controls.
    std::vector<std::string> expected = {"Layout",      "CreateControls", "AddMenuHandlers",
                                         "btn_ok_Open", "pop_kind_Open",  "lst_files_Open", "Open"};
    EXPECT_EQ(w->log, expected);
    EXPECT_TRUE(w->IsOpen());
    EXPECT_EQ(w->Title(), "Test window");
    EXPECT_EQ(w->Width(), 420);
    EXPECT_EQ(w->Height(), 320);
}

TEST_F(WindowTest, ControlsAreFoundByNameAndArrayMembersByIndex) {
    EXPECT_TRUE(w->Find("btn_ok"));
    EXPECT_EQ(w->Find("btn_arr", 1)->Index(), 1);
    EXPECT_EQ(w->Find<PushButton>("btn_arr", 0)->Caption(), "Apply");
    // An index past the array, an array name without an index and a control of another type all
    // give an empty Ref rather than an exception.
    EXPECT_FALSE(w->Find("btn_arr", 2));
    EXPECT_FALSE(w->Find("btn_arr"));
    EXPECT_FALSE(w->Find("nothing"));
    EXPECT_FALSE(w->Find<EditField>("btn_ok"));
}

TEST_F(WindowTest, ClickRaisesActionAndTheArrayHandlerSeesTheMemberIndex) {
    td::Click(Get<PushButton>("btn_ok"));
    td::Click(Get<PushButton>("btn_arr", 1));
    td::Click(Get<PushButton>("btn_arr", 0));
    EXPECT_EQ(w->log.back(), "btn_ok_Action");
    // Member 1 was clicked before member 0, so the list also proves the order of the events.
    EXPECT_EQ(w->arrayIndexes, (std::vector<int32_t>{1, 0}));

    auto ok = Get<PushButton>("btn_ok");
    ok->Enabled(false);
    td::Click(ok);
    // The count stays at the one click made while the button was enabled.
    EXPECT_EQ(std::count(w->log.begin(), w->log.end(), "btn_ok_Action"), 1);
}

TEST_F(WindowTest, ReturnPressesTheDefaultButtonAndEscapeTheCancelButton) {
    // The keys go to the window, not to a button; btn_ok answers Return because of Default(true)
    // and array member 1 answers Escape because of Cancel(true).
    td::PressKeys(w, "Return");
    td::PressKeys(w, "Escape");
    EXPECT_EQ(w->log.back(), "btn_ok_Action");
    EXPECT_EQ(w->arrayIndexes, (std::vector<int32_t>{1}));
}

TEST_F(WindowTest, TypingRaisesTextChangeForEveryChange) {
    auto field = Get<EditField>("fld_name");
    td::TypeText(field, "abc");
    EXPECT_EQ(field->Text(), "abc");
    // Three typed characters make three events. Setting "xyz" from code makes a fourth, and
    // setting the same text again adds none.
    EXPECT_EQ(w->textChanges, 3);
    field->Text("xyz");
    EXPECT_EQ(w->textChanges, 4);
    field->Text("xyz");
    EXPECT_EQ(w->textChanges, 4);
    // Typing replaces the "xyz" already there, and ü, two bytes in UTF-8, must arrive as one whole
    // character.
    td::TypeText(field, "grün");
    EXPECT_EQ(field->Text(), "grün");
}

TEST_F(WindowTest, ChoosingAPopupRowRaisesChange) {
    auto pop = Get<PopupMenu>("pop_kind");
    EXPECT_EQ(pop->ListCount(), 4);
    EXPECT_EQ(pop->List(1), "-");
    EXPECT_EQ(pop->ListIndex(), -1) << "adding rows chooses none";
    EXPECT_EQ(w->popupChanges, 0);

    // A choice made as the user would and one made through ListIndex both raise Change, so the
    // counter goes to 1 here and to 2 below.
    td::ChooseRow(pop, 2);
    EXPECT_EQ(pop->ListIndex(), 2);
    EXPECT_EQ(pop->Text(), "Green");
    EXPECT_EQ(w->popupChanges, 1);

    pop->ListIndex(3);
    EXPECT_EQ(pop->Text(), "Blue");
    EXPECT_EQ(w->popupChanges, 2);
    pop->ListIndex(1);   // a separator cannot be chosen
    EXPECT_EQ(pop->ListIndex(), 3);

    // Row 3 was chosen until now; emptying the list must drop the choice as well as the rows.
    pop->DeleteAllRows();
    EXPECT_EQ(pop->ListCount(), 0);
    EXPECT_EQ(pop->ListIndex(), -1);
    EXPECT_EQ(pop->Text(), "");
}

TEST_F(WindowTest, AnExceptionInAHandlerThatAFrameworkCallRaisedReachesTheCaller) {
    auto pop = Get<PopupMenu>("pop_kind");
    w->popupThrows = true;
    // The handler runs inside the ListIndex call, so its exception comes out of that call. It must
    // not be swallowed, nor make the application quit.
    EXPECT_THROW(pop->ListIndex(2), NilObjectException);
    EXPECT_EQ(pop->ListIndex(), 2) << "the choice itself was made";
    EXPECT_FALSE(IsQuitting());

    // The same is now tried from a second thread, where the exception has to reach the catch
    // around that thread's own call.
    std::string caught;
    struct Setter : Thread {
        std::function<void()> body;
        void Run() override { body(); }
    };
    auto t = New<Setter>();
    // The worker writes caught before it sets done, and this thread reads caught only after seeing
    // done, so the atomic flag orders the two accesses to the string.
    std::atomic<bool> done{false};
    t->body = [&] {
        try {
            // Row 3 differs from the row 2 chosen above, so this is a real change again.
            pop->ListIndex(3);
        } catch (const NilObjectException& e) {
            caught = e.what();
        }
        done = true;
    };
    t->Start();
    ASSERT_TRUE(td::WaitUntil([&] { return done.load(); }));
    EXPECT_EQ(caught, "in Change");
    w->popupThrows = false;
}

TEST_F(WindowTest, ControlsOnATabPanelShowOnlyWithTheirPanel) {
    auto tab = Get<TabPanel>("tab_main");
    auto one = Get<StaticText>("lbl_one"), two = Get<StaticText>("lbl_two");
    EXPECT_EQ(tab->Value(), 0);
    EXPECT_TRUE(td::IsShown(one));
    EXPECT_FALSE(td::IsShown(two));

    // Selecting a panel as the user would and setting Value from code each raise Change once,
    // hence 1 here and 2 after Value(2).
    td::SelectPanel(tab, 1);
    EXPECT_EQ(tab->Value(), 1);
    EXPECT_EQ(w->tabChanges, 1);
    EXPECT_FALSE(td::IsShown(one));
    EXPECT_TRUE(td::IsShown(two));
    EXPECT_TRUE(td::IsShown(Get<GroupBox>("grp_two")));
    // Window coordinates, whatever encloses the control.
    EXPECT_EQ(two->Left(), 40);
    EXPECT_EQ(two->Top(), 130);

    Get<GroupBox>("grp_two")->Visible(false);
    EXPECT_FALSE(td::IsShown(two)) << "a hidden group box hides what it encloses";
    // Visible is the control's own setting and stays true; IsShown also takes the enclosing group
    // into account.
    EXPECT_TRUE(two->Visible());

    tab->Value(2);
    EXPECT_EQ(w->tabChanges, 2);
    EXPECT_TRUE(td::IsShown(Get<Listbox>("lst_files")));
    EXPECT_FALSE(td::IsShown(one));
}

TEST_F(WindowTest, EdgeLocksFollowTheWindowSize) {
    auto ok = Get<PushButton>("btn_ok");
    auto tab = Get<TabPanel>("tab_main");
    // The window grows by 100 x 40. The button, held only by the last two locks, moves from 300,
    // 280 to 400, 320 and keeps its width. The tab panel, held on all sides, stays at left 10 and
    // stretches from 400 x 200 to 500 x 240.
    ok->Locks(false, false, true, true);
    tab->Locks(true, true, true, true);
    w->Width(520);
    w->Height(360);
    EXPECT_EQ(ok->Left(), 400);
    EXPECT_EQ(ok->Top(), 320);
    EXPECT_EQ(ok->Width(), 100);
    EXPECT_EQ(tab->Left(), 10);
    EXPECT_EQ(tab->Width(), 500);
    EXPECT_EQ(tab->Height(), 240);
}

class DropTest : public WindowTest {
protected:
    // The base set-up has to come first, as it creates the window. The list sits on panel 2, so
    // that panel is chosen before anything is dropped.
    void SetUp() override {
        WindowTest::SetUp();
        list = Get<Listbox>("lst_files");
        Get<TabPanel>("tab_main")->Value(2);
    }
    Ref<Listbox> list;
    Sandbox box;
};

TEST_F(DropTest, AFolderDroppedAsUriListArrivesAsItsFolderItem) {
    // These names do not fit into a URL unescaped. The literal "%20" must come back as those three
    // characters and not turn into a space.
    for (std::string name : {"icons", "Ordner äöü", "with space%20and#hash", "日本"}) {
        std::string folder = box.MakeFolder(name);
        // Reset on each pass, so that exactly one drop is expected per name.
        w->drops = 0;
        td::DropUris(list, {td::FileUri(folder)});
        ASSERT_EQ(w->drops, 1) << name;
        ASSERT_TRUE(w->lastDrop->FolderItemAvailable());
        EXPECT_EQ(w->lastDrop->FolderItem()->NativePath(), folder);
        EXPECT_TRUE(w->lastDrop->FolderItem()->Directory());
        EXPECT_FALSE(w->lastDrop->NextItem());
    }
}

TEST_F(DropTest, OnlyLocalFileUrlsBecomeItemsInTheirOrder) {
    std::string a = box.WriteFile("a.png", "x"), b = box.MakeFolder("b");
    td::DropUris(list, {"http://example.com/x.png", td::FileUri(a), "file://elsewhere.example/tmp/c",
                        "file://localhost" + td::FileUri(b).substr(7)});
    ASSERT_EQ(w->drops, 1);
    EXPECT_EQ(w->lastDrop->FolderItem()->NativePath(), a);
    // NextItem moves the same drag item on to its next file, so FolderItem gives b afterwards. The
    // first file is there without a call to NextItem.
    ASSERT_TRUE(w->lastDrop->NextItem());
    EXPECT_EQ(w->lastDrop->FolderItem()->NativePath(), b);
    EXPECT_FALSE(w->lastDrop->NextItem());
}

TEST_F(DropTest, ADragWithoutLocalFilesDeliversNothing) {
    // With nothing usable, DropObject is not raised at all, rather than raised with an empty item.
    td::DropUris(list, {"http://example.com/x.png", "file://elsewhere.example/tmp/c"});
    td::DropUris(list, {});
    EXPECT_EQ(w->drops, 0);
}

TEST_F(DropTest, AListTakesOnlyTheFileTypesItAccepts) {
    // A type registered under a name, which the list then gives to AcceptFileDrop: with this one
    // the list refuses the file f.txt and takes the folder e.
    auto folderType = New<FileType>();
    folderType->Name("test-folder");
    folderType->MacType("FOLD");
    folderType->Register();
    auto other = NewWindow<TestWindow>();
    auto l = other->Find<Listbox>("lst_files");
    other->Find<TabPanel>("tab_main")->Value(2);
    // Without AcceptFileDrop a list takes no drop; the window's own list accepts "any".
    auto fresh = New<Listbox>();
    // Added while the window is already open, and placed over the corner of lst_files, which
    // accepts "any". The zero count below therefore also shows that a refused drop does not fall
    // through to the list beneath.
    other->Add(fresh, "lst_plain");
    fresh->SetBounds(30, 100, 100, 100);
    fresh->Panel(other->Find<TabPanel>("tab_main"), 2);
    td::DropUris(fresh, {td::FileUri(box.MakeFolder("d"))});
    EXPECT_EQ(other->drops, 0);

    int plainDrops = 0;
    fresh->DropObject.Bind([&](Ref<DragItem>, int32_t) { ++plainDrops; });
    fresh->AcceptFileDrop("test-folder");
    td::DropUris(fresh, {td::FileUri(box.WriteFile("f.txt", "x"))});
    EXPECT_EQ(plainDrops, 0) << "a file is not a folder";
    td::DropUris(fresh, {td::FileUri(box.MakeFolder("e"))});
    EXPECT_EQ(plainDrops, 1);
    other->Close();
}

TEST_F(WindowTest, ListRowsCellTagsAndRowPictures) {
    auto list = Get<Listbox>("lst_files");
    Get<TabPanel>("tab_main")->Value(2);
    EXPECT_EQ(list->LastIndex(), -1);
    list->AddRow("a.png");
    list->Cell(0, 1, "48 x 32");
    list->AddRow("b.png");
    EXPECT_EQ(list->ListCount(), 2);
    EXPECT_EQ(list->LastIndex(), 1);
    EXPECT_EQ(list->Cell(0, 0), "a.png");
    EXPECT_EQ(list->Cell(0, 1), "48 x 32");

    // One solid colour makes the drawn icon countable by its pixels later on.
    auto pic = MakePicture(16, 16, [](int32_t, int32_t) { return Color::RGB(0, 255, 0); });
    list->CellTag(1, 1, Variant(pic));
    list->CellTag(1, 0, Variant(std::string("tag")));
    list->RowPicture(1, pic);
    // Tag and row picture give back the very same picture object, and a cell that was never tagged
    // gives a nil Variant.
    EXPECT_EQ(list->CellTag(1, 1).As<Picture>(), pic);
    EXPECT_EQ(list->CellTag(1, 0).AsString(), "tag");
    EXPECT_TRUE(list->CellTag(0, 1).IsNil());
    EXPECT_EQ(list->RowPicture(1), pic);

    // Two rows and two columns allow indexes 0 and 1 only, so these calls miss by one row, by one
    // column and by a negative row.
    EXPECT_THROW(list->CellTag(2, 0), OutOfBoundsException);
    EXPECT_THROW(list->CellTag(0, 2), OutOfBoundsException);
    EXPECT_THROW(list->CellTag(-1, 0, Variant(1)), OutOfBoundsException);

    // The row picture is drawn as a 16 x 16 icon in the first column.
    auto shot = td::Grab(list);
    ASSERT_TRUE(shot);
    int green = 0;
    for (int32_t y = 0; y < shot->Height(); ++y)
        for (int32_t x = 0; x < shot->Width(); ++x)
            if (shot->RGBSurface()->Pixel(x, y) == Color::RGB(0, 255, 0)) ++green;
    // 16 x 16 is 256, so the picture is drawn once and unscaled; the cell tag holding the same
    // picture must not be drawn too.
    EXPECT_EQ(green, 256);

    // "70%": the first column takes that share of the list's width.
    auto* tree = static_cast<QTreeWidget*>(list->impl().widget.data());
    // The tolerance of one pixel allows for rounding to whole pixels.
    EXPECT_NEAR(tree->header()->sectionSize(0), tree->viewport()->width() * 0.7, 1.0);

    list->DeleteAllRows();
    EXPECT_EQ(list->ListCount(), 0);
    EXPECT_EQ(list->LastIndex(), -1);
    EXPECT_THROW(list->CellTag(0, 0), OutOfBoundsException);
}

TEST_F(WindowTest, CanvasShowsItsBackdropThroughItsMaskThenWhatPaintDraws) {
    auto canvas = Get<Canvas>("cnv_view");
    // Left half opaque red, right half fully transparent.
    auto backdrop = MakePicture(
        40, 20, [](int32_t, int32_t) { return Color::RGB(255, 0, 0); },
        [](int32_t x, int32_t) { return x < 20 ? 255 : 0; });
    canvas->Backdrop(backdrop);
    EXPECT_EQ(canvas->Backdrop(), backdrop);
    auto shot = td::Grab(canvas);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->RGBSurface()->Pixel(5, 10), Color::RGB(255, 0, 0));
    // Here the mask is transparent, so any colour but the backdrop's red will do; what lies behind
    // is not fixed by the test.
    EXPECT_NE(shot->RGBSurface()->Pixel(25, 10), Color::RGB(255, 0, 0));
    EXPECT_EQ(shot->RGBSurface()->Pixel(31, 3), Color::RGB(0, 0, 255));
    // Only a lower limit, as the number of repaints is not the test's to decide.
    EXPECT_GT(w->paints, 0);
    EXPECT_TRUE(w->paintOnUiThread);
}

TEST_F(WindowTest, TimerModes) {
    auto timer = Get<Timer>("tmr_tick");
    // Waits for three times the period of 10, long enough for a running timer to show itself.
    td::ProcessEvents(30);
    EXPECT_EQ(w->ticks, 0) << "a timer that is off never fires";

    timer->Mode(Timer::ModeSingle);
    ASSERT_TRUE(td::WaitUntil([&] { return w->ticks == 1; }));
    // A single-shot timer turns itself off once it has fired, so the further wait adds no tick.
    EXPECT_EQ(timer->Mode(), Timer::ModeOff);
    td::ProcessEvents(40);
    EXPECT_EQ(w->ticks, 1);

    timer->Mode(Timer::ModeMultiple);
    // The count starts from the one tick above. More than one tick may arrive between two looks at
    // it, hence "at least" and not "exactly".
    EXPECT_TRUE(td::WaitUntil([&] { return w->ticks >= 4; }));
    timer->Mode(Timer::ModeOff);
}

TEST_F(WindowTest, MenuBarShowsAccessLettersAndShortcuts) {
    // A tab parts the text from its shortcut, and items without a shortcut have no tab. Keys set
    // as Cmd are shown as Ctrl.
    std::vector<std::string> expected = {"&File",         "&Quit\tCtrl+Q",   "&Edit",          "&Undo\tCtrl+Z",
                                         "-",             "Cu&t\tCtrl+X",    "&Copy\tCtrl+C",  "&Paste\tCtrl+V",
                                         "&Delete",       "-",               "Select &All\tCtrl+A"};
    EXPECT_EQ(td::MenuTexts(w), expected);
}

TEST_F(WindowTest, EditItemsActOnTheFocusedFieldAndAreDisabledWhenItCannotTakeThem) {
    auto field = Get<EditField>("fld_name");
    field->Text("");
    td::TypeText(field, "");
    // An empty field has nothing to copy, delete or select, so the items cannot be chosen and the
    // helper returns false.
    EXPECT_FALSE(td::ChooseMenuItem(w, "&Copy"));
    EXPECT_FALSE(td::ChooseMenuItem(w, "&Delete"));
    EXPECT_FALSE(td::ChooseMenuItem(w, "Select &All"));

    td::TypeText(field, "hello");
    EXPECT_TRUE(td::ChooseMenuItem(w, "Select &All"));
    EXPECT_TRUE(td::ChooseMenuItem(w, "&Copy"));
    // Taken after the typing, so that deleting all five characters must count as one single
    // change.
    int before = w->textChanges;
    EXPECT_TRUE(td::ChooseMenuItem(w, "&Delete"));
    EXPECT_EQ(field->Text(), "");
    EXPECT_EQ(w->textChanges, before + 1);
    EXPECT_TRUE(td::ChooseMenuItem(w, "&Undo"));
    EXPECT_EQ(field->Text(), "hello");
}

TEST_F(WindowTest, ClosingByTheFrameAsksCancelCloseAndTheFrameworkCloseDoesNot) {
    w->keepOpen = true;
    // A close by the user asks CancelClose first; when it answers true, the window stays open and
    // Closed is not raised.
    td::CloseByUser(w);
    EXPECT_EQ(w->cancelAsked, 1);
    EXPECT_TRUE(w->IsOpen());
    EXPECT_EQ(w->closed, 0);

    w->keepOpen = false;
    td::CloseByUser(w);
    EXPECT_EQ(w->cancelAsked, 2);
    EXPECT_FALSE(w->IsOpen());
    EXPECT_EQ(w->closed, 1);

    // A close from code goes straight through: CancelClose is not asked, while Closed is still
    // raised.
    auto again = NewWindow<TestWindow>();
    again->Close();
    EXPECT_EQ(again->cancelAsked, 0);
    EXPECT_EQ(again->closed, 1);
    again->Close();
    EXPECT_EQ(again->closed, 1) << "Closed is raised once";
}

// A type of its own, so that the shared window asked for here is not one that another test in this
// group uses.
class SharedTestWindow : public TestWindow {};

TEST(SharedWindowTest, TheSameWindowUntilClosedThenANewOne) {
    // Counts are compared with this starting value, so windows that are already there do not
    // matter.
    int before = WindowCount();
    auto a = SharedWindow<SharedTestWindow>();
    auto b = SharedWindow<SharedTestWindow>();
    EXPECT_EQ(a, b);
    EXPECT_EQ(WindowCount(), before + 1);
    // A single Layout entry shows that the second request did not build the window again.
    EXPECT_EQ(std::count(a->log.begin(), a->log.end(), "Layout"), 1);

    td::CloseByUser(a);
    EXPECT_EQ(WindowCount(), before);
    auto c = SharedWindow<SharedTestWindow>();
    // The closed window is still held by a and b, so the new one cannot have the same address by
    // chance.
    EXPECT_NE(c, a);
    EXPECT_TRUE(c->IsOpen());
    c->Close();
}

TEST(WindowSettingsTest, SizePositionAndFixedSize) {
    class Fixed : public Window {
    protected:
        void Layout() override {
            Title("Fixed");
            Width(300);
            Height(200);
            Resizeable(false);
            Left(40);
            Top(50);
        }
    };
    auto w = NewWindow<Fixed>();
    td::ProcessEvents();
    EXPECT_EQ(w->Left(), 40);
    EXPECT_EQ(w->Top(), 50);
    EXPECT_EQ(w->Width(), 300);
    EXPECT_EQ(w->Height(), 200);
    EXPECT_TRUE(w->Visible());
    w->Visible(false);
    EXPECT_FALSE(w->Visible());
    w->Show();
    EXPECT_TRUE(w->Visible());
    // The picture measures exactly the Width and Height set in Layout, without any frame around
    // them.
    auto shot = td::Grab(w);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->Width(), 300);
    EXPECT_EQ(shot->Height(), 200);
    w->Close();
}

} // namespace
