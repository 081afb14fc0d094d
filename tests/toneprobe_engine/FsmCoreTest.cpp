/*
 * Drives the state machine through a subclass that counts its begin, end and idle events and
 * records the dispatched codes, failures and log records. A command goes into a single slot and
 * starts a worker if none is running; the worker dispatches what the slot holds, pass after pass,
 * until "stop" or an exception ends the run. Gates inside the begin and end events hold the worker
 * still, so that a test can place a second command at an exact moment. The worker and the test
 * share the recorded fields, which are therefore read and written under m.
 */
#include "tvk_fsmCore.h"

#include "TestSupport.h"

#include "core/Date.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// A state machine with scripted answers: "work" is a step that goes idle after it, "boom" fails,
// every other code is idle. Begin and end can be held at a gate.
class ScriptedMachine : public tvk_fsmCore {
public:
    ScriptedMachine() {
        // The count is raised before the gate, so it already includes a run that is being held.
        // The end event below works the same way.
        fsmBegin.Bind([this] {
            Note(begins);
            Gate(holdBegin);
        });
        fsmEnd.Bind([this] {
            Note(ends);
            Gate(holdEnd);
        });
        fsmIdle.Bind([this] { Note(idles); });
        fsmProc.Bind([this](const std::string& code) { return Proc(code); });
        fsmReady.Bind([] { return true; });
        fsmLog.Bind([this](const Ref<Dictionary>& record) {
            std::lock_guard<std::mutex> lock(m);
            logs.push_back(record);
            logThreads.push_back(std::this_thread::get_id());
        });
        fsmFatal.Bind([this](const RuntimeException& e) {
            std::lock_guard<std::mutex> lock(m);
            fatals.push_back(e.Type());
        });
    }

    // Answers whether the pass was idle. "work" answers false because it has put its follow-up
    // into the slot, and a code without a step here answers true.
    bool Proc(const std::string& code) {
        {
            // The lock ends with this block, so m is not held while signal() runs or the exception
            // leaves. The code is noted first, which puts "boom" in the list too.
            std::lock_guard<std::mutex> lock(m);
            dispatched.push_back(code);
        }
        if (code == "work") {
            signal("idle", nullptr);
            return false;
        }
        if (code == "boom") throw NilObjectException("no dialog");
        return true;
    }

    void Note(int& counter) {
        std::lock_guard<std::mutex> lock(m);
        ++counter;
    }
    // Blocks the calling thread while hold is set. The wait gives up m, so the test can still read
    // counters and change the flag, and its predicate looks at the flag again after every wake-up.
    // hold is a reference for that reason: a copy would not see the release.
    void Gate(bool& hold) {
        std::unique_lock<std::mutex> lock(m);
        if (!hold) return;
        atGate = true;
        cv.notify_all();
        cv.wait(lock, [&] { return !hold; });
        atGate = false;
    }
    // Does no harm when nobody waits, so tear-down can call it for both gates.
    void Release(bool& hold) {
        std::lock_guard<std::mutex> lock(m);
        hold = false;
        cv.notify_all();
    }
    void Hold(bool& hold) {
        std::lock_guard<std::mutex> lock(m);
        hold = true;
    }
    bool AtGate() {
        std::lock_guard<std::mutex> lock(m);
        return atGate;
    }
    // Copies the field under the lock, so the caller can look through a list while the worker goes
    // on adding to the real one. Pass a member of this machine, since m guards nothing else.
    template <class T> T Read(const T& field) {
        std::lock_guard<std::mutex> lock(m);
        return field;
    }

    std::mutex m;
    std::condition_variable cv;
    bool holdBegin = false, holdEnd = false, atGate = false;
    int begins = 0, ends = 0, idles = 0;
    std::vector<std::string> dispatched;
    std::vector<std::string> fatals;
    std::vector<Ref<Dictionary>> logs;
    std::vector<std::thread::id> logThreads;
};

