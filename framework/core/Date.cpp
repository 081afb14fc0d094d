/*
 * Stores the system clock's time at construction as fractional seconds.
 */
#include "core/Date.h"

#include <chrono>

Date::Date()
    : seconds_(std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
                   .count()) {}
