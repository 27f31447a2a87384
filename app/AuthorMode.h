#pragma once
// promenade run --author: tools for placing hotspots and checking a tour
// while writing it. The pan and tilt under the pointer show live on the
// error output's status line; a click on the panorama prints, on the
// standard output, the hotspot "location" there and the pan,tilt cells of
// a content table's row; the L key over the map moves the visitor's position
// there; the tour's files are watched, and when one changes the app reads
// the tour again in place, keeping the place and the view.
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/FileWatcher.h"
#include "engine/scene/Component.h"
#include "src/data/Content.h"
#include "src/data/Localization.h"

namespace promenade {

struct PanTilt {
  float pan = 0;   // degrees, growing to the right
  float tilt = 0;  // degrees, growing upward
};

// What is seen at a screen point (pixels from the bottom left corner) of a
// view turned to `view` with a vertical field of view of `fov` degrees, on a
// screen of `size` pixels.
PanTilt PanTiltUnder(PanTilt view, float fov, engine::Vector2 size, engine::Vector2 point);

// What a click prints, at a tenth of a degree: the "location" line for a
// hotspot in a tour file, then the pan,tilt cells of its table row.
std::string LocationText(PanTilt at);

// Where the visitor is: what a reload of the tour keeps.
struct Place {
  // Each content variable's "$id" and the "$id" of the content it holds (the
  // current place, the current hotspot...).
  std::vector<std::pair<std::string, std::string>> contents;
  std::optional<PanTilt> look;  // the panorama in view's own pan and tilt
  float fov = 0;
  std::optional<Localization::Language> language;
  Content::Audience audience = Content::Audience::ADULT;
};

Place CapturePlace(engine::World& world);
// Into a World whose scene has started, as a click on a place does it: the
// view is turned, then the variables are set (their listeners run).
void RestorePlace(engine::World& world, const Place& place);

class AuthorMode : public engine::Component {
 public:
  void Watch(const std::string& tourFolder);
  void SetStreams(std::ostream& out, std::ostream& err) {
    _out = &out;
    _err = &err;
  }
  // True once after a file of the tour changed: time to read it again.
  bool TakeReload() { return std::exchange(_reload, false); }

 protected:
  void Update() override;

 private:
  void ShowPointer();
  void MoveVisitor();
  void ReportChangedFiles();

  std::ostream* _out = nullptr;
  std::ostream* _err = nullptr;
  std::string _shown;  // the status line last written
  std::optional<engine::FileWatcher> _watcher;
  float _sinceLook = 0;
  bool _reload = false;
};

// On an object of its own in the World, watching the tour's folder.
AuthorMode& AddAuthorMode(engine::World& world, const std::string& tourFolder, std::ostream& out, std::ostream& err);

}  // namespace promenade
