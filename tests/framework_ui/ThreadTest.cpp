#include "TestSupport.h"

#include "core/Exceptions.h"
#include "ui/EditField.h"
#include "ui/PushButton.h"
#include "ui/TestDriver.h"
#include "ui/Thread.h"
#include "ui/Timer.h"
#include "ui/UiCall.h"
#include "ui/Window.h"
#include "ui/Yield.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace td = testdrive;

namespace {

// A worker that runs the function it is given, once per Start.
class FunctionThread : public Thread {
public:
    std::function<void()> body;
    std::atomic<int> runs{0};
    std::atomic<bool> ended{false};

protected:
    void Run() override {
        ++runs;
        try {
            body();
        } catch (...) {
            ended = true;
            throw;
        }
        ended = true;
    }
};

Ref<FunctionThread> Worker(std::function<void()> body) {
    auto t = New<FunctionThread>();
    t->body = std::move(body);
    return t;
}

bool RunToEnd(const Ref<FunctionThread>& t) {
    t->ended = false;
    t->Start();
    return td::WaitUntil([&] { return t->ended.load() && !t->IsRunning(); }, 10000);
}

class Dialog : public Window {
public:
    bool layoutOnUiThread = false, openOnUiThread = false;
    Ref<EditField> field;

protected:
    void Layout() override {
        layoutOnUiThread = IsUiThread();
        Title("Worker's dialog");
        Width(200);
        Height(100);
        Visible(false);
    }
    void CreateControls() override {
        field = New<EditField>();
        Add(field, "fld");
        field->SetBounds(10, 10, 100, 22);
    }
    void Open() override { openOnUiThread = IsUiThread(); }
};

TEST(UiCallTest, AWorkersCallRunsOnTheUiThreadAndHasTakenEffectWhenItReturns) {
    bool ranOnUi = false, workerIsUi = true;
    std::string seen;
    Ref<Dialog> dialog;
    auto t = Worker([&] {
        workerIsUi = IsUiThread();
        UiCall([&] { ranOnUi = IsUiThread(); });
        // The worker builds, shows, changes and closes a window as the engine does its dialog.
        dialog = NewWindow<Dialog>();
        dialog->Left(30);
        dialog->Top(40);
        dialog->Show();
        dialog->field->Text("from the worker");
        seen = dialog->field->Text();
        dialog->Title("changed");
        if (!dialog->Visible() || dialog->Left() != 30 || dialog->Title() != "changed") seen = "not in effect";
        dialog->Close();
    });
    ASSERT_TRUE(RunToEnd(t));
    EXPECT_FALSE(workerIsUi);
    EXPECT_TRUE(ranOnUi);
    EXPECT_EQ(seen, "from the worker");
    EXPECT_TRUE(dialog->layoutOnUiThread);
    EXPECT_TRUE(dialog->openOnUiThread);
    EXPECT_FALSE(dialog->IsOpen());
}

TEST(UiCallTest, CallsRunInTheOrderMadeAndReturnValues) {
    std::vector<int> order;
    int sum = 0;
    auto t = Worker([&] {
        for (int i = 0; i < 200; ++i) sum += UiCall([&, i] {
            order.push_back(i);
            return i;
        });
    });
    ASSERT_TRUE(RunToEnd(t));
    ASSERT_EQ(order.size(), 200u);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(order[std::size_t(i)], i);
    EXPECT_EQ(sum, 199 * 200 / 2);
}

TEST(UiCallTest, AnExceptionInTheCallReachesTheWorker) {
    std::string caught;
    auto t = Worker([&] {
        try {
            UiCall([] { throw OutOfBoundsException("row 7"); });
        } catch (const OutOfBoundsException& e) {
            caught = std::string(e.Type()) + ": " + e.what();
        }
    });
    ASSERT_TRUE(RunToEnd(t));
    EXPECT_EQ(caught, "OutOfBoundsException: row 7");
}

TEST(UiCallTest, OnTheUiThreadTheCallRunsDirectly) {
    int depth = 0;
    UiCall([&] { UiCall([&] { depth = 2; }); });
    EXPECT_EQ(depth, 2);
}

TEST(UiCallTest, AWindowReleasedOnAWorkerIsTakenDownWhileItsTimerRuns) {
    class TimedDialog : public Window {
    public:
        std::atomic<int>* ticks = nullptr;

    protected:
        void CreateControls() override {
            auto t = New<Timer>();
            Add(t, "tmr");
            t->Period(1);
            t->Mode(Timer::ModeMultiple);
            t->Action.Bind([this] { ++*ticks; });
            auto b = New<PushButton>();
            Add(b, "btn");
        }
    };
    std::atomic<int> ticks{0};
    std::atomic<bool> released{false};
    auto t = Worker([&] {
        auto dialog = std::make_shared<TimedDialog>();
        dialog->ticks = &ticks;
        dialog->Construct();
        while (ticks < 3) Yield();
        dialog->Close();
        dialog.reset();   // the last reference goes on the worker
        released = true;
    });
    t->Start();
    ASSERT_TRUE(td::WaitUntil([&] { return released.load(); }));
    int after = ticks;
    td::ProcessEvents(30);
    EXPECT_LE(ticks - after, 1) << "the released window's timer no longer reaches it";
}

TEST(ThreadTest, StartsAgainForEveryRunAndOnlyOnceAtATime) {
    std::atomic<bool> release{false};
    auto t = Worker([&] {
        while (!release) IdleYield();
    });
    int32_t id = t->ThreadID();
    t->Start();
    t->Start();
    EXPECT_TRUE(td::WaitUntil([&] { return t->runs == 1; }));
    EXPECT_TRUE(t->IsRunning());
    release = true;
    t->Wake();
    EXPECT_TRUE(td::WaitUntil([&] { return !t->IsRunning(); }));
    EXPECT_EQ(t->runs, 1);

    ASSERT_TRUE(RunToEnd(t));
    EXPECT_EQ(t->runs, 2);
    EXPECT_EQ(t->ThreadID(), id);
    EXPECT_NE(New<FunctionThread>()->ThreadID(), id);
}

TEST(ThreadTest, WakeEndsAnIdleWait) {
    std::atomic<int> passes{0};
    std::atomic<bool> stop{false};
    auto t = Worker([&] {
        while (!stop) {
            IdleYield();
            ++passes;
        }
    });
    t->Start();
    ASSERT_TRUE(td::WaitUntil([&] { return passes > 0; }));
    stop = true;
    t->Wake();
    EXPECT_TRUE(td::WaitUntil([&] { return !t->IsRunning(); }));
}

TEST(ThreadTest, AThreadReleasedWhileRunningKeepsItselfAliveToTheEndOfItsRun) {
    std::atomic<bool> release{false}, done{false};
    {
        auto t = Worker([&] {
            while (!release) IdleYield();
            done = true;
        });
        t->Start();
    }
    release = true;
    EXPECT_TRUE(td::WaitUntil([&] { return done.load(); }));
}

TEST(YieldTest, OnTheUiThreadYieldKeepsTimersRunning) {
    class Ticking : public Window {
    public:
        int ticks = 0;

    protected:
        void CreateControls() override {
            auto t = New<Timer>();
            Add(t, "tmr");
            t->Period(5);
            t->Mode(Timer::ModeMultiple);
            t->Action.Bind([this] { ++ticks; });
        }
    };
    auto w = NewWindow<Ticking>();
    // A long action on the UI thread that only yields.
    for (int i = 0; i < 50'000'000 && w->ticks < 3; ++i) Yield();
    EXPECT_GE(w->ticks, 3);
    w->Close();
}

TEST(YieldTest, OnAWorkerYieldIsCheapAndReturns) {
    std::atomic<long> calls{0};
    auto t = Worker([&] {
        for (int i = 0; i < 1'000'000; ++i) Yield();
        calls = 1'000'000;
    });
    ASSERT_TRUE(RunToEnd(t));
    EXPECT_EQ(calls, 1'000'000);
}

} // namespace
