/*
 * Sends every line through one spdlog logger, created on first use, with a coloured standard error
 * sink. Each LogCapture adds a sink of its own to that logger, so filtering by level is left to
 * the sinks: the console's can be raised without hiding lines from captures. A line's source tag
 * is carried beside the message, and both the console formatter and the capture sink read it back
 * through SourceOf.
 */
#include "engine/core/Log.h"

#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <mutex>

namespace engine {

namespace {

// A line's source travels in spdlog's source location, as its function name.
std::string_view SourceOf(const spdlog::details::log_msg& msg) {
  return msg.source.funcname ? std::string_view(msg.source.funcname) : std::string_view();
}

// "%*": the line's source and ": ", or nothing for an untagged line.
class SourceFlag : public spdlog::custom_flag_formatter {
 public:
  void format(const spdlog::details::log_msg& msg, const std::tm&, spdlog::memory_buf_t& dest) override {
    const std::string_view source = SourceOf(msg);
    if (source.empty()) return;
    dest.append(source.data(), source.data() + source.size());
    dest.append(std::string_view(": "));
  }
  // spdlog clones a formatter to hand it to several sinks, and its custom flags are cloned along
  // with it.
  std::unique_ptr<custom_flag_formatter> clone() const override { return std::make_unique<SourceFlag>(); }
};

// Logger and SetConsoleLevel share this sink, and whichever runs first creates it, so the console
// level can be set before anything is logged.
std::shared_ptr<spdlog::sinks::stderr_color_sink_mt>& ConsoleSink() {
  static auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
  return sink;
}

spdlog::logger& Logger() {
  static std::shared_ptr<spdlog::logger> logger = [] {
    auto created = std::make_shared<spdlog::logger>("promenade", ConsoleSink());
    auto formatter = std::make_unique<spdlog::pattern_formatter>();
    // The flag has to be added before set_pattern, which compiles the pattern with the flags known
    // by then. Only the bracketed level is coloured, between %^ and %$; Log("ready", "Pano")
    // prints "[info] Pano: ready".
    formatter->add_flag<SourceFlag>('*').set_pattern("%^[%l]%$ %*%v");
    created->set_formatter(std::move(formatter));
    // Lets everything through to the sinks; a higher level here would hide lines from captures as
    // well.
    created->set_level(spdlog::level::trace);
    return created;
  }();
  return *logger;
}

spdlog::level::level_enum ToSpdlog(LogLevel level) {
  switch (level) {
    case LogLevel::Warning:
      return spdlog::level::warn;
    case LogLevel::Error:
      return spdlog::level::err;
    case LogLevel::Exception:
      return spdlog::level::critical;
    default:
      return spdlog::level::info;
  }
}

// Undoes ToSpdlog for captured entries; spdlog levels without a counterpart, such as debug, become
// Info.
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

// base_sink holds its mutex around sink_it_, so lines logged from several threads are appended one
// at a time.
struct LogCapture::Sink : spdlog::sinks::base_sink<std::mutex> {
  std::vector<LogEntry> entries;

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    // The payload and the source only point into memory that belongs to the logging call, so the
    // entry takes copies.
    entries.push_back(
        {FromSpdlog(msg.level), std::string(msg.payload.data(), msg.payload.size()), std::string(SourceOf(msg))});
  }
  void flush_() override {}
};

// The message is passed as an argument to "{}" and not as the format itself, so braces in it are
// printed as they stand.
void Log(std::string_view message, std::string_view source) {
  if (source.empty()) {
    Logger().info("{}", message);
    return;
  }
  const std::string tag(source);  // spdlog wants it terminated
  // The location holds a bare pointer into tag, which is enough because the sinks run before this
  // call returns.
  Logger().log(spdlog::source_loc{nullptr, 0, tag.c_str()}, spdlog::level::info, "{}", message);
}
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

void SetConsoleLevel(LogLevel lowest) { ConsoleSink()->set_level(ToSpdlog(lowest)); }

LogCapture::LogCapture() : _sink(std::make_shared<Sink>()) { Logger().sinks().push_back(_sink); }

// Finds its own sink by pointer, so captures may end in any order without detaching one another.
LogCapture::~LogCapture() {
  auto& sinks = Logger().sinks();
  sinks.erase(std::remove(sinks.begin(), sinks.end(), _sink), sinks.end());
}

// This is the live list, not a snapshot: later lines are added to it and Clear empties it.
const std::vector<LogEntry>& LogCapture::entries() const { return _sink->entries; }

std::vector<std::string> LogCapture::Lines(LogLevel level) const {
  std::vector<std::string> lines;
  for (const auto& entry : _sink->entries)
    if (entry.level == level) lines.push_back(entry.message);
  return lines;
}

// Compares the whole message without the source tag, which is kept in a separate field of the
// entry.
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
