/*
 * Opens an SDL window with its OpenGL context, or a hidden one that draws into a framebuffer of
 * its own, and passes events on to the input code. Setup order matters: video, window, context,
 * graphics device, then the offscreen frame and the contexts shared with workers, which both need
 * the main context current. Workers borrow a shared context under a mutex, and the destructor
 * waits for those before it takes the main context down. Sizes are kept in drawable pixels, which
 * can differ from SDL's window units.
 */
#include "engine/platform/Window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "engine/input/SdlInput.h"
#include "engine/render/Gl.h"
#include "engine/render/GraphicsDevice.h"

namespace engine {

namespace {

// Not synchronised: windows must be made and destroyed on one thread.
bool windowOpen = false;

// SDL gives an empty string when it has recorded no error.
std::string SdlError() {
  const char* error = SDL_GetError();
  return error && *error ? error : "unknown error";
}

// A variable set to an empty string counts as unset.
bool Set(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

}  // namespace

// Hidden 1 x 1 windows with contexts that share the main context's objects,
// lent to worker threads for uploads. Made and closed on the main thread.
class Window::SharedContexts : public WorkerContexts {
 public:
  // An upper limit: creation stops at the first failure, so there may be fewer slots or none.
  static constexpr int kCount = 4;

  SharedContexts(SDL_Window* window, SDL_GLContext context) {
    // SDL reads this when it creates a context and shares with the one current at that moment, so
    // the main context must be current here.
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    for (int i = 0; i < kCount; ++i) {
      SDL_Window* hidden = SDL_CreateWindow("Promenade upload", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
      SDL_GLContext shared = hidden ? SDL_GL_CreateContext(hidden) : nullptr;
      // Restored on each turn, even after a failure: the next context must share with the main
      // one, and the caller goes on using it.
      SDL_GL_MakeCurrent(window, context);  // making a context makes it current
      if (!shared) {
        if (hidden) SDL_DestroyWindow(hidden);
        break;
      }
      _slots.push_back({hidden, shared, false});
    }
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
  }

  bool empty() const { return _slots.empty(); }

  // Waits for the contexts lent out, then destroys them all.
  void Close() {
    // Closing wakes the threads blocked in Acquire, which then return false. The wait lets go of
    // the mutex, so Release can get in. A thread that still holds a slot must not call this, as it
    // would wait for itself.
    std::unique_lock lock(_mutex);
    _closed = true;
    _changed.notify_all();
    _changed.wait(lock, [this] { return std::none_of(_slots.begin(), _slots.end(), [](const Slot& s) { return s.busy; }); });
    for (Slot& slot : _slots) {
      SDL_GL_DeleteContext(slot.context);
      SDL_DestroyWindow(slot.window);
    }
    _slots.clear();
  }

  // Blocks until a slot is free or the set is closed. On false nothing is held, so Release must
  // not follow.
  bool Acquire() override {
    std::unique_lock lock(_mutex);
    auto free = _slots.end();
    _changed.wait(lock, [&] {
      free = std::find_if(_slots.begin(), _slots.end(), [](const Slot& s) { return !s.busy; });
      return _closed || free != _slots.end();
    });
    // _closed is tested first because free may be end() once the set is closed.
    if (_closed || SDL_GL_MakeCurrent(free->window, free->context) != 0) return false;
    free->busy = true;
    // One index per thread, so a thread may hold only one slot at a time; a second Acquire would
    // overwrite it.
    held = static_cast<int>(free - _slots.begin());
    return true;
  }

  // Must run on the thread whose Acquire succeeded; elsewhere held is -1 and indexes no slot.
  void Release() override {
    std::lock_guard lock(_mutex);
    Slot& slot = _slots[static_cast<std::size_t>(held)];
    // Unbound before the slot is marked free, since a context can be current on only one thread at
    // a time.
    SDL_GL_MakeCurrent(slot.window, nullptr);
    slot.busy = false;
    held = -1;
    // Acquire and Close wait on the same condition, so waking a single thread could pick one that
    // cannot go on yet.
    _changed.notify_all();
  }

 private:
  struct Slot {
    SDL_Window* window;
    SDL_GLContext context;
    bool busy;
  };

  static thread_local int held;  // the slot the calling thread holds
  std::vector<Slot> _slots;
  bool _closed = false;
  std::mutex _mutex;
  std::condition_variable _changed;
};

thread_local int Window::SharedContexts::held = -1;

// A colour and a depth buffer of any size, made and freed with the main
// context current. It stays bound, as a window's own framebuffer is, for
// code that draws straight into the frame.
class Window::OffscreenFrame {
 public:
  OffscreenFrame(int width, int height) {
    glGenFramebuffers(1, &_framebuffer);
    glGenRenderbuffers(1, &_colour);
    glGenRenderbuffers(1, &_depth);
    Allocate(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
    glViewport(0, 0, width, height);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      // A destructor does not run for an object whose constructor throws, so the buffers are freed
      // by hand.
      Free();
      throw GraphicsUnavailable("Window : the offscreen framebuffer is incomplete");
    }
  }
  ~OffscreenFrame() { Free(); }
  OffscreenFrame(const OffscreenFrame&) = delete;
  OffscreenFrame& operator=(const OffscreenFrame&) = delete;

  unsigned framebuffer() const { return _framebuffer; }

