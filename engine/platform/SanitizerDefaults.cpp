// Settings of AddressSanitizer's runtime for every program built with it (the
// engine is linked whole into each), before ASAN_OPTIONS adds its own.
//
// intercept_tls_get_addr=0: to find the dynamic TLS block a library loaded
// with dlopen gets in each thread, the runtime guesses at a header before it
// that older glibc wrote and today's does not. Where the block, which glibc
// now takes from malloc, starts 16 bytes past a 4 KiB boundary, the guess reads
// the allocator's own header instead, and the leak check at exit then scans
// a made-up range and dies ("Tracer caught signal 11 ... LeakSanitizer has
// encountered a fatal error") after every test of the process has passed.
// The graphics driver's libraries hold such blocks in any process that opens
// a window. Without the guess the blocks are still scanned: the leak checker
// counts whatever the dynamic loader allocates as reachable.
#if defined(__SANITIZE_ADDRESS__)  // GCC's way of saying so
#define PROMENADE_ADDRESS_SANITIZER
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)  // clang's (scripts/fuzz)
#define PROMENADE_ADDRESS_SANITIZER
#endif
#endif

#if defined(PROMENADE_ADDRESS_SANITIZER)
#include <sanitizer/asan_interface.h>

extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
  return "intercept_tls_get_addr=0";
}
#endif
