#pragma once
// Turns SDL's events into Input's: window points with y down become drawable
// pixels from the bottom-left, finger positions (0 to 1) become pixels, and
// the mouse events SDL makes up from touches are dropped, since Input lets the
// first finger drive the pointer itself.
#include <SDL2/SDL_events.h>

#include "engine/input/Input.h"

namespace engine {

struct SdlViewport {
  int windowWidth, windowHeight;  // SDL's window points
  int pixelWidth, pixelHeight;    // the drawable
};

// Returns false for events that are not input.
bool FeedSdlEvent(Input& input, const SDL_Event& event, const SdlViewport& viewport);

}  // namespace engine
