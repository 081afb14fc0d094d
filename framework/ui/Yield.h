#pragma once

// The cooperative yield that every loop pass of the programs calls.
// On the UI thread it keeps windows painting and timers running without letting user input
// re-enter the running action (pending non-input events, at most every few milliseconds).
// On a worker thread it costs a few nanoseconds when nothing is pending; once the application
// is closing it raises ThreadEndException, which ends the worker's run.
void Yield();

// The yield of an idle pass: on a worker it waits (a short timeout) until the worker's Thread is
// woken by Thread::Wake, so an idle worker costs no measurable CPU. On the UI thread, as Yield.
void IdleYield();
