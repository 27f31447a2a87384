#include "engine/platform/Window.h"

#include <SDL2/SDL.h>

#include <cstdlib>

#include "engine/input/SdlInput.h"
#include "engine/render/GraphicsDevice.h"

namespace engine {

namespace {

bool windowOpen = false;

std::string SdlError() {
  const char* error = SDL_GetError();
  return error && *error ? error : "unknown error";
}

bool Set(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

}  // namespace

bool Window::HasDisplay() { return Set("DISPLAY") || Set("WAYLAND_DISPLAY"); }

Window::Window(const WindowOptions& options) : _headless(options.headless.value_or(!HasDisplay())) {
  if (windowOpen) throw GraphicsUnavailable("Window : only one window can be open at a time");
  // A hint, so that an SDL_VIDEODRIVER from the environment still wins.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, _headless ? "offscreen" : "");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    throw GraphicsUnavailable("Window : cannot start SDL video" + std::string(_headless ? " (offscreen)" : "") + ": " +
                              SdlError());
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= _headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
  _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                             options.height, flags);
  if (_window) _context = SDL_GL_CreateContext(_window);
  if (!_context) {
    std::string error = SdlError();
    if (_window) SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw GraphicsUnavailable("Window : cannot create an OpenGL ES 3.0 context: " + error);
  }
  SDL_GL_MakeCurrent(_window, _context);
  SDL_GL_SetSwapInterval(options.vsync && !_headless ? 1 : 0);
  windowOpen = true;
  GraphicsDevice::ContextCreated();
  ReadDrawableSize();
}

Window::~Window() {
  GraphicsDevice::ContextLost();
  SDL_GL_MakeCurrent(_window, nullptr);
  SDL_GL_DeleteContext(_context);
  SDL_DestroyWindow(_window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  windowOpen = false;
}

void Window::ReadDrawableSize() { SDL_GL_GetDrawableSize(_window, &_width, &_height); }

bool Window::PumpEvents(Input* input) {
  int windowWidth = 0, windowHeight = 0;
  SDL_GetWindowSize(_window, &windowWidth, &windowHeight);
  if (input && SDL_GetNumTouchDevices() > 0) input->SetTouchSupported(true);
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) {
      _quit = true;
    } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
      ReadDrawableSize();
      SDL_GetWindowSize(_window, &windowWidth, &windowHeight);
    } else if (input && windowWidth > 0 && windowHeight > 0) {
      FeedSdlEvent(*input, event, {windowWidth, windowHeight, _width, _height});
    }
  }
  return !_quit;
}

void Window::Present() {
  if (!_headless) SDL_GL_SwapWindow(_window);
}

}  // namespace engine
