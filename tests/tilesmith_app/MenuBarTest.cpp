/*
 * Checks the application's menu bar and its four registered file types. The menu tests read a live
 * bar through Flatten and compare it row by row with kMenus, then follow that bar into the
 * application object, the packer window and the viewer. The file type test compares the registry
 * with rows that also point at the globals holding the types. Bar and types are process-wide
 * state, so a test that expects a fresh start depends on earlier ones having released what they
 * made.
 */
#include "App.h"
#include "FileTypes.h"
#include "MenuBar1.h"
#include "Window1.h"
#include "Window2.h"

#include "ui/FileType.h"
#include "ui/MenuItem.h"
#include "ui/TestDriver.h"
#include "ui/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ItemRow {
    std::string parent;   // empty: a title of the bar itself
    std::string name, text, shortcut;
    bool quitItem;
};

// Rows stand in the order Flatten yields them, a title directly before its items, because the test
// compares by index. Moving a menu item means moving its row here too.
const std::vector<ItemRow> kMenus = {
    {"", "FileMenu", "&File", "", false},
    {"FileMenu", "FileQuit", "&Quit", "Cmd+Q", true},
    {"", "EditMenu", "&Edit", "", false},
    {"EditMenu", "EditUndo", "&Undo", "Cmd+Z", false},
    {"EditMenu", "UntitledMenu1", "-", "", false},
    {"EditMenu", "EditCut", "Cu&t", "Cmd+X", false},
    {"EditMenu", "EditCopy", "&Copy", "Cmd+C", false},
    {"EditMenu", "EditPaste", "&Paste", "Cmd+V", false},
    {"EditMenu", "EditClear", "&Delete", "", false},
    {"EditMenu", "UntitledMenu0", "-", "", false},
    {"EditMenu", "EditSelectAll", "Select &All", "Cmd+A", false},
};

// The bar flattened in display order: each title, then its items.
std::vector<ItemRow> Flatten(const Ref<MenuItem>& bar) {
    std::vector<ItemRow> rows;
    for (int32_t i = 0; i < bar->Count(); ++i) {
        auto title = bar->Item(i);
        rows.push_back({"", title->Name(), title->Text(), title->KeyboardShortcut(),
                        std::dynamic_pointer_cast<QuitMenuItem>(title) != nullptr});
        for (int32_t j = 0; j < title->Count(); ++j) {
            auto item = title->Item(j);
            // Flatten walks two levels, so the children of a submenu would be missing from the
            // rows; this expectation reports such an item.
            EXPECT_EQ(item->Count(), 0) << item->Name();
            rows.push_back({title->Name(), item->Name(), item->Text(), item->KeyboardShortcut(),
                            std::dynamic_pointer_cast<QuitMenuItem>(item) != nullptr});
        }
    }
    return rows;
}

TEST(MenuBar1Test, BuildsFileAndEditMenusInOrder) {
    auto bar = MenuBar1::Shared();
    const auto rows = Flatten(bar);
    ASSERT_EQ(rows.size(), kMenus.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(kMenus[i].name);
        EXPECT_EQ(rows[i].parent, kMenus[i].parent);
        EXPECT_EQ(rows[i].name, kMenus[i].name);
        EXPECT_EQ(rows[i].text, kMenus[i].text);
        EXPECT_EQ(rows[i].shortcut, kMenus[i].shortcut);
        EXPECT_EQ(rows[i].quitItem, kMenus[i].quitItem);
        // The bar itself is asked for titles and nested items alike, so this also relies on Child
        // finding names below the top level.
        EXPECT_TRUE(bar->Child(kMenus[i].name)->AutoEnable());
    }
}

TEST(MenuBar1Test, OneSharedInstanceUntilReleased) {
    auto first = MenuBar1::Shared();
    EXPECT_EQ(MenuBar1::Shared(), first);
    EXPECT_EQ(MenuBar1::Shared(), first);
    MenuBar1::Release();
    auto second = MenuBar1::Shared();
    // first still holds the old bar, so its address cannot be reused and inequality really means a
    // new object.
    EXPECT_NE(second, first);
    EXPECT_EQ(Flatten(second).size(), kMenus.size());
}

