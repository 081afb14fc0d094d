#pragma once

#include "core/Object.h"

#include <cstdint>
#include <memory>

// A worker thread. Start runs Run on a new OS thread; the same object can be started again
// after a run ends. The thread body never touches a toolkit object itself: the framework's UI
// objects route such calls to the UI thread (see UiCall).
class Thread : public Object {
public:
    Thread();
    ~Thread() override;

    // Starts a run; does nothing while a run is under way.
    void Start();
    bool IsRunning() const;
    // A number that names this Thread object, fixed for its life.
    int32_t ThreadID() const { return id_; }
    // Wakes the thread's IdleYield.
    void Wake();

    struct Impl;

protected:
    // The thread body (the Run event).
    virtual void Run() = 0;

private:
    int32_t id_;
    std::unique_ptr<Impl> impl_;
};
