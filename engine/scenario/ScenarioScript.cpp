/*
 * Turns the JSON of a scenario script into checked ScenarioStep values. Load reads the file's
 * text, parses it into a document that keeps line positions and hands the root to Parse, which
 * checks the top-level keys and builds one StepReader for each list entry. StepReader finds the
 * step's action, and ReadAction fills in the fields that action uses. The first problem throws a
 * ScenarioError with a JSON pointer, which Load turns into a line and column. The frame step has
 * to be read before the steps, because "seconds" steps become frame counts while they are read.
 */
#include "engine/scenario/ScenarioScript.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string_view>

#include "engine/reflect/JsonDocument.h"


namespace engine {

namespace {

// Used only in error messages. The real list is the chain of branches in ReadAction, so an action
// added there has to be added here by hand.
constexpr const char* kActions =
    "frames, seconds, pointerDown, pointerMove, pointerUp, touchDown, touchMove, touchUp, tap, drag, wheel, key, "
    "gyroscope, location, replayTrack, call, set, screenshot, dump, expect, waitFor, expectLog, screen";
// How long a waitFor step may wait, in seconds of wall-clock time.
constexpr double kLongestWait = 120;
// Limits for a "screen" step: the longest side in device-independent units and the most pixels per
// unit. The messages in ReadScreen spell out 8192 and 8 as text, so change them together with
// these values.
constexpr double kLargestSide = 8192;
constexpr double kLargestRatio = 8;

// A relative file path that stays inside the folder it is read from.
bool InsideFolder(const std::string& name) {
  // Judged by the text alone, with no look at the disk. A ".." part is refused wherever it stands,
  // so "a/../b.png" fails although it would end up inside. "shots/" fails because it has no file
  // name after the slash.
  std::filesystem::path file(name);
  bool inside = !name.empty() && file.is_relative() && file.has_filename();
  for (const auto& part : file) inside = inside && part != "..";
  return inside;
}

// Reads one step, naming the step and the JSON path in every error.
class StepReader {
 public:
  // Keeps a reference to the step's JSON, which must outlive the reader. Parse uses each reader
  // within one expression while the root is still alive.
  StepReader(const Json& step, std::size_t index, float frameStep) : _step(step), _index(index), _frameStep(frameStep) {}

  // Accepts two spellings: {"tap": {...}}, where the one key besides "label" and "desktopOnly" is
  // the action, and the "do" form. A step with a label and no action is valid and keeps
  // Kind::Label. A step with neither, such as {} or {"desktopOnly": true}, is refused.
  ScenarioStep Read() {
    ScenarioStep step;
    step.index = _index;
    if (!_step.is_object()) Fail("", "expected a step object {\"<action>\": ...}", &_step);
    if (_step.contains("do")) return ReadDoForm(step);
    std::string action;
    for (const auto& [key, value] : _step.items()) {
      if (key == "label" || key == "desktopOnly") continue;
      // Refusing a second action keeps the outcome from depending on the order of the keys in an
      // object.
      if (!action.empty()) Fail("/" + key, "a step has one action; this one has \"" + action + "\" and \"" + key + "\"");
      action = key;
    }
    if (_step.contains("label")) step.label = String(_step["label"], "/label");
    if (_step.contains("desktopOnly")) step.desktopOnly = Bool(_step["desktopOnly"], "/desktopOnly");
    if (action.empty()) {
      if (!step.label) Fail("", "expected one action: " + std::string(kActions));
      return step;
    }
    step.action = action;
    ReadAction(step, _step[action], "/" + action);
    return step;
  }

