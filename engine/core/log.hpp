#pragma once
// The log: information, warning and error lines to standard error and to an in-memory
// sink that tests read. The sink keeps the text exactly as given (colour tags included);
// standard error shows the tags as colours on a terminal and drops them elsewhere.
#include <mutex>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { INFO, WARNING, ERROR };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Info(const std::string& text) { Write(LogLevel::INFO, text); }
  static void Warning(const std::string& text) { Write(LogLevel::WARNING, text); }
  static void Error(const std::string& text) { Write(LogLevel::ERROR, text); }
  static void Write(LogLevel level, const std::string& text);

  // The in-memory sink: every line since the last Clear().
  static std::vector<LogLine> Lines();
  static std::vector<std::string> Texts(LogLevel level);
  static bool Contains(const std::string& fragment);
  static void Clear();

  // Lines at or above this level also go to standard error (default INFO).
  static void SetEchoLevel(LogLevel level);
  static void SetEcho(bool on);

 private:
  static std::mutex mutex_;
};

}  // namespace engine
