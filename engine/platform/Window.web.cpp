// The browser's window: the page's canvas with a WebGL 2 context (OpenGL ES
// 3.0), sized to the canvas's CSS box times the device pixel ratio, and the
// page's mouse, wheel, touch and key events, kept until the next PumpEvents
// hands them to Input as the SDL backend does. The device's orientation comes
// from the page's own listener (web/promenade.js), which tells a missing
// sensor (null angles) from a real one, through promenade_orientation().
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/platform/Window.h"
#include "engine/render/GraphicsDevice.h"

namespace engine {

namespace {

constexpr const char* kCanvas = "#canvas";

// A page event for Input. A press and its release (a finger's, a button's)
// that arrive between the same two frames are handed over in two frames, so a
// quick tap is still seen as a press, then a release.
struct PageEvent {
  std::function<void(Input&)> apply;
  int pressed = -1;   // the finger or button this presses, if any
  int released = -1;  // the finger or button this releases, if any
};

constexpr int kMouseKeys = 1 << 20;  // buttons as keys, apart from finger ids

struct PageEvents {
  bool open = false;
  double cssWidth = 1, cssHeight = 1, ratio = 1;
  std::vector<PageEvent> queued;

  Vector2 Pixels(double cssX, double cssY) const {
    return {static_cast<float>(cssX * ratio), static_cast<float>((cssHeight - cssY) * ratio)};
  }
};

PageEvents page;

// The browser's key names as SDL names them, where the two differ.
std::string KeyName(const char* key) {
  const std::string name = key;
  if (name.rfind("Arrow", 0) == 0) return name.substr(5);
  if (name == " ") return "Space";
  if (name.size() == 1) return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(name[0]))));
  return name;
}

int ButtonIndex(unsigned short button) {  // the DOM's 0 left, 1 middle, 2 right
  return button == 0 ? 0 : button == 2 ? 1 : button == 1 ? 2 : -1;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void*) {
  const Vector2 at = page.Pixels(event->targetX, event->targetY);
  const int button = ButtonIndex(event->button);
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
    page.queued.push_back({[at](Input& input) { input.InjectPointerMove(at); }});
  } else if (button >= 0) {
    const bool down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
    page.queued.push_back({[at, button, down](Input& input) {
                             down ? input.InjectPointerDown(at, button) : input.InjectPointerUp(at, button);
                           },
                           down ? kMouseKeys + button : -1, down ? -1 : kMouseKeys + button});
  }
  return EM_TRUE;
}

EM_BOOL OnWheel(int, const EmscriptenWheelEvent* event, void*) {
  // A notch is about 100 pixels, or 3 lines; up (negative deltaY) is positive.
  const double perNotch = event->deltaMode == DOM_DELTA_LINE ? 3.0 : event->deltaMode == DOM_DELTA_PAGE ? 0.1 : 100.0;
  const float notches = static_cast<float>(-event->deltaY / perNotch);
  page.queued.push_back({[notches](Input& input) { input.InjectWheel(notches); }});
  return EM_TRUE;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void*) {
  for (int i = 0; i < event->numTouches; ++i) {
    const EmscriptenTouchPoint& touch = event->touches[i];
    if (!touch.isChanged) continue;
    const int finger = static_cast<int>(touch.identifier);
    const Vector2 at = page.Pixels(touch.targetX, touch.targetY);
    const bool down = type == EMSCRIPTEN_EVENT_TOUCHSTART;
    const bool up = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
    page.queued.push_back({[down, up, finger, at](Input& input) {
                             if (down) {
                               input.InjectTouchDown(finger, at);
                             } else if (up) {
                               input.InjectTouchUp(finger, at);
                             } else {
                               input.InjectTouchMove(finger, at);
                             }
                           },
                           down ? finger : -1, up ? finger : -1});
  }
  return EM_TRUE;  // no mouse events made up from touches: Input lets the first finger drive the pointer
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void*) {
  if (event->repeat) return EM_FALSE;
  const std::string key = KeyName(event->key);
  const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
  page.queued.push_back({[key, down](Input& input) { down ? input.InjectKeyDown(key) : input.InjectKeyUp(key); }});
  return EM_FALSE;  // the page keeps its own keys (reload, tab)
}

// The W3C device frame (x right, y to the screen's top, z out of the screen)
// in the W3C earth frame (x east, y north, z up), by the Z-X'-Y'' angles.
glm::mat3 EarthFromDevice(double alpha, double beta, double gamma) {
  const double a = alpha * M_PI / 180, b = beta * M_PI / 180, g = gamma * M_PI / 180;
  const glm::mat3 rz(std::cos(a), std::sin(a), 0, -std::sin(a), std::cos(a), 0, 0, 0, 1);
  const glm::mat3 rx(1, 0, 0, 0, std::cos(b), std::sin(b), 0, -std::sin(b), std::cos(b));
  const glm::mat3 ry(std::cos(g), 0, -std::sin(g), 0, 1, 0, std::sin(g), 0, std::cos(g));
  return rz * rx * ry;
}

