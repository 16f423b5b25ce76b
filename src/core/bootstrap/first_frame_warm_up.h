#pragma once

#include <qcoro/qcorotask.h>

#include <functional>

// Loads on the UI thread, ahead of the first page, what laying out its text and pictures would
// otherwise load on the spot: the application font's files and engines in the weights of the text
// styles (cached per thread, so only the UI thread's own use pays off) and the list of image
// formats. Nothing shown changes.
//
// It is meant for start-up's wait on the engine's loader thread, and it goes back to the event
// loop between its steps: the loader thread itself waits on the UI thread for every module it
// imports. It stops once `worthIt` answers false (the wait is over); what it did not load is
// loaded by the first page as before.
namespace first_frame_warm_up {
QCoro::Task<void> runWhile(std::function<bool()> worthIt);
}