 private:
  // {"do": "screen", "size": [412, 915]} is {"screen": {"size": [412, 915]}}:
  // the action named, its keys beside it.
  ScenarioStep ReadDoForm(ScenarioStep& step) const {
    // The remaining keys are gathered into an object that ReadAction checks like the value of the
    // short form. Actions whose value is a plain number, string or array, such as "frames" or
    // "key", fail here, because they would be given an object.
    step.action = String(_step["do"], "/do");
    Json keys = Json::object();
    for (const auto& [key, value] : _step.items())
      if (key != "do" && key != "label" && key != "desktopOnly") keys[key] = value;
    if (_step.contains("label")) step.label = String(_step["label"], "/label");
    if (_step.contains("desktopOnly")) step.desktopOnly = Bool(_step["desktopOnly"], "/desktopOnly");
    // The path is empty because the keys sit directly in the step: a bad size is reported at
    // /steps/3/size, not /steps/3/screen/size.
    ReadAction(step, keys, "");
    return step;
  }

  // Does not return, so callers may use a value right after their check, and Level can end on a
  // call to it. The pointer is stored apart from the text because Load needs it to find the line.
  // For step 3 and path "/tap/at" the pointer is "/steps/3/tap/at".
  [[noreturn]] void Fail(const std::string& path, const std::string& message, const Json* found = nullptr) const {
    const std::string pointer = "/steps/" + std::to_string(_index) + path;
    std::string text = "step " + std::to_string(_index) + ": " + pointer + ": " + message;
    if (found) text += ", found " + DescribeJson(*found);
    throw ScenarioError(text, pointer);
  }

  // Refuses keys outside the allowed ones. Without this a misspelt optional key, say "buton",
  // would be ignored and the default used without a word. The inner loop runs to its end even
  // after a match, so the list in the message is complete.
  const Json& Object(const Json& json, const std::string& path, std::initializer_list<std::string_view> keys) const {
    if (!json.is_object()) Fail(path, "expected an object", &json);
    for (const auto& [key, value] : json.items()) {
      bool known = false;
      std::string list;
      for (std::string_view allowed : keys) {
        known = known || key == allowed;
        list += (list.empty() ? "" : ", ") + std::string(allowed);
      }
      if (!known) Fail(path + "/" + key, "unknown key \"" + key + "\"; expected " + list);
    }
    return json;
  }

  // A missing key has no place of its own in the text, so the error points at the object that
  // should hold it. The result refers into that object and must not outlive it.
  const Json& Member(const Json& object, const std::string& key, const std::string& path) const {
    if (!object.contains(key)) Fail(path, "missing \"" + key + "\"");
    return object[key];
  }

  std::string String(const Json& json, const std::string& path) const {
    if (!json.is_string()) Fail(path, "expected a string", &json);
    return json.get<std::string>();
  }

  bool Bool(const Json& json, const std::string& path) const {
    if (!json.is_boolean()) Fail(path, "expected true or false", &json);
    return json.get<bool>();
  }

  // NaN and infinity are refused here, so the range checks that follow start from a finite number.
  double Number(const Json& json, const std::string& path) const {
    if (!json.is_number() || !std::isfinite(json.get<double>())) Fail(path, "expected a number", &json);
    return json.get<double>();
  }

  // Works on the value as a double, so 10.0 is accepted like 10, while 10.5 is refused because it
  // differs from its floor. The upper bound of 1e7 keeps the cast to int in range.
  int Count(const Json& json, const std::string& path, int least) const {
    double number = json.is_number() ? json.get<double>() : -1;
    if (!json.is_number() || number != std::floor(number) || number < least || number > 1e7)
      Fail(path, "expected a whole number from " + std::to_string(least), &json);
    return static_cast<int>(number);
  }

  // Takes an array of `least` to `most` numbers; `what` completes the message "expected ...". A
  // bad element is reported with its own index, such as /location/1, rather than the whole array.
  std::vector<float> Numbers(const Json& json, const std::string& path, std::size_t least, std::size_t most,
                             const std::string& what) const {
    if (!json.is_array() || json.size() < least || json.size() > most) Fail(path, "expected " + what, &json);
    std::vector<float> numbers;
    for (std::size_t i = 0; i < json.size(); ++i)
      numbers.push_back(static_cast<float>(Number(json[i], path + "/" + std::to_string(i))));
    return numbers;
  }

