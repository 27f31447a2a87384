#pragma once
// Pointer, buttons, wheel, keys, touches and gyroscope as of this frame. Events
// come from SDL (Window::PumpEvents) or from a script through the Inject
// calls; either way they queue up and take effect together in the next
// frame's Input phase, in the order they arrived. One per World:
// Input::Of(world).
//
// Positions are pixels from the bottom-left of the screen. Buttons: 0 primary,
// 1 secondary, 2 middle. Keys go by SDL's key names ("Escape", "Space", "A",
// "Left"), compared without regard to case; Android's back key reads as
// "Escape". The first finger down also drives the pointer and the primary
// button, as on a phone.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Gyroscope.h"
#include "engine/input/Touch.h"
#include "engine/scene/World.h"

namespace engine {

class Input {
 public:
  static constexpr int kButtons = 3;

  explicit Input(World& world);
  ~Input();
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  static Input& Of(World& world) { return world.State<Input>(); }

  Vector2 mousePosition() const { return _position; }
  // Held now, pressed this frame, released this frame.
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  // Wheel notches this frame; y positive away from the user.
  Vector2 mouseScrollDelta() const { return _scroll; }
  // "Mouse X", "Mouse Y": the pointer's movement this frame in pixels x 0.1;
  // "Mouse ScrollWheel": 0.3 per notch, positive away from the user. Any other
  // name throws std::invalid_argument.
  float GetAxis(std::string_view name) const;

  bool GetKey(std::string_view key) const;
  bool GetKeyDown(std::string_view key) const;
  bool GetKeyUp(std::string_view key) const;

  bool touchSupported() const { return _touchSupported; }
  void SetTouchSupported(bool supported) { _touchSupported = supported; }
  // Fingers down this frame, and those lifted this frame (phase Ended).
  int touchCount() const { return static_cast<int>(_touches.size()); }
  // Throws std::out_of_range for an index not below touchCount().
  const Touch& GetTouch(int index) const;
  const std::vector<Touch>& touches() const { return _touches; }

  Gyroscope& gyro() { return _gyro; }
  const Gyroscope& gyro() const { return _gyro; }

  // Feeding, for SDL and for scripts.
  void InjectPointerDown(Vector2 position, int button = 0);
  void InjectPointerMove(Vector2 position);
  void InjectPointerUp(Vector2 position, int button = 0);
  void InjectWheel(float notches);
  void InjectKeyDown(std::string_view key);
  void InjectKeyUp(std::string_view key);
  // Also makes touch supported.
  void InjectTouchDown(int fingerId, Vector2 position);
  void InjectTouchMove(int fingerId, Vector2 position);
  void InjectTouchUp(int fingerId, Vector2 position);
  // Also makes the gyroscope supported.
  void InjectGyroscopeAttitude(const Quaternion& attitude);
  void SetGyroscopeSupported(bool supported);

 private:
  enum class Kind { PointerDown, PointerMove, PointerUp, Wheel, KeyDown, KeyUp, TouchDown, TouchMove, TouchUp, Attitude };
  struct Event {
    explicit Event(Kind kind) : kind(kind) {}
    Kind kind;
    Vector2 position{0, 0};
    int index = 0;  // button or finger
    float value = 0;
    std::string key;
    Quaternion attitude;
  };

  Event& Queue(Kind kind, Vector2 position = {0, 0}, int index = 0);
  void BeginFrame();
  void Apply(const Event& event);
  void PointerDown(Vector2 position, int button);
  void PointerUp(Vector2 position, int button);
  void TouchDown(int fingerId, Vector2 position);
  void TouchMove(int fingerId, Vector2 position);
  void TouchUp(int fingerId, Vector2 position);
  Touch* FindTouch(int fingerId);
  static bool CheckedButton(int button);
  static bool Has(const std::vector<std::string>& keys, std::string_view key);

  World& _world;
  World::HookId _hook;
  std::vector<Event> _queue;
  std::vector<Event> _applying;

  Vector2 _position{0, 0};
  Vector2 _frameStart{0, 0};
  std::array<bool, kButtons> _held{};
  std::array<bool, kButtons> _down{};
  std::array<bool, kButtons> _up{};
  Vector2 _scroll{0, 0};
  std::vector<std::string> _keysHeld, _keysDown, _keysUp;
  bool _touchSupported = false;
  std::vector<Touch> _touches;
  int _pointerFinger = -1;  // the finger that drives the pointer, or -1
  Gyroscope _gyro;
};

}  // namespace engine
