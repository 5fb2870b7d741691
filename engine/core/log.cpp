/*
 * Builds log entries and hands them to the console and to the added sinks. Info, Warning and Error
 * all go through Log::Write, which reads the shared LogState under its mutex and delivers after
 * letting go of it. The console is kept apart from the sink list, so its switch and level do not
 * affect the other sinks. CaptureLogSink guards its own entries with a second mutex.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <iostream>

#include "engine/core/object.h"

namespace engine {

namespace {
struct LogState {
  std::mutex mutex;
  std::shared_ptr<ConsoleLogSink> console = std::make_shared<ConsoleLogSink>();
  bool consoleEnabled = true;
  LogLevel consoleLevel = LogLevel::Info;
  std::vector<std::shared_ptr<LogSink>> sinks;
};
LogState& State() {
  // Built on first use, so logging works even while other static objects are still being
  // initialised.
  static LogState state;
  return state;
}
}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

void ConsoleLogSink::Write(const LogEntry& entry) {
  std::cerr << '[' << LogLevelName(entry.level) << "] " << entry.message;
  if (!entry.context.empty()) std::cerr << " (" << entry.context << ')';
  std::cerr << '\n';
}

void CaptureLogSink::Write(const LogEntry& entry) {
  std::lock_guard lock(mutex_);
  entries_.push_back(entry);
}
std::vector<LogEntry> CaptureLogSink::Entries() const {
  std::lock_guard lock(mutex_);
  // The copy is made while the lock is held, so the caller's list is unaffected by later writes.
  return entries_;
}
std::vector<std::string> CaptureLogSink::Messages() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> messages;
  for (const auto& e : entries_) messages.push_back(e.message);
  return messages;
}
int CaptureLogSink::Count(const std::string& text) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(
      std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.message == text; }));
}
void CaptureLogSink::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

void Log::Info(const std::string& message, const Object* context) { Write(LogLevel::Info, message, context); }
void Log::Warning(const std::string& message, const Object* context) { Write(LogLevel::Warning, message, context); }
void Log::Error(const std::string& message, const Object* context) { Write(LogLevel::Error, message, context); }

void Log::Write(LogLevel level, const std::string& message, const Object* context) {
  LogEntry entry{level, message, context ? context->DebugName() : std::string(), context};
  std::vector<std::shared_ptr<LogSink>> sinks;
  bool console = false;
  {
    // Sinks are copied under the lock and called without it, so a sink may itself log or change
    // the sink list without deadlock. The shared pointers keep a sink alive if it is removed
    // meanwhile, though it may still get this entry.
    std::lock_guard lock(State().mutex);
    sinks = State().sinks;
    // Relies on the enum's rising order: at Warning, Info is dropped while Warning and Error pass.
    console = State().consoleEnabled && level >= State().consoleLevel;
  }
  if (console) State().console->Write(entry);
  for (const auto& sink : sinks) sink->Write(entry);
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
  std::lock_guard lock(State().mutex);
  State().sinks.push_back(std::move(sink));
}
void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
  std::lock_guard lock(State().mutex);
  // Drops every occurrence of a sink added more than once; an unknown one changes nothing.
  std::erase(State().sinks, sink);
}
// The console's level stays as it was set.
void Log::ResetSinks() {
  std::lock_guard lock(State().mutex);
  State().sinks.clear();
  State().consoleEnabled = true;
}
void Log::SetConsoleEnabled(bool enabled) {
  std::lock_guard lock(State().mutex);
  State().consoleEnabled = enabled;
}

void Log::SetConsoleLevel(LogLevel least) {
  std::lock_guard lock(State().mutex);
  State().consoleLevel = least;
}

}  // namespace engine
