#pragma once
// The screen the World is drawn into: its size in pixels, how many pixels
// make one device-independent unit (a CSS pixel, an Android dp), and the part
// of it that no notch, camera cut-out or rounded corner covers. The renderer
// keeps the size equal to its window; without one it stays at 1280 x 720
// unless set. The platform (or a setting that simulates a phone) sets the
// ratio and the insets.
#include "engine/core/Rect.h"
#include "engine/events/Signal.h"
#include "engine/scene/World.h"

namespace engine {

// Pixels covered at each edge.
struct ScreenInsets {
  float top = 0, right = 0, bottom = 0, left = 0;
  bool operator==(const ScreenInsets&) const = default;
};

class Screen {
 public:
  static Screen& Of(World& world) { return world.State<Screen>(); }

  int width() const { return _width; }
  int height() const { return _height; }
  void SetSize(int width, int height);

  // 1 by default; a ratio that is not a finite number above 0 reads as 1.
  float devicePixelRatio() const { return _devicePixelRatio; }
  void SetDevicePixelRatio(float ratio);

  // Kept as insets, so that the safe area follows a change of size; negative
  // insets read as 0.
  const ScreenInsets& safeAreaInsets() const { return _insets; }
  void SetSafeAreaInsets(const ScreenInsets& insets);
  // In pixels from the bottom-left; the whole screen without insets, never
  // larger than the screen, empty when the insets cover all of it.
  Rect safeArea() const;

  // Raised once for each setter call that changed something, at once, so
  // that layouts follow before anything else reads them.
  Signal<> changed;

 private:
  int _width = 1280;
  int _height = 720;
  float _devicePixelRatio = 1;
  ScreenInsets _insets;
};

}  // namespace engine
