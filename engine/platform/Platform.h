#pragma once
// What the build runs on, for the few places whose behaviour must differ.

namespace engine {

#ifdef __EMSCRIPTEN__
inline constexpr bool kRunsInBrowser = true;
#else
inline constexpr bool kRunsInBrowser = false;
#endif

}  // namespace engine