// App and the packer window carry the one bar; the viewer names none of its own.
class SharedMenuBarTest : public ::testing::Test {
protected:
    void SetUp() override { FileTypes::_Initialize(); }
    void TearDown() override {
        ReleaseWindows();
        MenuBar1::Release();
        // Dropping the globals withdraws the types, which FileTypesTest needs for its opening
        // check when both run in one process.
        FileTypes::pImagePng = FileTypes::pfolder = FileTypes::pAny = FileTypes::pXML = nullptr;
    }
};

TEST_F(SharedMenuBarTest, AppAndWindow1CarryTheSameBar) {
    _NewAppInstance();
    auto app = std::dynamic_pointer_cast<App>(CurrentApplication());
    ASSERT_TRUE(app);
    auto window1 = SharedWindow<Window1>();
    EXPECT_EQ(app->MenuBar(), MenuBar1::Shared());
    EXPECT_EQ(window1->MenuBar(), app->MenuBar());
    EXPECT_EQ(window1->EditClear(), MenuBar1::Shared()->Child("EditClear"));
    EXPECT_EQ(window1->FileQuit(), MenuBar1::Shared()->Child("FileQuit"));
    EXPECT_EQ(SharedWindow<Window2>()->MenuBar(), nullptr);
}

TEST_F(SharedMenuBarTest, Window1ShowsTheMenusWithShortcuts) {
    auto window1 = SharedWindow<Window1>();
    // Entries without a shortcut have no tab part; Cmd+Q in kMenus appears here as Ctrl+Q.
    const std::vector<std::string> expected = {
        "&File", "&Quit\tCtrl+Q", "&Edit", "&Undo\tCtrl+Z", "-", "Cu&t\tCtrl+X",
        "&Copy\tCtrl+C", "&Paste\tCtrl+V", "&Delete", "-", "Select &All\tCtrl+A"};
    EXPECT_EQ(testdrive::MenuTexts(window1), expected);
}

struct TypeRow {
    // The address of the global, not its value: _Initialize fills the globals after the rows are
    // built, and the test later clears them through this pointer.
    Ref<FileType>* global;
    std::string name, extensions, macType, macCreator;
};

class FileTypesTest : public ::testing::Test {
protected:
    const std::vector<TypeRow> rows_ = {
        {&FileTypes::pImagePng, "image/png", ".png", "PNGf", "????"},
        {&FileTypes::pfolder, "folder", "", "FOLD", "MACS"},
        {&FileTypes::pAny, "any", "", "????", "????"},
        {&FileTypes::pXML, "xml", ".xml, .txt", "", ""},
    };
};

TEST_F(FileTypesTest, RegisteredByNameAndWithdrawnOneByOne) {
    for (const TypeRow& row : rows_) EXPECT_EQ(FindFileType(row.name), nullptr) << row.name;
    FileTypes::_Initialize();
    for (const TypeRow& row : rows_) {
        SCOPED_TRACE(row.name);
        auto found = FindFileType(row.name);
        ASSERT_TRUE(found);
        EXPECT_EQ(found, *row.global);
        EXPECT_EQ(found->Extensions(), row.extensions);
        EXPECT_EQ(found->MacType(), row.macType);
        EXPECT_EQ(found->MacCreator(), row.macCreator);
    }
    EXPECT_EQ(FindFileType("xml")->ExtensionList(), (std::vector<std::string>{".xml", ".txt"}));

    // Each release withdraws that type alone.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        *rows_[i].global = nullptr;
        // After releasing i = 1, rows 0 and 1 must be gone while 2 and 3 are still found, hence j
        // <= i.
        for (std::size_t j = 0; j < rows_.size(); ++j)
            EXPECT_EQ(FindFileType(rows_[j].name) == nullptr, j <= i)
                << rows_[j].name << " after releasing " << rows_[i].name;
    }
}

} // namespace
