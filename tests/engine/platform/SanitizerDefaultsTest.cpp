// Under AddressSanitizer, the leak check in a process whose dlopen'd library
// has its dynamic TLS block 16 bytes past a 4 KiB boundary, as the graphics
// driver's came to be now and then: the runtime's guess at a glibc header
// there made the check scan a made-up range and die.
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <sanitizer/lsan_interface.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>
#endif

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int kCannotArrange = 2;

// Loads the library and has the loader's block for this thread start 16 bytes
// past a boundary: a thread's small blocks of one size come in address order,
// so after one that starts 16 bytes before a boundary the next of that size,
// the loader's, starts 16 bytes past it. Then checks for leaks.
void LeakCheckWithTheBlockPastAPage() {
  void* library = dlopen(PROMENADE_DYNAMIC_TLS_FIXTURE, RTLD_NOW);
  auto slot = library ? reinterpret_cast<long* (*)()>(dlsym(library, "DynamicTlsSlot")) : nullptr;
  if (!slot) {
    std::fprintf(stderr, "cannot load the fixture library: %s\n", dlerror());
    std::_Exit(kCannotArrange);
  }
  constexpr std::uintptr_t kPage = 4096, kBlock = 16;
  auto startsAt = [&](const void* block) { return reinterpret_cast<std::uintptr_t>(block) % kPage; };
  std::vector<void*> taken;  // kept, so that none comes back
  taken.reserve(kPage);
  while (taken.size() < kPage) {
    taken.push_back(std::malloc(kBlock));
    if (startsAt(taken.back()) == kPage - kBlock) break;
  }
  if (startsAt(slot()) != kBlock) {
    std::fprintf(stderr, "the loader's block went elsewhere, so the test shows nothing\n");
    std::_Exit(kCannotArrange);
  }
  __lsan_do_recoverable_leak_check();  // where the header is guessed, the process dies in here
  std::_Exit(0);
}
#endif

TEST(SanitizerDefaults, TheLeakCheckGetsThroughADynamicTlsBlockSixteenBytesPastAPage) {
#if !defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer's leak check runs only in the sanitizer build";
#else
  // A fresh process, whose allocator hands out blocks in address order.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(LeakCheckWithTheBlockPastAPage(), ::testing::ExitedWithCode(0), "");
#endif
}

}  // namespace