  // Checks the form only; whether the object exists is found out when the step runs. The key count
  // shuts out extras: "$object" alone makes 1 key, with "$component" 2, and "$ref" must stand
  // alone. So {"$object": ..., "$ref": ...} has 2 keys where 1 is expected and is refused.
  Json Reference(const Json& json, const std::string& path) const {
    bool object = json.is_object() && json.contains("$object") && json["$object"].is_string();
    bool asset = json.is_object() && json.contains("$ref") && json["$ref"].is_string();
    std::size_t keys = json.is_object() ? json.size() : 0;
    bool component = json.is_object() && json.contains("$component");
    if (component && !json["$component"].is_string()) Fail(path + "/$component", "expected a class name", &json["$component"]);
    if (!((object && keys == 1u + component) || (asset && keys == 1 && !component)))
      Fail(path, "expected a reference {\"$object\": path} (with \"$component\": class) or {\"$ref\": id}", &json);
    return json;
  }

  // Reads either a fixed point or an object to be located when the step runs. "$ref" is refused
  // because an asset has no place on the screen.
  ScreenTarget Target(const Json& json, const std::string& path) const {
    if (json.is_array()) {
      std::vector<float> xy = Numbers(json, path, 2, 2, "a screen point [x, y]");
      return {Vector2(xy[0], xy[1]), nullptr, std::nullopt, Vector2(0, 0)};
    }
    if (!json.is_object() || !json.contains("$object") || json.contains("$ref"))
      Fail(path, "expected a screen point [x, y] or a scene object {\"$object\": path}", &json);
    ScreenTarget target;
    // Works on a copy, from which "anchor" and "offset" are erased once read. Reference counts
    // keys and would refuse them, and the stored object then holds nothing but the reference.
    Json reference = json;
    if (json.contains("anchor")) {
      std::vector<float> xy = Numbers(json["anchor"], path + "/anchor", 2, 2, "an anchor [x, y] in fractions of the rectangle");
      target.anchor = Vector2(xy[0], xy[1]);
      reference.erase("anchor");
    }
    if (json.contains("offset")) {
      std::vector<float> xy = Numbers(json["offset"], path + "/offset", 2, 2, "an offset [x, y] in units");
      target.offset = Vector2(xy[0], xy[1]);
      reference.erase("offset");
    }
    target.object = Reference(reference, path);
    return target;
  }

  int Button(const Json& object, const std::string& path) const {
    if (!object.contains("button")) return 0;
    int button = Count(object["button"], path + "/button", 0);
    if (button > 2) Fail(path + "/button", "expected 0 (primary), 1 (secondary) or 2 (middle)", &object["button"]);
    return button;
  }

  // Compares with LevelName, so the spelling accepted is the one that function gives. Without a
  // "level" key the result is empty and the step names no level.
  std::optional<LogLevel> Level(const Json& object, const std::string& path) const {
    if (!object.contains("level")) return std::nullopt;
    std::string name = String(object["level"], path + "/level");
    for (LogLevel level : {LogLevel::Info, LogLevel::Warning, LogLevel::Error, LogLevel::Exception})
      if (LevelName(level) == name) return level;
    Fail(path + "/level", "expected info, warning, error or exception", &object["level"]);
  }

