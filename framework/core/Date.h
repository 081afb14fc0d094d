#pragma once

#include "core/Object.h"

#include <cstdint>

// A moment in time, made at construction (the current time).
class Date : public Object {
public:
    Date();
    // Seconds since 1970-01-01 UTC.
    double TotalSeconds() const { return seconds_; }

private:
    double seconds_;
};
