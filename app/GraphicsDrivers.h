#pragma once
namespace promenade {

// In sanitizer builds: SDL and Mesa unload EGL and the driver with the
// context, before the leak checker reads the stacks of their own leftovers;
// kept mapped, those can be named and suppressed (.ci/lsan.supp). Call it
// once a window is open. Elsewhere it does nothing.
void KeepGraphicsDriversLoaded();

}  // namespace promenade
