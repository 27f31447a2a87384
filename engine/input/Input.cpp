/*
 * Collects injected events in a queue and applies them in order when the world runs its Input
 * phase, so polled buttons, keys, axes and touches hold still between frames. BeginFrame first
 * resets what lasts one frame (down and up flags, scroll, touch deltas), while held buttons and
 * keys carry over. One finger at a time also drives the pointer and mouse button 0, so code that
 * polls the mouse works with touch too.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace engine {

namespace {

// Moving 30 pixels within a frame reads as 3.0 on the axis.
constexpr float kPixelsToAxis = 0.1f;
// A wheel notch is 0.3 on the axis: through the panorama's zoom (axis x
// sensitivity 100 x frame time x 10 degrees) one notch at 60 frames a second
// narrows the view by 5 degrees, a step a hand feels.
constexpr float kNotchToAxis = 0.3f;

std::string KeyName(std::string_view key) {
  std::string name(key);
  // The character goes through unsigned char because tolower is undefined for negative values.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name;
}

bool Same(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

}  // namespace

Input::Input(World& world) : _world(world) {
  // The hook captures this, so the destructor has to remove it, and the world must outlive this
  // object.
  _hook = world.AddFrameHook(FramePhase::Input, [this] { BeginFrame(); });
}

Input::~Input() { _world.RemoveFrameHook(_hook); }

// Throws or returns true, so that the getters can chain it with && before they index an array.
bool Input::CheckedButton(int button) {
  if (button < 0 || button >= kButtons)
    throw std::out_of_range("Input : mouse button " + std::to_string(button) + " is out of range (0-" +
                            std::to_string(kButtons - 1) + ")");
  return true;
}

bool Input::GetMouseButton(int button) const { return CheckedButton(button) && _held[button]; }
bool Input::GetMouseButtonDown(int button) const { return CheckedButton(button) && _down[button]; }
bool Input::GetMouseButtonUp(int button) const { return CheckedButton(button) && _up[button]; }

float Input::GetAxis(std::string_view name) const {
  // Measured from the position at the start of the frame, so several moves within one frame add
  // up.
  if (name == "Mouse X") return (_position.x - _frameStart.x) * kPixelsToAxis;
  if (name == "Mouse Y") return (_position.y - _frameStart.y) * kPixelsToAxis;
  if (name == "Mouse ScrollWheel") return _scroll.y * kNotchToAxis;
  throw std::invalid_argument("Input : there is no axis named \"" + std::string(name) +
                              "\" (known: \"Mouse X\", \"Mouse Y\", \"Mouse ScrollWheel\")");
}

bool Input::Has(const std::vector<std::string>& keys, std::string_view key) {
  return std::any_of(keys.begin(), keys.end(), [&](const std::string& held) { return Same(held, key); });
}

bool Input::GetKey(std::string_view key) const { return Has(_keysHeld, key); }
bool Input::GetKeyDown(std::string_view key) const { return Has(_keysDown, key); }
bool Input::GetKeyUp(std::string_view key) const { return Has(_keysUp, key); }

// The index is a place in the current list, not a finger id, and may refer to another finger after
// a frame in which touches were dropped.
const Touch& Input::GetTouch(int index) const {
  if (index < 0 || index >= touchCount())
    throw std::out_of_range("Input : touch " + std::to_string(index) + " is out of range (" +
                            std::to_string(touchCount()) + " touches)");
  return _touches[index];
}

// Index holds a mouse button for pointer events and a finger id for touch events. The returned
// event lets the caller fill in fields that only some kinds use.
Input::Event& Input::Queue(Kind kind, Vector2 position, int index) {
  Event& event = _queue.emplace_back(kind);
  event.position = position;
  event.index = index;
  return event;
}

void Input::InjectPointerDown(Vector2 position, int button) {
  // Checked on injection, so a bad button throws at the caller and PointerDown can index its
  // arrays unchecked later.
  CheckedButton(button);
  Queue(Kind::PointerDown, position, button);
}
void Input::InjectPointerMove(Vector2 position) { Queue(Kind::PointerMove, position); }
void Input::InjectPointerUp(Vector2 position, int button) {
  CheckedButton(button);
  Queue(Kind::PointerUp, position, button);
}
void Input::InjectWheel(float notches) { Queue(Kind::Wheel).value = notches; }
void Input::InjectKeyDown(std::string_view key) { Queue(Kind::KeyDown).key = KeyName(key); }
void Input::InjectKeyUp(std::string_view key) { Queue(Kind::KeyUp).key = KeyName(key); }
void Input::InjectTouchDown(int fingerId, Vector2 position) {
  // Takes effect at once, unlike the touch itself, which waits for the next frame.
  _touchSupported = true;
  Queue(Kind::TouchDown, position, fingerId);
}
void Input::InjectTouchMove(int fingerId, Vector2 position) { Queue(Kind::TouchMove, position, fingerId); }
void Input::InjectTouchUp(int fingerId, Vector2 position) { Queue(Kind::TouchUp, position, fingerId); }
void Input::InjectGyroscopeAttitude(const Quaternion& attitude) {
  // Marks the sensor as supported immediately but does not enable it; the attitude arrives with
  // the next frame.
  _gyro._supported = true;
  Queue(Kind::Attitude).attitude = attitude;
}

void Input::SetGyroscopeSupported(bool supported) {
  _gyro._supported = supported;
  // Keeps the rule that an unsupported gyroscope is never enabled.
  if (!supported) _gyro._enabled = false;
}

// The order matters: last frame's flags and finished touches go first, then the frame's start
// position is taken, and only then are new events applied, so that their effects last until the
// next call.
void Input::BeginFrame() {
  _down.fill(false);
  _up.fill(false);
  _scroll = {0, 0};
  _keysDown.clear();
  _keysUp.clear();
  // An ended touch stays listed for the whole frame in which it ended, so pollers get to see that
  // phase.
  std::erase_if(_touches, [](const Touch& touch) {
    return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
  });
  for (Touch& touch : _touches) {
    touch.phase = TouchPhase::Stationary;
    touch.deltaPosition = {0, 0};
  }
  // Must come before the events are applied, or the mouse axes would always read zero.
  _frameStart = _position;
  // Swapped out first: nothing an event does may disturb the list being read.
  _applying.swap(_queue);
  for (const Event& event : _applying) Apply(event);
  _applying.clear();
}

void Input::Apply(const Event& event) {
  switch (event.kind) {
    case Kind::PointerDown:
      return PointerDown(event.position, event.index);
    case Kind::PointerMove:
      _position = event.position;
      return;
    case Kind::PointerUp:
      return PointerUp(event.position, event.index);
    case Kind::Wheel:
      // Adds up, so two wheel events in one frame are both felt.
      _scroll.y += event.value;
      return;
    case Kind::KeyDown:
      // Repeated key-down events from a held key are ignored, so GetKeyDown reports only the first
      // press.
      if (!Has(_keysHeld, event.key)) {
        _keysHeld.push_back(event.key);
        _keysDown.push_back(event.key);
      }
      return;
    case Kind::KeyUp:
      if (Has(_keysHeld, event.key)) {
        // The exact comparison is enough because injected names were already lower-cased by
        // KeyName.
        std::erase(_keysHeld, event.key);
        _keysUp.push_back(event.key);
      }
      return;
    case Kind::TouchDown:
      return TouchDown(event.index, event.position);
    case Kind::TouchMove:
      return TouchMove(event.index, event.position);
    case Kind::TouchUp:
      return TouchUp(event.index, event.position);
    case Kind::Attitude:
      _gyro._attitude = event.attitude;
      return;
  }
}

void Input::PointerDown(Vector2 position, int button) {
  _position = position;
  // The pointer moves even if the button is already held, but no second press is reported.
  if (_held[button]) return;
  _held[button] = true;
  _down[button] = true;
}

void Input::PointerUp(Vector2 position, int button) {
  _position = position;
  if (!_held[button]) return;
  // Only the held flag is cleared. A press and release in the same frame leaves both the down and
  // up flags set, so a quick click is not lost.
  _held[button] = false;
  _up[button] = true;
}

Touch* Input::FindTouch(int fingerId) {
  for (Touch& touch : _touches)
    if (touch.fingerId == fingerId) return &touch;
  return nullptr;
}

void Input::TouchDown(int fingerId, Vector2 position) {
  Touch* touch = FindTouch(fingerId);
  // A second down for a finger that is still touching counts as a move, so a finger never has two
  // entries.
  if (touch && touch->phase != TouchPhase::Ended && touch->phase != TouchPhase::Canceled)
    return TouchMove(fingerId, position);
  // The finger lifted and came down again within one frame; its ended entry is reused and restarts
  // as Began.
  if (touch) {
    *touch = {fingerId, position, {0, 0}, TouchPhase::Began};
  } else {
    _touches.push_back({fingerId, position, {0, 0}, TouchPhase::Began});
  }
  // A negative value means that no finger drives the pointer, so finger ids must not be negative.
  if (_pointerFinger < 0) {
    _pointerFinger = fingerId;
    PointerDown(position, 0);
  }
}

void Input::TouchMove(int fingerId, Vector2 position) {
  Touch* touch = FindTouch(fingerId);
  if (!touch || touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Canceled) return;
  // Summed over the frame: moves of 3 and then 4 pixels leave a delta of 7.
  touch->deltaPosition += position - touch->position;
  touch->position = position;
  // Began is left alone, so a touch that starts and moves in the same frame is still seen as new.
  if (touch->phase == TouchPhase::Stationary) touch->phase = TouchPhase::Moved;
  if (fingerId == _pointerFinger) _position = position;
}

void Input::TouchUp(int fingerId, Vector2 position) {
  Touch* touch = FindTouch(fingerId);
  if (!touch || touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Canceled) return;
  touch->deltaPosition += position - touch->position;
  touch->position = position;
  touch->phase = TouchPhase::Ended;
  if (fingerId == _pointerFinger) {
    // Fingers still on the screen do not take over the pointer; the next new touch does.
    _pointerFinger = -1;
    PointerUp(position, 0);
  }
}

}  // namespace engine
