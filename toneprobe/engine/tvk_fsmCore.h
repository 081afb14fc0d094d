#pragma once

#include "core/Dictionary.h"
#include "core/Exceptions.h"
#include "core/Variant.h"
#include "ui/Event.h"
#include "ui/Thread.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

// The analysis engine's worker: a thread run as a state machine that four-character codes in a
// single command slot drive. It knows nothing of images; its subclasses answer its events.
class tvk_fsmCore : public Thread {
public:
    tvk_fsmCore();

    // True while no run is under way.
    bool isDone() const;
    // Asked on the UI thread before an analysis starts.
    bool isReady();
    // The one entry of commands, from the UI thread and from the worker itself. The code and its
    // argument replace the slot together; a stopped engine starts a run.
    void signal(const std::string& code, const Variant& arg);
    std::string fsm_signal() const;
    Variant fsm_args() const;
    // True when the last pass was idle; read by the dialog's timer on the UI thread.
    bool isIdle() const;
    // Raises fsmLog with a log record, on the caller's thread.
    void fsm_log(const std::string& type, const Variant& data);
    void fsm_init();

    // Each answered by the nearest subclass that binds it.
    Event<void()> fsmBegin;
    Event<void()> fsmEnd;
    Event<bool()> fsmReady;
    Event<void()> fsmIdle;
    Event<void(const Ref<Dictionary>&)> fsmLog;
    Event<bool(const std::string&)> fsmProc;
    Event<void()> fsmInit;
    Event<void(const RuntimeException&)> fsmFatal;

protected:
    void Run() override;

private:
    // Ends a run: answers True when a command came in while the run was ending, so that the
    // worker runs again instead of losing it.
    bool fsm_finish(uint64_t seen);
    // The failure path: clears the slot and raises fsmFatal; answers the slot's count then.
    uint64_t fsm_fail(const RuntimeException& error);

    mutable std::mutex pMtx;     // guards the slot: pSig, pArg and pGen together
    std::string pSig;
    std::atomic<bool> pEnd{true};
    Variant pArg;
    std::atomic<bool> pLzy{false};
    uint64_t pGen = 0;           // counts the commands stored in the slot
};
