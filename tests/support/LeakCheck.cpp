#include "tests/support/LeakCheck.h"

namespace {
bool skipLeakCheck = false;
}  // namespace

// Read by LeakSanitizer at exit; unused without it.
extern "C" int __lsan_is_turned_off() { return skipLeakCheck ? 1 : 0; }

namespace promenade::testing {

void SkipLeakCheckAtExit() { skipLeakCheck = true; }

}  // namespace promenade::testing
