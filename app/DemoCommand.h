#pragma once
// promenade demo [tour-folder] [-o out-dir] [--track file] [--size WxH] [--dpr N] [--safe-area T,R,B,L]:
// plays the tour's demo offscreen and deterministically. tour.json names it:
//   "demo": {"scenario": "scenarios/demo.json", "track": "media/walk.gpx", "speed": 4}
// The track (or the one given) is replayed through every location service of
// the scene at the given pace, by frame time; the scenario runs step by step
// through the scenario runner. Each screenshot step writes a numbered picture
// to the output folder (01-map.png, 02-...), and summary.json there tells
// every step's name, frames, time and result, the pictures, the total frames
// and the wall time.
#include <filesystem>
#include <ostream>

#include "app/CommandLine.h"

namespace promenade {

struct DemoOptions {
  std::filesystem::path tourFolder;  // empty: the demo tour (app/DefaultTour.h)
  std::filesystem::path outputFolder = "out/demo";
  std::filesystem::path track;  // empty: the tour's demo track, if it names one
  ScreenOptions screen;
};

// Exit status as `scenario`'s: 0 every step passed, 1 a step failed, 2 bad
// arguments, no tour or no demo in it, a malformed scenario or track, no
// offscreen graphics, or an output folder that cannot be written.
int RunDemo(const DemoOptions& options, std::ostream& out, std::ostream& err);
// The arguments after "demo".
int RunDemoCommand(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace promenade
