#pragma once
// The size in pixels of what the World is drawn into. The renderer keeps it
// equal to its window; without one it stays at 1280 x 720 unless set.
#include "engine/scene/World.h"

namespace engine {

class Screen {
 public:
  static Screen& Of(World& world) { return world.State<Screen>(); }

  int width() const { return _width; }
  int height() const { return _height; }
  void SetSize(int width, int height) {
    _width = width;
    _height = height;
  }

 private:
  int _width = 1280;
  int _height = 720;
};

}  // namespace engine
