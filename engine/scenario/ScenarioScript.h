#pragma once
// A scenario script: the steps of a scripted run of a tour, read from JSON
// (docs/scenario.md). The whole script is checked before anything runs, so a
// malformed one is refused with the step's index and JSON path.
//
//   {"frameStep": 0.0166667, "steps": [{"frames": 10}, {"tap": {"at": [640, 360]}}, {"screenshot": "a.png"}]}
#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/reflect/Json.h"
#include "engine/render/Screen.h"

namespace engine {

// "step 3: /steps/3/tap/at: expected ..."; or a problem with the file itself.
class ScenarioError : public std::runtime_error {
 public:
  explicit ScenarioError(const std::string& message, std::string pointer = {})
      : std::runtime_error(message), _pointer(std::move(pointer)) {}
  // Where in the script (a JSON pointer, "/steps/3/tap/at"); empty when unknown.
  const std::string& pointer() const { return _pointer; }

 private:
  std::string _pointer;
};

// A screen point, or a point of a scene object: its centre, or for a UI
// rectangle the point at `anchor` (fractions of its width and height from its
// bottom-left), moved by `offset` device-independent units.
struct ScreenTarget {
  std::optional<Vector2> point;
  Json object;  // {"$object": path}, when there is no point
  std::optional<Vector2> anchor;
  Vector2 offset{0, 0};
};

struct ScenarioStep {
  enum class Kind {
    Label,  // metadata only
    Frames,
    PointerDown,
    PointerMove,
    PointerUp,
    TouchDown,
    TouchMove,
    TouchUp,
    Tap,
    Drag,
    Wheel,
    Key,
    Gyroscope,
    Location,
    ReplayTrack,
    Call,
    Set,
    Screenshot,
    Dump,
    Expect,
    WaitFor,  // an expectation that may take frames to come true (network answers)
    ExpectLog,
    Screen,
  };

  Kind kind = Kind::Label;
  std::size_t index = 0;
  std::string action;  // the step's key ("tap"), for reports
  std::optional<std::string> label;
  // Needs time to pass as on a clock (a video element's own playback), which
  // a walk played at once in the browser does not give: skipped there.
  bool desktopOnly = false;

  int frames = 0;            // Frames; Drag: the moves between press and release
  ScreenTarget at, to;       // pointer steps: at; Drag: at (from) and to
  int button = 0;
  int finger = 0;            // touch steps
  float notches = 0;
  std::string key;
  Quaternion attitude;
  Vector2 location{0, 0};    // longitude, latitude
  Json target;               // a reference ({"$object", "$component"} or {"$ref"})
  std::string member;        // the method or field
  std::optional<Json> value; // the argument, the value set or the value expected
  double tolerance = 0;
  double wait = 10;          // WaitFor: wall-clock seconds before it fails
  std::string file;          // Screenshot; ReplayTrack: the track, in the tour folder
  double speed = 1;          // ReplayTrack
  std::optional<LogLevel> level;
  std::string message;
  bool prefix = false;
  // Screen, in device-independent units; what is not given stays as it is.
  std::optional<Vector2> screenSize;
  std::optional<float> devicePixelRatio;
  std::optional<ScreenInsets> safeArea;
};

struct ScenarioScript {
  static constexpr float kDefaultFrameStep = 1.0f / 60.0f;

  float frameStep = kDefaultFrameStep;
  std::vector<ScenarioStep> steps;

  // Throws ScenarioError.
  static ScenarioScript Parse(const Json& root);
  // As Parse, with the file and line in the message ("visit.json:12: step 3: ...");
  // `shownAs` names the file there instead of its path (a tour-relative path).
  static ScenarioScript Load(const std::filesystem::path& file, std::string_view shownAs = {});
};

}  // namespace engine
