#include "tvk_fsmCore.h"

#include "core/Date.h"
#include "core/Strings.h"
#include "ui/Yield.h"

#include <thread>

tvk_fsmCore::tvk_fsmCore() {
    fsm_init();
}

void tvk_fsmCore::fsm_init() {
    {
        std::lock_guard<std::mutex> lock(pMtx);
        pSig.clear();
        pEnd = true;
    }
    fsmInit.Raise();
}

bool tvk_fsmCore::isDone() const {
    return pEnd;
}

bool tvk_fsmCore::isReady() {
    return fsmReady.Raise();
}

bool tvk_fsmCore::isIdle() const {
    return pLzy;
}

std::string tvk_fsmCore::fsm_signal() const {
    std::lock_guard<std::mutex> lock(pMtx);
    return pSig;
}

Variant tvk_fsmCore::fsm_args() const {
    std::lock_guard<std::mutex> lock(pMtx);
    return pArg;
}

void tvk_fsmCore::signal(const std::string& code, const Variant& arg) {
    if (SameText(code, "err ") || SameText(code, "log ")) {
        fsm_log(code, arg);
        return;
    }
    bool start = false;
    {
        std::lock_guard<std::mutex> lock(pMtx);
        pSig = code;
        pArg = arg;
        ++pGen;
        // Cleared under the slot's lock, so that of two commands racing to a stopped engine
        // only one starts it.
        if (pEnd) {
            pEnd = false;
            start = true;
        }
    }
    if (start) {
        // The previous run marks the engine stopped as its very last act; the thread may still
        // be returning, and Start does nothing until it has.
        while (IsRunning()) std::this_thread::yield();
        Start();
    }
    Wake();
}

void tvk_fsmCore::fsm_log(const std::string& type, const Variant& data) {
    auto record = New<Dictionary>();
    record->Value("thid", ThreadID());
    if (auto now = New<Date>()) record->Value("date", now);
    record->Value("type", type);
    record->Value("data", data);
    fsmLog.Raise(record);
}

uint64_t tvk_fsmCore::fsm_fail(const RuntimeException& error) {
    uint64_t seen;
    {
        std::lock_guard<std::mutex> lock(pMtx);
        pSig.clear();
        seen = pGen;
    }
    // Raised before the engine counts as stopped, so that what the handler does for the dialog
    // is done before the dialog's next command can start a new run.
    fsmFatal.Raise(error);
    return seen;
}

bool tvk_fsmCore::fsm_finish(uint64_t seen) {
    std::lock_guard<std::mutex> lock(pMtx);
    if (pGen != seen) return true;
    pSig.clear();
    pEnd = true;
    return false;
}

void tvk_fsmCore::Run() {
    for (;;) {
        uint64_t seen = 0;
        try {
            fsmBegin.Raise();
            for (;;) {
                {
                    std::lock_guard<std::mutex> lock(pMtx);
                    if (pSig == "stop") {
                        seen = pGen;
                        break;
                    }
                }
                // Read again: a "stop" written since the test is dispatched as an unknown code.
                bool lazy = fsmProc.Raise(fsm_signal());
                pLzy = lazy;
                if (lazy) {
                    fsmIdle.Raise();
                    IdleYield();
                } else {
                    Yield();
                }
            }
            fsmEnd.Raise();
        } catch (const RuntimeException& e) {
            seen = fsm_fail(e);
        } catch (const std::exception& e) {
            seen = fsm_fail(RuntimeException(e.what()));
        } catch (...) {
            seen = fsm_fail(RuntimeException("unknown exception"));
        }
        if (!fsm_finish(seen)) return;
    }
}
