// The console's lines: a tagged line names its source before the message,
// the console's lowest level hides lines there but not from captures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

// What `write` sends to standard error.
std::string ConsoleOutput(const std::function<void()>& write) {
  std::fflush(stderr);
  FILE* file = std::tmpfile();
  const int saved = dup(STDERR_FILENO);
  dup2(fileno(file), STDERR_FILENO);
  write();
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
  std::string text;
  std::rewind(file);
  for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
  std::fclose(file);
  return text;
}

TEST(Log, ATaggedLineNamesItsSourceOnTheConsoleAndKeepsItsMessage) {
  struct Case {
    const char* source;
    const char* console;
  };
  for (const Case& c : {Case{"", "[info] (1, 2) -- (3, 4)\n"},
                        Case{"MapDistanceNotification", "[info] MapDistanceNotification: (1, 2) -- (3, 4)\n"}}) {
    LogCapture capture;
    EXPECT_EQ(ConsoleOutput([&] { Log("(1, 2) -- (3, 4)", c.source); }), c.console);
    EXPECT_EQ(capture.entries(), (std::vector<LogEntry>{{LogLevel::Info, "(1, 2) -- (3, 4)", c.source}}));
  }
}

TEST(Log, TheConsoleLevelHidesLowerLinesThereOnly) {
  LogCapture capture;
  SetConsoleLevel(LogLevel::Warning);
  const std::string console = ConsoleOutput([] {
    Log("plain");
    LogWarning("careful");
  });
  SetConsoleLevel(LogLevel::Info);
  EXPECT_EQ(console, "[warning] careful\n");
  EXPECT_EQ(capture.Lines(LogLevel::Info), std::vector<std::string>{"plain"});
  EXPECT_EQ(ConsoleOutput([] { Log("plain again"); }), "[info] plain again\n");
}

}  // namespace
}  // namespace engine