  // The renderbuffers' contents are lost, as a resized window's are.
  void Allocate(int width, int height) {
    glBindRenderbuffer(GL_RENDERBUFFER, _colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, _depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
  }

 private:
  void Free() {
    glDeleteRenderbuffers(1, &_depth);
    glDeleteRenderbuffers(1, &_colour);
    glDeleteFramebuffers(1, &_framebuffer);
  }

  GLuint _framebuffer = 0, _colour = 0, _depth = 0;
};

bool Window::HasDisplay() { return Set("DISPLAY") || Set("WAYLAND_DISPLAY"); }

Window::Window(const WindowOptions& options) : _headless(options.headless.value_or(!HasDisplay())) {
  if (windowOpen) throw GraphicsUnavailable("Window : only one window can be open at a time");
  // A hint, so that an SDL_VIDEODRIVER from the environment still wins.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, _headless ? "offscreen" : "");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    throw GraphicsUnavailable("Window : cannot start SDL video" + std::string(_headless ? " (offscreen)" : "") + ": " +
                              SdlError());
  // SDL picks the window's pixel format from these attributes, so they are set before the window
  // is created.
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
  // _context also stays null when the window could not be made, so one test covers both failures.
  if (!_context) {
    // Copied before the cleanup, whose SDL calls could replace the message.
    std::string error = SdlError();
    if (_window) SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw GraphicsUnavailable("Window : cannot create an OpenGL ES 3.0 context: " + error);
  }
  SDL_GL_MakeCurrent(_window, _context);
  SDL_GL_SetSwapInterval(options.vsync && !_headless ? 1 : 0);
  windowOpen = true;
  GraphicsDevice::ContextCreated();
  if (_headless) {
    _width = options.width;
    _height = options.height;
    _offscreen = std::make_unique<OffscreenFrame>(_width, _height);
  } else {
    ReadDrawableSize();
  }
  _sharedContexts = std::make_shared<SharedContexts>(_window, _context);
  // With no slots Acquire would block until closing, so an empty set is not offered to workers.
  if (!_sharedContexts->empty()) GraphicsDevice::SetWorkerContexts(_sharedContexts);
  if (options.fullscreen) SetFullscreen(true);
}

Window::~Window() {
  // Withdrawn before closing, so the device drops the set first; a worker that still reaches it
  // gets false from Acquire.
  GraphicsDevice::SetWorkerContexts(nullptr);
  _sharedContexts->Close();  // waits for the workers to give theirs back
  // Its OpenGL objects are deleted while the main context is still current.
  _offscreen.reset();
  GraphicsDevice::ContextLost();
  SDL_GL_MakeCurrent(_window, nullptr);
  SDL_GL_DeleteContext(_context);
  SDL_DestroyWindow(_window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  windowOpen = false;
}

void Window::ReadDrawableSize() {
  // Headless, the size is the one asked for, not that of SDL's surface.
  if (!_headless) SDL_GL_GetDrawableSize(_window, &_width, &_height);
}

float Window::pixelRatio() const {
  int windowWidth = 0, windowHeight = 0;
  SDL_GetWindowSize(_window, &windowWidth, &windowHeight);
  if (_headless || windowWidth <= 0 || _width <= 0) return 1;
  // A drawable 2560 pixels wide in a window 1280 units wide gives 2.
  return static_cast<float>(_width) / static_cast<float>(windowWidth);
}

double Window::refreshRate() const {
  constexpr double kUnknown = 60;
  SDL_DisplayMode mode;
  // SDL reports a rate of 0 when it does not know it.
  if (_headless || SDL_GetWindowDisplayMode(_window, &mode) != 0 || mode.refresh_rate <= 0) return kUnknown;
  return mode.refresh_rate;
}

bool Window::Resize(int width, int height) {
  if (width < 1 || height < 1) return false;
  if (_headless) {
    _offscreen->Allocate(width, height);
    _width = width;
    _height = height;
    return true;
  }
  // Full screen keeps the desktop's size, so a resize is refused.
  if (_fullscreen) return false;
  const float ratio = pixelRatio();
  // SDL takes window units: at a ratio of 2, a request for 1920 x 1080 pixels sets 960 x 540.
  SDL_SetWindowSize(_window, static_cast<int>(std::lround(static_cast<float>(width) / ratio)),
                    static_cast<int>(std::lround(static_cast<float>(height) / ratio)));
  // The platform may resize later; the size event then updates the numbers in PumpEvents.
  ReadDrawableSize();
  return true;
}

unsigned Window::framebuffer() const { return _offscreen ? _offscreen->framebuffer() : 0; }

bool Window::PumpEvents(Input* input) {
  int windowWidth = 0, windowHeight = 0;
  SDL_GetWindowSize(_window, &windowWidth, &windowHeight);
  // Asked on every call, so a touch device that appears later is noticed; support is not switched
  // off again here.
  if (input && SDL_GetNumTouchDevices() > 0) input->SetTouchSupported(true);
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) {
      // Stays set, so each later call returns false too; the remaining events are still handled.
      _quit = true;
    } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
      ReadDrawableSize();
      // Refreshed inside the loop, so that input queued after a size change is passed on with the
      // new sizes.
      SDL_GetWindowSize(_window, &windowWidth, &windowHeight);
    } else if (input && windowWidth > 0 && windowHeight > 0) {
      FeedSdlEvent(*input, event, {windowWidth, windowHeight, _width, _height});
    }
  }
  return !_quit;
}

bool Window::SetFullscreen(bool fullscreen) {
  if (_headless) return false;
  if (SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return false;
  // Changed only once SDL has accepted, so a refusal leaves the old state standing.
  _fullscreen = fullscreen;
  ReadDrawableSize();
  return true;
}

void Window::Present() {
  if (_headless) {
    // Nothing to show, but the frame's commands must not pile up.
    glFlush();
  } else {
    SDL_GL_SwapWindow(_window);
  }
}

}  // namespace engine
