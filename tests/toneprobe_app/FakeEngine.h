#pragma once

#include "tvk_histCore.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

// An engine with no analysis stages: it records every command that reaches its stage chain and
// idles on it, so tests can see what the dialog sent. "busy" keeps it busy until replaced.
class FakeEngine : public tvk_histCore {
public:
    FakeEngine() {
        histProc.Bind([this](const std::string& code) {
            Variant arg = fsm_args();
            std::lock_guard<std::mutex> lock(mutex_);
            if (seen_.empty() || seen_.back().first != code || seen_.back().second != arg)
                seen_.emplace_back(code, arg);
            return code != "busy";
        });
    }

    std::vector<std::pair<std::string, Variant>> seen() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return seen_;
    }
    std::string lastCode() const {
        auto s = seen();
        return s.empty() ? std::string() : s.back().first;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<std::string, Variant>> seen_;
};
