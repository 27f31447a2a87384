#pragma once
// The app's window and its OpenGL ES 3.0 context, through SDL2. Headless runs
// draw into SDL's offscreen driver (EGL on Mesa's llvmpipe), chosen by default
// when there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set); an
// SDL_VIDEODRIVER set in the environment still wins. One window at a time.
// Headless, frames are drawn into a framebuffer of the window's own, which
// can take any size (the offscreen driver's surface keeps its first size).
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

struct SDL_Window;

namespace engine {

class Input;

// The window or its context could not be made; the message says why.
class GraphicsUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct WindowOptions {
  std::string title = "Promenade";
  int width = 1280;
  int height = 720;
  // Unset: headless exactly when there is no display.
  std::optional<bool> headless;
  bool vsync = true;
  bool fullscreen = false;  // the whole screen at its own size; ignored headless
};

class Window {
 public:
  static bool HasDisplay();

  // Throws GraphicsUnavailable.
  explicit Window(const WindowOptions& options = {});
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  bool headless() const { return _headless; }
  // The drawable's size in pixels.
  int width() const { return _width; }
  int height() const { return _height; }
  // Pixels per window coordinate as the platform reports it (2 on a display
  // that draws two pixels a point); 1 headless or where it says nothing.
  float pixelRatio() const;
  // Frames a second of the display the window is on; 60 where it says nothing
  // (headless, or an unknown mode).
  double refreshRate() const;
  // Sets the drawable's size in pixels (a shown window's size follows once
  // the platform has done it). False when refused.
  bool Resize(int width, int height);
  // The OpenGL framebuffer frames are drawn into: 0, the window's own, unless
  // headless.
  unsigned framebuffer() const;

  // Handles the waiting events: input goes to input (when given), size changes
  // update width() and height(). False once the user asked to quit.
  bool PumpEvents(Input* input);
  // Shows the frame drawn; headless, only sends it to the GPU.
  void Present();

  // Full screen at the desktop's size, or back to the window; headless there
  // is no screen to fill, and it stays false. False when SDL refused.
  bool SetFullscreen(bool fullscreen);
  bool fullscreen() const { return _fullscreen; }

 private:
  class SharedContexts;
  class OffscreenFrame;

  void ReadDrawableSize();

  SDL_Window* _window = nullptr;
  std::shared_ptr<SharedContexts> _sharedContexts;
  std::unique_ptr<OffscreenFrame> _offscreen;  // headless only
  void* _context = nullptr;
  bool _headless;
  bool _quit = false;
  bool _fullscreen = false;
  int _width = 0;
  int _height = 0;
};

}  // namespace engine