// The engine's attitude for the browser's angles: world (x east, y up, z
// north) from device (z out of the back): both frames swap or flip one axis.
Quaternion AttitudeFromDeviceOrientation(double alpha, double beta, double gamma) {
  const glm::mat3 worldFromEarth(1, 0, 0, 0, 0, 1, 0, 1, 0);  // columns: east, north, up
  const glm::mat3 deviceFlip(1, 0, 0, 0, 1, 0, 0, 0, -1);
  return Quaternion(glm::quat_cast(worldFromEarth * EarthFromDevice(alpha, beta, gamma) * deviceFlip));
}

}  // namespace

bool Window::HasDisplay() { return true; }

// The page's canvas is always shown: frames go to its own framebuffer.
class Window::OffscreenFrame {};

float Window::pixelRatio() const { return static_cast<float>(page.ratio); }

// The page's animation frames follow the display; they are not counted here.
double Window::refreshRate() const { return 60; }

// The page lays the canvas out (rotation included); the drawable follows it.
bool Window::Resize(int, int) { return false; }

unsigned Window::framebuffer() const { return 0; }

Window::Window(const WindowOptions& options) : _headless(false) {
  if (page.open) throw GraphicsUnavailable("Window : only one window can be open at a time");
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_TRUE;
  attributes.antialias = EM_FALSE;
  attributes.preserveDrawingBuffer = EM_TRUE;  // screenshots read the frame after it is shown
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attributes);
  if (context <= 0) throw GraphicsUnavailable("Window : the browser gives no WebGL 2 context (error " + std::to_string(context) + ")");
  emscripten_webgl_make_context_current(context);
  _context = reinterpret_cast<void*>(static_cast<std::intptr_t>(context));
  page = PageEvents{};
  page.open = true;
  emscripten_set_window_title(options.title.c_str());
  emscripten_set_mousedown_callback(kCanvas, nullptr, EM_FALSE, OnMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, OnMouse);
  emscripten_set_mousemove_callback(kCanvas, nullptr, EM_FALSE, OnMouse);
  emscripten_set_wheel_callback(kCanvas, nullptr, EM_FALSE, OnWheel);
  emscripten_set_touchstart_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
  emscripten_set_touchmove_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
  emscripten_set_touchend_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
  emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, OnKey);
  GraphicsDevice::ContextCreated();
  ReadDrawableSize();
}

Window::~Window() {
  emscripten_html5_remove_all_event_listeners();
  GraphicsDevice::ContextLost();
  const auto context = static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(reinterpret_cast<std::intptr_t>(_context));
  emscripten_webgl_make_context_current(0);
  emscripten_webgl_destroy_context(context);
  page = PageEvents{};
}

// The canvas fills its CSS box (the page lays it out, rotation included) at
// the device's pixel ratio.
void Window::ReadDrawableSize() {
  emscripten_get_element_css_size(kCanvas, &page.cssWidth, &page.cssHeight);
  page.ratio = emscripten_get_device_pixel_ratio();
  _width = std::max(1, static_cast<int>(std::lround(page.cssWidth * page.ratio)));
  _height = std::max(1, static_cast<int>(std::lround(page.cssHeight * page.ratio)));
  int current = 0, currentHeight = 0;
  emscripten_get_canvas_element_size(kCanvas, &current, &currentHeight);
  if (current != _width || currentHeight != _height) emscripten_set_canvas_element_size(kCanvas, _width, _height);
}

bool Window::PumpEvents(Input* input) {
  ReadDrawableSize();
  if (!input) {
    page.queued.clear();
    return !_quit;
  }
  // Touch counts once a finger is down (Input notes it), so a mouse still
  // clicks on a computer's browser.
  std::vector<int> pressedNow;
  std::size_t handed = 0;
  for (; handed < page.queued.size(); ++handed) {
    const PageEvent& event = page.queued[handed];
    if (event.released >= 0 && std::find(pressedNow.begin(), pressedNow.end(), event.released) != pressedNow.end()) break;
    if (event.pressed >= 0) pressedNow.push_back(event.pressed);
    event.apply(*input);
  }
  page.queued.erase(page.queued.begin(), page.queued.begin() + static_cast<std::ptrdiff_t>(handed));
  return !_quit;
}

// The browser shows the frame when the animation-frame callback returns.
void Window::Present() {}

bool Window::SetFullscreen(bool fullscreen) {
  const EMSCRIPTEN_RESULT result = fullscreen ? emscripten_request_fullscreen(kCanvas, EM_TRUE) : emscripten_exit_fullscreen();
  if (result != EMSCRIPTEN_RESULT_SUCCESS && result != EMSCRIPTEN_RESULT_DEFERRED) return false;
  _fullscreen = fullscreen;
  return true;
}

}  // namespace engine

// From the page: the device's angles in degrees (alpha already turned to the
// compass's north where the browser gives a heading), or sensor = 0 when the
// browser reported null angles: no orientation sensor.
extern "C" EMSCRIPTEN_KEEPALIVE void promenade_orientation(int sensor, double alpha, double beta, double gamma) {
  using namespace engine;
  if (!page.open) return;
  if (!sensor) {
    page.queued.push_back({[](Input& input) { input.SetGyroscopeSupported(false); }});
    return;
  }
  const Quaternion attitude = AttitudeFromDeviceOrientation(alpha, beta, gamma);
  page.queued.push_back({[attitude](Input& input) { input.InjectGyroscopeAttitude(attitude); }});
}
