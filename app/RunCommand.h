#pragma once
// promenade run <tour-folder> [--frames N] [--screenshot file.png]: opens the
// tour's start scene in a window and runs it until the window is closed, or
// for N frames of 1/60 s (which a run without a display needs), then writes
// the last frame to the file when one is given. For now it only shows the
// start scene; the scripted demo comes later.
#include <ostream>

namespace promenade {

// 0 after a run, 1 when the tour has problems or cannot be shown, 2 for bad arguments.
int RunTour(int argc, char** argv, std::ostream& err);

}  // namespace promenade