  // Fills in only the fields its action uses; the others keep the defaults from ScenarioStep.
  // `path` is the pointer of `json` inside the step, "/tap" in the short form and empty in the
  // "do" form. Each object is checked for unknown keys before its members are read.
  void ReadAction(ScenarioStep& step, const Json& json, const std::string& path) const {
    using Kind = ScenarioStep::Kind;
    const std::string& action = step.action;
    if (action == "frames") {
      step.kind = Kind::Frames;
      step.frames = Count(json, path, 0);
    } else if (action == "seconds") {
      step.kind = Kind::Frames;
      // A part of a frame counts as a whole one: 0.06 s at 1/60 is 3.6 frames and gives 4, and 0 s
      // gives 0 frames.
      double seconds = Number(json, path);
      if (seconds < 0 || seconds > 1e6) Fail(path, "expected a number of seconds from 0", &json);
      // A hair under a whole frame still counts as that frame, so 1 s at 1/60 is 60 frames.
      step.frames = static_cast<int>(std::ceil(seconds / _frameStep - 1e-4));
    } else if (action == "pointerDown" || action == "pointerMove" || action == "pointerUp" || action == "tap") {
      step.kind = action == "pointerDown"   ? Kind::PointerDown
                  : action == "pointerMove" ? Kind::PointerMove
                  : action == "pointerUp"   ? Kind::PointerUp
                                            : Kind::Tap;
      Object(json, path, {"at", "button"});
      step.at = Target(Member(json, "at", path), path + "/at");
      step.button = Button(json, path);
    } else if (action == "touchDown" || action == "touchMove" || action == "touchUp") {
      step.kind = action == "touchDown" ? Kind::TouchDown : action == "touchMove" ? Kind::TouchMove : Kind::TouchUp;
      Object(json, path, {"at", "finger"});
      step.at = Target(Member(json, "at", path), path + "/at");
      step.finger = json.contains("finger") ? Count(json["finger"], path + "/finger", 0) : 0;
    } else if (action == "drag") {
      step.kind = Kind::Drag;
      Object(json, path, {"from", "to", "frames", "button"});
      step.at = Target(Member(json, "from", path), path + "/from");
      step.to = Target(Member(json, "to", path), path + "/to");
      step.frames = json.contains("frames") ? Count(json["frames"], path + "/frames", 1) : 10;
      step.button = Button(json, path);
    } else if (action == "wheel") {
      step.kind = Kind::Wheel;
      Object(json, path, {"notches", "at"});
      step.notches = static_cast<float>(Number(Member(json, "notches", path), path + "/notches"));
      if (json.contains("at")) step.at = Target(json["at"], path + "/at");
    } else if (action == "key") {
      step.kind = Kind::Key;
      step.key = String(json, path);
      if (step.key.empty()) Fail(path, "expected a key name (\"Escape\", \"Space\", \"A\")", &json);
    } else if (action == "gyroscope") {
      step.kind = Kind::Gyroscope;
      std::vector<float> v = Numbers(json, path, 3, 4, "Euler angles in degrees [x, y, z] or a quaternion [x, y, z, w]");
      // The number of values picks the meaning: three are Euler angles, four are the parts of a
      // quaternion, taken as they stand with w last.
      step.attitude = v.size() == 3 ? Quaternion::Euler(v[0], v[1], v[2]) : Quaternion(v[0], v[1], v[2], v[3]);
    } else if (action == "location") {
      step.kind = Kind::Location;
      std::vector<float> v = Numbers(json, path, 2, 2, "[longitude, latitude] in degrees");
      // Longitude comes first. A swapped pair is noticed only when the longitude is beyond 90:
      // [35, 139] is refused, but [52, 13] is a valid place and passes.
      if (std::abs(v[0]) > 180 || std::abs(v[1]) > 90)
        Fail(path, "expected a longitude from -180 to 180 and a latitude from -90 to 90", &json);
      step.location = Vector2(v[0], v[1]);
    } else if (action == "replayTrack") {
      step.kind = Kind::ReplayTrack;
      Object(json, path, {"file", "speed"});
      step.file = String(Member(json, "file", path), path + "/file");
      if (!InsideFolder(step.file)) Fail(path + "/file", "expected a track file inside the tour folder", &json["file"]);
      if (json.contains("speed")) step.speed = Number(json["speed"], path + "/speed");
      // The default speed of 1 passes, so this fails only for a speed the script gave, and
      // json["speed"] then exists for the message.
      if (!(step.speed > 0)) Fail(path + "/speed", "expected a replay speed above 0", &json["speed"]);
    } else if (action == "call") {
      step.kind = Kind::Call;
      Object(json, path, {"target", "method", "arg"});
      step.target = Reference(Member(json, "target", path), path + "/target");
      step.member = String(Member(json, "method", path), path + "/method");
      // Tells a missing argument from a null one: without "arg" the value stays empty, while
      // "arg": null stores a JSON null.
      if (json.contains("arg")) step.value = json["arg"];
    } else if (action == "set") {
      step.kind = Kind::Set;
      Object(json, path, {"target", "field", "value"});
      step.target = Reference(Member(json, "target", path), path + "/target");
      step.member = String(Member(json, "field", path), path + "/field");
      step.value = Member(json, "value", path);
    } else if (action == "screenshot") {
      step.kind = Kind::Screenshot;
      step.file = String(json, path);
      // The extension is compared exactly, so "a.PNG" is refused, and so is ".png", which counts
      // as a name without an extension.
      if (!InsideFolder(step.file) || std::filesystem::path(step.file).extension() != ".png")
        Fail(path, "expected a .png file name inside the output folder", &json);
    } else if (action == "dump") {
      step.kind = Kind::Dump;
      step.target = Reference(json, path);
    } else if (action == "expect" || action == "waitFor") {
      const bool waits = action == "waitFor";
      step.kind = waits ? Kind::WaitFor : Kind::Expect;
      if (waits) {
        Object(json, path, {"target", "field", "equals", "tolerance", "seconds"});
      } else {
        Object(json, path, {"target", "field", "equals", "tolerance"});
      }
      if (json.contains("seconds")) step.wait = Number(json["seconds"], path + "/seconds");
      // Also runs for "expect", where "seconds" is not an allowed key. The default of 10 lies
      // within the range, so the failure is reached only when the key is present and can be
      // quoted.
      if (!(step.wait > 0 && step.wait <= kLongestWait))
        Fail(path + "/seconds", "expected a number of seconds above 0, at most 120", &json["seconds"]);
      step.target = Reference(Member(json, "target", path), path + "/target");
      step.member = String(Member(json, "field", path), path + "/field");
      step.value = Member(json, "equals", path);
      if (json.contains("tolerance")) step.tolerance = Number(json["tolerance"], path + "/tolerance");
      if (step.tolerance < 0) Fail(path + "/tolerance", "expected a number from 0", &json["tolerance"]);
    } else if (action == "expectLog") {
      step.kind = Kind::ExpectLog;
      Object(json, path, {"message", "prefix", "level"});
      // Equal results mean both keys or neither. Past this line exactly one exists, so the lookup
      // by step.prefix below finds it.
      if (json.contains("message") == json.contains("prefix")) Fail(path, "expected either \"message\" or \"prefix\"");
      step.prefix = json.contains("prefix");
      step.message = String(json[step.prefix ? "prefix" : "message"], path + (step.prefix ? "/prefix" : "/message"));
      step.level = Level(json, path);
    } else if (action == "screen") {
      ReadScreen(step, json, path);
    } else {
      Fail("/" + action, "unknown action \"" + action + "\"; expected one of " + kActions);
    }
  }

