// A test program that crashes prints where, so the CI log shows more than
// "SEGFAULT". The sanitizers print their own report and keep their handlers.
#include <execinfo.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Only async-signal-safe calls: write and backtrace_symbols_fd.
void PrintBacktrace(int signal) {
  const char* name = strsignal(signal);
  const char intro[] = "\n*** test program crashed: ";
  (void)!write(STDERR_FILENO, intro, sizeof intro - 1);
  (void)!write(STDERR_FILENO, name, std::strlen(name));
  (void)!write(STDERR_FILENO, "; backtrace:\n", 13);
  void* frames[64];
  backtrace_symbols_fd(frames, backtrace(frames, 64), STDERR_FILENO);
  // Die of the same signal, so the exit status still says what happened.
  ::signal(signal, SIG_DFL);
  raise(signal);
}

bool Install() {
  if (kSanitized) return false;
  void* warmUp[1];
  backtrace(warmUp, 1);  // loads libgcc now, not inside the handler
  for (int signal : kSignals) ::signal(signal, PrintBacktrace);
  return true;
}

const bool installed = Install();

}  // namespace