class FsmCoreTest : public ::testing::Test {
protected:
    void SetUp() override { machine = New<ScriptedMachine>(); }
    void TearDown() override {
        // Both gates open before "stop" is sent: a worker held at one could not finish, and the
        // wait below would time out.
        machine->Release(machine->holdBegin);
        machine->Release(machine->holdEnd);
        if (!machine->isDone()) machine->signal("stop", nullptr);
        ASSERT_TRUE(WaitStopped());
    }
    bool WaitStopped() {
        return testsupport::WaitFor([&] { return machine->isDone() && !machine->IsRunning(); });
    }
    // Two idle passes at least since `idlesBefore`.
    bool WaitIdle(int idlesBefore = 0) {
        // When the count was read before a signal, the first new idle event may belong to a pass
        // that had already begun; the second comes from a later pass.
        return testsupport::WaitFor(
            [&] { return machine->isIdle() && machine->Read(machine->idles) >= idlesBefore + 2; });
    }

    Ref<ScriptedMachine> machine;
};

TEST_F(FsmCoreTest, StartsStoppedWithAnEmptySlot) {
    EXPECT_TRUE(machine->isDone());
    EXPECT_EQ(machine->fsm_signal(), "");
    EXPECT_TRUE(machine->fsm_args().IsNil());
    EXPECT_FALSE(machine->isIdle());
    EXPECT_TRUE(machine->isReady());
}

TEST_F(FsmCoreTest, ASecondCommandBeforeTheFirstPassReplacesTheFirstInOneRun) {
    // Holding the begin event keeps the worker from its first pass, so the second command is sure
    // to arrive before anything is dispatched.
    machine->Hold(machine->holdBegin);
    machine->signal("aaaa", 1);
    ASSERT_TRUE(testsupport::WaitFor([&] { return machine->AtGate(); }));
    EXPECT_FALSE(machine->isDone());
    machine->signal("bbbb", 2);
    EXPECT_EQ(machine->fsm_signal(), "bbbb");
    EXPECT_EQ(machine->fsm_args(), Variant(2));
    machine->Release(machine->holdBegin);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(machine->Read(machine->begins), 1);
    auto dispatched = machine->Read(machine->dispatched);
    ASSERT_FALSE(dispatched.empty());
    // "bbbb" may be listed several times, because an idle code stays in the slot and is dispatched
    // again on the next pass. "aaaa" must not appear.
    for (auto& code : dispatched) EXPECT_EQ(code, "bbbb");
}

class LogCodeTest : public FsmCoreTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LogCodeTest, RaisesTheRecordOnTheCallersThreadAndLeavesTheSlot) {
    const std::string code = GetParam();
    // Both rounds use the same machine, first stopped and then running, so the second round finds
    // the first one's record still in the list.
    for (bool running : {false, true}) {
        SCOPED_TRACE(running ? "running" : "stopped");
        if (running) {
            machine->signal("zzzz", 5);
            ASSERT_TRUE(WaitIdle());
        }
        std::string slotBefore = machine->fsm_signal();
        Variant argBefore = machine->fsm_args();
        auto payload = New<Dictionary>();
        machine->signal(code, payload);

        auto logs = machine->Read(machine->logs);
        ASSERT_EQ(logs.size(), running ? 2u : 1u);
        const Ref<Dictionary>& record = logs.back();
        ASSERT_EQ(record->Count(), 4);
        EXPECT_EQ(record->Key(0), Variant("thid"));
        EXPECT_EQ(record->Key(1), Variant("date"));
        EXPECT_EQ(record->Key(2), Variant("type"));
        EXPECT_EQ(record->Key(3), Variant("data"));
        EXPECT_EQ(record->Value("thid"), Variant(machine->ThreadID()));
        EXPECT_NE(record->Value("date").As<Date>(), nullptr);
        EXPECT_EQ(record->Value("type"), Variant(code));
        EXPECT_EQ(record->Value("data"), Variant(payload));
        EXPECT_EQ(machine->Read(machine->logThreads).back(), std::this_thread::get_id());

        EXPECT_EQ(machine->fsm_signal(), slotBefore);
        EXPECT_EQ(machine->fsm_args(), argBefore);
        // A log code does not start a stopped machine, nor does it end a run.
        EXPECT_EQ(machine->isDone(), !running);
    }
    // The one begin belongs to "zzzz" in the second round.
    EXPECT_EQ(machine->Read(machine->begins), 1);
}

INSTANTIATE_TEST_SUITE_P(Codes, LogCodeTest, ::testing::Values("err ", "log "));

