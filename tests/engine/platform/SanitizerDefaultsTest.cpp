// Under AddressSanitizer, the leak check in a process whose dlopen'd library
// has its dynamic TLS block 16 bytes past a 4 KiB boundary, as the graphics
// driver's came to be now and then: the runtime's guess at a glibc header
// there made the check scan a made-up range and die.
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <sanitizer/lsan_interface.h>

#include <cstdint>
#include <cstdlib>
#include <vector>
#endif

namespace {

TEST(SanitizerDefaults, TheLeakCheckGetsThroughADynamicTlsBlockSixteenBytesPastAPage) {
#if !defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer's leak check runs only in the sanitizer build";
#else
  void* library = dlopen(PROMENADE_DYNAMIC_TLS_FIXTURE, RTLD_NOW);
  ASSERT_NE(library, nullptr) << dlerror();
  auto slot = reinterpret_cast<long* (*)()>(dlsym(library, "DynamicTlsSlot"));
  ASSERT_NE(slot, nullptr) << dlerror();

  // A thread's small blocks of one size come in address order, so after one
  // that starts 16 bytes before a boundary the loader's block for this
  // thread, of the same size, starts 16 bytes past it.
  constexpr std::uintptr_t kPage = 4096, kBlock = 16;
  std::vector<void*> taken;
  taken.reserve(2 * kPage);
  auto startsAt = [&](const void* block) { return reinterpret_cast<std::uintptr_t>(block) % kPage; };
  do taken.push_back(std::malloc(kBlock));
  while (startsAt(taken.back()) != kPage - kBlock && taken.size() < taken.capacity());
  const long* block = slot();
  ASSERT_EQ(startsAt(block), kBlock) << "the loader's block went elsewhere, so this test shows nothing";

  __lsan_do_recoverable_leak_check();  // where the header is guessed, the process dies in here
  for (void* each : taken) std::free(each);
#endif
}

}  // namespace
