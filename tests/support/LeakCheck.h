#pragma once
// LeakSanitizer's tracer crashed (signal 11 in the tracer, after the test had
// passed) when it stopped the process of some render tests to look for leaks,
// with the graphics driver's and the texture loader's threads about. Such a
// test still runs under AddressSanitizer; the process that ran it skips the
// leak check at exit. CTest runs each test in a process of its own.

namespace promenade::testing {

void SkipLeakCheckAtExit();

}  // namespace promenade::testing