  // Sets only the optionals whose keys are given, so a step can change the pixel ratio and leave
  // size and insets alone. An empty object is refused because it would change nothing.
  void ReadScreen(ScenarioStep& step, const Json& json, const std::string& path) const {
    step.kind = ScenarioStep::Kind::Screen;
    Object(json, path, {"size", "dpr", "safeArea"});
    if (json.empty()) Fail(path, "expected one of \"size\", \"dpr\" and \"safeArea\" at least");
    if (json.contains("size")) {
      std::vector<float> size = Numbers(json["size"], path + "/size", 2, 2, "[width, height] in device-independent units");
      if (!(size[0] >= 1 && size[1] >= 1 && size[0] <= kLargestSide && size[1] <= kLargestSide))
        Fail(path + "/size", "expected a width and a height from 1 to 8192", &json["size"]);
      step.screenSize = Vector2(size[0], size[1]);
    }
    if (json.contains("dpr")) {
      const double ratio = Number(json["dpr"], path + "/dpr");
      if (!(ratio > 0 && ratio <= kLargestRatio)) Fail(path + "/dpr", "expected pixels per unit above 0, at most 8", &json["dpr"]);
      step.devicePixelRatio = static_cast<float>(ratio);
    }
    if (json.contains("safeArea")) {
      std::vector<float> insets = Numbers(json["safeArea"], path + "/safeArea", 4, 4, "[top, right, bottom, left] insets in units");
      if (std::any_of(insets.begin(), insets.end(), [](float inset) { return inset < 0; }))
        Fail(path + "/safeArea", "expected insets from 0", &json["safeArea"]);
      step.safeArea = ScreenInsets{insets[0], insets[1], insets[2], insets[3]};
    }
  }