TEST_F(FsmCoreTest, AnUnknownCodeIdlesAndStaysInTheSlot) {
    machine->signal("zzzz", "x");
    ASSERT_TRUE(WaitIdle());
    EXPECT_TRUE(machine->isIdle());
    EXPECT_EQ(machine->fsm_signal(), "zzzz");
    EXPECT_EQ(machine->fsm_args(), Variant("x"));
    // A handled code makes the pass busy, and its follow-up is dispatched on the next pass.
    machine->signal("work", nullptr);
    // Proc lists "work" before it signals "idle", so once the slot reads "idle" the search below
    // must find it.
    ASSERT_TRUE(testsupport::WaitFor([&] { return machine->fsm_signal() == "idle"; }));
    auto dispatched = machine->Read(machine->dispatched);
    EXPECT_NE(std::find(dispatched.begin(), dispatched.end(), "work"), dispatched.end());
}

TEST_F(FsmCoreTest, StopWhileIdleEndsTheRunAndKeepsTheArgumentAndTheIdleFlag) {
    machine->signal("idle", nullptr);
    ASSERT_TRUE(WaitIdle());
    machine->signal("stop", 7);
    ASSERT_TRUE(WaitStopped());
    EXPECT_EQ(machine->Read(machine->ends), 1);
    EXPECT_EQ(machine->fsm_signal(), "");
    EXPECT_EQ(machine->fsm_args(), Variant(7));
    EXPECT_TRUE(machine->isIdle());
    EXPECT_TRUE(machine->Read(machine->fatals).empty());
    auto dispatched = machine->Read(machine->dispatched);
    // The machine carries out "stop" by itself, without handing it to Proc.
    EXPECT_EQ(std::find(dispatched.begin(), dispatched.end(), "stop"), dispatched.end());
}

TEST_F(FsmCoreTest, AFailedStepStopsTheEngineAndTheNextCommandStartsItAgain) {
    machine->signal("boom", 3);
    ASSERT_TRUE(WaitStopped());
    EXPECT_EQ(machine->Read(machine->fatals), std::vector<std::string>{"NilObjectException"});
    // A failure raises the fatal event in place of the end event, while the slot is emptied as
    // after a normal stop.
    EXPECT_EQ(machine->Read(machine->ends), 0);
    EXPECT_EQ(machine->fsm_signal(), "");
    EXPECT_EQ(machine->fsm_args(), Variant(3));

    machine->signal("zzzz", nullptr);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(machine->Read(machine->begins), 2);
    EXPECT_EQ(machine->fsm_signal(), "zzzz");
}

// A command that comes while "stop" is being carried out is not lost: the worker runs again.
TEST_F(FsmCoreTest, ACommandThatArrivesWhileTheRunEndsStartsAnotherRun) {
    machine->signal("idle", nullptr);
    ASSERT_TRUE(WaitIdle());
    machine->Hold(machine->holdEnd);
    machine->signal("stop", nullptr);
    ASSERT_TRUE(testsupport::WaitFor([&] { return machine->AtGate(); }));
    // The worker is held at the end event, so this count cannot move. The two further idle passes
    // awaited below must then come from the new run.
    int idles = machine->Read(machine->idles);
    machine->signal("cccc", nullptr);
    machine->Release(machine->holdEnd);
    ASSERT_TRUE(WaitIdle(idles));
    EXPECT_EQ(machine->Read(machine->begins), 2);
    EXPECT_FALSE(machine->isDone());
    EXPECT_EQ(machine->fsm_signal(), "cccc");
}

TEST_F(FsmCoreTest, RunsAgainAfterEveryStop) {
    for (int run = 1; run <= 3; ++run) {
        machine->signal("work", nullptr);
        // "stop" sent any earlier could replace "work" in the slot before it was dispatched.
        ASSERT_TRUE(testsupport::WaitFor([&] { return machine->fsm_signal() == "idle"; }));
        machine->signal("stop", nullptr);
        ASSERT_TRUE(WaitStopped());
        EXPECT_EQ(machine->Read(machine->begins), run);
        EXPECT_EQ(machine->Read(machine->ends), run);
    }
}

} // namespace
