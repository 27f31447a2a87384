#pragma once
// The engine's log: three levels plus exception reports, written through
// spdlog. Tests attach a LogCapture to assert exact lines.
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error, Exception };

// A source (a component's class name) tags the line on the console,
// "[info] Source: message", and in the capture's entry; the message itself
// stays as given.
void Log(std::string_view message, std::string_view source = {});
void LogWarning(std::string_view message);
void LogError(std::string_view message);
// An exception report: what was running when it escaped, then its message.
void LogException(const std::exception& error, std::string_view context = {});

struct LogEntry {
  LogLevel level;
  std::string message;
  std::string source;  // empty for untagged lines
  bool operator==(const LogEntry&) const = default;
};

// Collects every line logged while it lives, in order. Several captures may
// live at once; each sees every line.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& entries() const;
  std::vector<std::string> Lines(LogLevel level) const;
  bool Contains(LogLevel level, std::string_view message) const;
  bool ContainsPrefix(LogLevel level, std::string_view prefix) const;
  void Clear();

 private:
  struct Sink;
  std::shared_ptr<Sink> _sink;
};

std::string_view LevelName(LogLevel level);

// The lowest level written to the console (standard error); captures see
// every line whatever it is. Info at first.
void SetConsoleLevel(LogLevel lowest);

}  // namespace engine
