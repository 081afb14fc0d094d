#include "TestSupport.h"

#include "core/Exceptions.h"
#include "files/FolderItem.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/FileType.h"
#include "ui/Resources.h"
#include "ui/Seams.h"
#include "ui/TestDriver.h"
#include "ui/Thread.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

class SeamTest : public ::testing::Test {
protected:
    void SetUp() override {
        seams::SetMsgBox([this](const std::string& text) { messages.push_back(text); });
        seams::SetBeep([this] { ++beeps; });
        seams::SetOpenFile([this](const seams::OpenFileRequest& r) -> Ref<FolderItem> {
            requests.push_back(r);
            return answer;
        });
    }
    void TearDown() override { seams::ResetAll(); }

    std::vector<std::string> messages;
    int beeps = 0;
    std::vector<seams::OpenFileRequest> requests;
    Ref<FolderItem> answer;
};

TEST_F(SeamTest, MessageBoxesAndBeepsGoThroughTheirSeams) {
    MsgBox("An error occurred.");
    Beep();
    Beep();
    EXPECT_EQ(messages, std::vector<std::string>{"An error occurred."});
    EXPECT_EQ(beeps, 2);
}

TEST_F(SeamTest, TheOpenFileDialogAsksForTheRegisteredTypesExtensions) {
    auto xml = New<FileType>();
    xml->Name("test-xml");
    xml->Extensions(".xml, .txt");
    xml->Register();
    answer = New<FolderItem>("/tmp/picked.xml.txt");

    EXPECT_EQ(GetOpenFolderItem("test-xml"), answer);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].fileTypeName, "test-xml");
    EXPECT_EQ(requests[0].extensions, (std::vector<std::string>{".xml", ".txt"}));

    answer = nullptr;
    EXPECT_FALSE(GetOpenFolderItem("test-xml")) << "cancelled";

    auto dialog = New<OpenDialog>();
    dialog->PromptText("Choose a test image for analysis");
    dialog->ActionButtonCaption("Choose");
    dialog->Title("Load Test Image");
    answer = New<FolderItem>("/tmp/photo.jpg");
    EXPECT_EQ(dialog->ShowModal(), answer);
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[2].title, "Load Test Image");
    EXPECT_EQ(requests[2].prompt, "Choose a test image for analysis");
    EXPECT_EQ(requests[2].actionCaption, "Choose");
    EXPECT_TRUE(requests[2].extensions.empty()) << "no filter: any file";
}

TEST_F(SeamTest, AWorkersMessageBoxReachesTheSeam) {
    class Reporter : public Thread {
    public:
        std::atomic<bool> done{false};

    protected:
        void Run() override {
            MsgBox("from the worker");
            done = true;
        }
    };
    auto t = New<Reporter>();
    t->Start();
    ASSERT_TRUE(testdrive::WaitUntil([&] { return t->done.load(); }));
    EXPECT_EQ(messages, std::vector<std::string>{"from the worker"});
}

struct UnhandledCase {
    std::function<void()> raise;
    std::string kind;
};

TEST_F(SeamTest, TheUnhandledExceptionRoutineReportsOnceNamingTheKind) {
    std::vector<UnhandledCase> cases = {
        {[] { throw NilObjectException("nil object"); }, "NilObjectException"},
        {[] { throw OutOfBoundsException(); }, "OutOfBoundsException"},
        {[] { throw RuntimeException("plain"); }, "RuntimeException"},
        {[] { throw std::runtime_error("from the library"); }, "std::exception"},
        {[] { throw 42; }, "unknown exception"},
    };
    for (const auto& c : cases) {
        messages.clear();
        try {
            c.raise();
        } catch (...) {
            HandleUnhandledException(std::current_exception());
        }
        ASSERT_EQ(messages.size(), 1u) << c.kind;
        EXPECT_NE(messages[0].find("exception of class " + c.kind + " "), std::string::npos) << messages[0];
    }
    messages.clear();
    HandleUnhandledException(nullptr);
    EXPECT_TRUE(messages.empty());
}

TEST(FileTypeTest, RegisteredByNameAndWithdrawnWhenReleased) {
    {
        auto t = New<FileType>();
        t->Name("test-any");
        t->MacType("????");
        t->MacCreator("????");
        EXPECT_FALSE(FindFileType("test-any"));
        t->Register();
        EXPECT_EQ(FindFileType("test-any"), t);
        EXPECT_EQ(FindFileType("test-any")->MacType(), "????");
    }
    EXPECT_FALSE(FindFileType("test-any"));
}

TEST(FileTypeTest, ExtensionList) {
    FileType t;
    t.Extensions(".xml, .txt");
    EXPECT_EQ(t.ExtensionList(), (std::vector<std::string>{".xml", ".txt"}));
    t.Extensions("");
    EXPECT_TRUE(t.ExtensionList().empty());
    t.Extensions(" .png ");
    EXPECT_EQ(t.ExtensionList(), std::vector<std::string>{".png"});
}

TEST(ResourceTest, TextResourcesByTypeAndId) {
    auto fork = ApplicationResourceFork();
    ASSERT_TRUE(fork);
    EXPECT_EQ(fork->GetResource("TEXT", 168), "packed <document> text\nsecond line\n");
    EXPECT_EQ(fork->GetResource("TEXT", 169), "");
    EXPECT_EQ(fork->GetResource("../TEXT", 168), "");
}

} // namespace
