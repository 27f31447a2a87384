#pragma once
// LeakSanitizer's tracer crashed now and then (signal 11 in the tracer, or a
// "fatal error", after the test had passed) when it stopped the process of a
// render test to look for leaks, with the graphics driver's and the texture
// loader's threads about. Render tests still run under AddressSanitizer; the
// process that ran one skips the leak check at exit. CTest runs each test in a
// process of its own.

namespace promenade::testing {

void SkipLeakCheckAtExit();

}  // namespace promenade::testing
