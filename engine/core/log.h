#pragma once
// The engine's log: information, warning and error lines with an optional context
// object, delivered to every installed sink (the console by default).
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class Object;

// In rising order of importance.
enum class LogLevel { Info, Warning, Error };
const char* LogLevelName(LogLevel level);

struct LogEntry {
  LogLevel level;
  std::string message;
  std::string context;                    // the context object's name, empty when none was given
  const Object* contextObject = nullptr;  // identity only; never dereferenced later
};

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(const LogEntry& entry) = 0;
};

// Writes lines to standard error as "[level] message (context)".
class ConsoleLogSink : public LogSink {
 public:
  void Write(const LogEntry& entry) override;
};

// Keeps every entry for tests to read.
class CaptureLogSink : public LogSink {
 public:
  void Write(const LogEntry& entry) override;
  std::vector<LogEntry> Entries() const;
  std::vector<std::string> Messages() const;
  // Number of entries whose message equals text exactly.
  int Count(const std::string& text) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LogEntry> entries_;
};

class Log {
 public:
  static void Info(const std::string& message, const Object* context = nullptr);
  static void Warning(const std::string& message, const Object* context = nullptr);
  static void Error(const std::string& message, const Object* context = nullptr);
  static void Write(LogLevel level, const std::string& message, const Object* context = nullptr);

  static void AddSink(std::shared_ptr<LogSink> sink);
  static void RemoveSink(const std::shared_ptr<LogSink>& sink);
  // Back to the console sink alone.
  static void ResetSinks();
  // Silences the console sink (tests keep their capture sinks).
  static void SetConsoleEnabled(bool enabled);
  // The least important level the console shows (Info, every line, until set); the
  // other sinks still get every line.
  static void SetConsoleLevel(LogLevel least);
};

}  // namespace engine
