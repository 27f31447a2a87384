/*
 * Translates one SDL event at a time into an Inject call on Input, which queues it for a later
 * frame phase. The event's type picks the branch, and the helpers convert its position, button or
 * key name first. No state is kept between calls, so the viewport passed with an event must match
 * the window at that moment.
 */
#include "engine/input/SdlInput.h"

#include <SDL2/SDL_keyboard.h>
#include <SDL2/SDL_touch.h>

namespace engine {

namespace {

Vector2 FromWindow(int x, int y, const SdlViewport& viewport) {
  const float scaleX = static_cast<float>(viewport.pixelWidth) / viewport.windowWidth;
  const float scaleY = static_cast<float>(viewport.pixelHeight) / viewport.windowHeight;
  // The bottom row, y = windowHeight - 1, becomes 0. With a 800x600 window on a 1600x1200
  // drawable, (10, 599) gives (20, 0) and (10, 0) gives (20, 1198).
  return {x * scaleX, (viewport.windowHeight - 1 - y) * scaleY};
}

Vector2 FromFinger(float x, float y, const SdlViewport& viewport) {
  // Fractions need no window size: (0.25, 0.25) on a 1600x1200 drawable gives (400, 900).
  return {x * viewport.pixelWidth, (1.0f - y) * viewport.pixelHeight};
}

// SDL's buttons 1 (left), 3 (right), 2 (middle) as 0, 1, 2; others are ignored.
int ButtonIndex(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}

// SDL may reuse the returned buffer at its next call, so the name must be used or copied at once.
const char* KeyOf(SDL_Keycode key) { return key == SDLK_AC_BACK ? "Escape" : SDL_GetKeyName(key); }

}  // namespace

bool FeedSdlEvent(Input& input, const SDL_Event& event, const SdlViewport& viewport) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const int button = ButtonIndex(event.button.button);
      // A dropped event still returns true: the result says that the event was input, not that
      // something was injected.
      if (event.button.which == SDL_TOUCH_MOUSEID || button < 0) return true;
      const Vector2 position = FromWindow(event.button.x, event.button.y, viewport);
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        input.InjectPointerDown(position, button);
      } else {
        input.InjectPointerUp(position, button);
      }
      return true;
    }
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID)
        input.InjectPointerMove(FromWindow(event.motion.x, event.motion.y, viewport));
      return true;
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) return true;
      // A flipped wheel reports its sign reversed, so negating it restores one direction for both.
      // preciseY keeps fractions of a notch.
      const float notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.preciseY : event.wheel.preciseY;
      input.InjectWheel(notches);
      return true;
    }
    case SDL_KEYDOWN:
      // A held key makes SDL send repeated key downs; these are left out so that one press is
      // injected once.
      if (!event.key.repeat) input.InjectKeyDown(KeyOf(event.key.keysym.sym));
      return true;
    case SDL_KEYUP:
      input.InjectKeyUp(KeyOf(event.key.keysym.sym));
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const int finger = static_cast<int>(event.tfinger.fingerId);
      const Vector2 position = FromFinger(event.tfinger.x, event.tfinger.y, viewport);
      if (event.type == SDL_FINGERDOWN) {
        input.InjectTouchDown(finger, position);
      } else if (event.type == SDL_FINGERMOTION) {
        input.InjectTouchMove(finger, position);
      } else {
        input.InjectTouchUp(finger, position);
      }
      return true;
    }
    default:
      return false;
  }
}

}  // namespace engine
