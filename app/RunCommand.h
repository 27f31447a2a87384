#pragma once
// promenade run [tour-folder] [options]: opens the tour's start scene in a
// window and runs it at the display's refresh rate until the window is
// closed, with the mouse, the wheel, touches and the keyboard (the arrow keys
// turn the view, Escape goes back, F11 switches full screen). Without a
// display it says so and plays the tour's demo offscreen instead. With
// --frames N it runs N frames of 1/60 s (offscreen when there is no display)
// and can write the last one to a picture: a smoke run. `--help` lists the
// options.
#include <ostream>

namespace promenade {

// The arguments after "run". 0 after a run, 1 when the tour has problems or
// cannot be shown, 2 for bad arguments; the demo's status when it plays.
int RunTour(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace promenade