  const Json& _step;
  std::size_t _index;
  float _frameStep;
};

}  // namespace

// Either the whole script is returned or the first problem is thrown; there is no partial result.
// An empty list of steps is accepted. Messages carry no file name, which Load adds.
ScenarioScript ScenarioScript::Parse(const Json& root) {
  if (!root.is_object()) throw ScenarioError("/: expected a script object {\"steps\": [...]}, found " + DescribeJson(root), "");
  for (const auto& [key, value] : root.items())
    if (key != "steps" && key != "frameStep" && key != "label")
      throw ScenarioError("/" + key + ": unknown key \"" + key + "\"; expected steps, frameStep, label", "/" + key);
  ScenarioScript script;
  if (root.contains("frameStep")) {
    const Json& step = root["frameStep"];
    if (!step.is_number() || !(step.get<double>() > 0) || step.get<double>() > 10)
      throw ScenarioError("/frameStep: expected a number of seconds above 0 (at most 10), found " + DescribeJson(step),
                          "/frameStep");
    script.frameStep = step.get<float>();
  }
  if (!root.contains("steps") || !root["steps"].is_array())
    throw ScenarioError("/steps: expected a list of steps, found " +
                            (root.contains("steps") ? DescribeJson(root["steps"]) : std::string("nothing")),
                        "/steps");
  const Json& steps = root["steps"];
  // The index is the position in the list, label steps included, so that it matches the JSON
  // pointer.
  for (std::size_t i = 0; i < steps.size(); ++i) script.steps.push_back(StepReader(steps[i], i, script.frameStep).Read());
  return script;
}

// Throws ScenarioError for an unreadable file, for text that is not valid JSON and for a script
// Parse refuses. The document is declared outside the try block because the handler needs its line
// table.
ScenarioScript ScenarioScript::Load(const std::filesystem::path& file, std::string_view shownAs) {
  const std::string name = shownAs.empty() ? file.string() : std::string(shownAs);
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ScenarioError(name + ": cannot read the script");
  std::stringstream text;
  text << in.rdbuf();
  Problems problems;
  std::optional<reflect::JsonDocument> document = reflect::JsonDocument::Parse(text.str(), name, problems);
  // Relies on the parser having added at least one problem whenever it returns no document.
  if (!document) throw ScenarioError(problems.front().ToString());
  try {
    return Parse(document->root);
  } catch (const ScenarioError& error) {
    // An error about the root itself has an empty pointer and so no position; the message then
    // starts with the file name alone. Otherwise the place goes between name and message, as in
    // "visit.json:12:5: step 3: /steps/3/tap/at: ...".
    const reflect::TextPlace place = error.pointer().empty() ? reflect::TextPlace{} : document->lines.PlaceOf(error.pointer());
    const std::string where = place.line > 0 ? ":" + std::to_string(place.line) + ":" + std::to_string(place.column) : "";
    throw ScenarioError(name + where + ": " + error.what(), error.pointer());
  }
}

}  // namespace engine
