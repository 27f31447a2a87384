#include "engine/core/Log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <mutex>

namespace engine {

namespace {

spdlog::logger& Logger() {
  static std::shared_ptr<spdlog::logger> logger = [] {
    auto created = std::make_shared<spdlog::logger>("promenade", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    created->set_pattern("%^[%l]%$ %v");
    created->set_level(spdlog::level::trace);
    return created;
  }();
  return *logger;
}

LogLevel FromSpdlog(spdlog::level::level_enum level) {
  switch (level) {
    case spdlog::level::warn:
      return LogLevel::Warning;
    case spdlog::level::err:
      return LogLevel::Error;
    case spdlog::level::critical:
      return LogLevel::Exception;
    default:
      return LogLevel::Info;
  }
}

}  // namespace

struct LogCapture::Sink : spdlog::sinks::base_sink<std::mutex> {
  std::vector<LogEntry> entries;

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    entries.push_back({FromSpdlog(msg.level), std::string(msg.payload.data(), msg.payload.size())});
  }
  void flush_() override {}
};

void Log(std::string_view message) { Logger().info("{}", message); }
void LogWarning(std::string_view message) { Logger().warn("{}", message); }
void LogError(std::string_view message) { Logger().error("{}", message); }

void LogException(const std::exception& error, std::string_view context) {
  if (context.empty()) {
    Logger().critical("{}", error.what());
  } else {
    Logger().critical("{}: {}", context, error.what());
  }
}

std::string_view LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
    case LogLevel::Exception:
      return "exception";
    default:
      return "info";
  }
}

LogCapture::LogCapture() : _sink(std::make_shared<Sink>()) { Logger().sinks().push_back(_sink); }

LogCapture::~LogCapture() {
  auto& sinks = Logger().sinks();
  sinks.erase(std::remove(sinks.begin(), sinks.end(), _sink), sinks.end());
}

const std::vector<LogEntry>& LogCapture::entries() const { return _sink->entries; }

std::vector<std::string> LogCapture::Lines(LogLevel level) const {
  std::vector<std::string> lines;
  for (const auto& entry : _sink->entries)
    if (entry.level == level) lines.push_back(entry.message);
  return lines;
}

bool LogCapture::Contains(LogLevel level, std::string_view message) const {
  return std::any_of(_sink->entries.begin(), _sink->entries.end(),
                     [&](const LogEntry& e) { return e.level == level && e.message == message; });
}

bool LogCapture::ContainsPrefix(LogLevel level, std::string_view prefix) const {
  return std::any_of(_sink->entries.begin(), _sink->entries.end(),
                     [&](const LogEntry& e) { return e.level == level && e.message.starts_with(prefix); });
}

void LogCapture::Clear() { _sink->entries.clear(); }

}  // namespace engine
