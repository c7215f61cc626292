#include "engine/core/log.hpp"

#include <unistd.h>

#include <cstdio>

#include "engine/core/color_tags.hpp"

namespace engine {

std::mutex Log::mutex_;

namespace {
std::vector<LogLine>& Sink() {
  static std::vector<LogLine> lines;
  return lines;
}
LogLevel echoLevel = LogLevel::INFO;
bool echo = true;
const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::INFO:
      return "info";
    case LogLevel::WARNING:
      return "warning";
    case LogLevel::ERROR:
      return "error";
  }
  return "";
}
}  // namespace

void Log::Write(LogLevel level, const std::string& text) {
  std::lock_guard lock(mutex_);
  Sink().push_back({level, text});
  // Bound the sink so a long run cannot grow it without limit.
  if (Sink().size() > 100000) Sink().erase(Sink().begin(), Sink().begin() + 50000);
  if (echo && level >= echoLevel) {
    // The sink keeps the text exactly; a reader of the echo sees its colours, or plain
    // text where colours would be stray bytes (a file, a pipe).
    std::string shown = isatty(fileno(stderr)) ? ColorTagsToTerminal(text) : StripColorTags(text);
    std::fprintf(stderr, "[%s] %s\n", Prefix(level), shown.c_str());
  }
}

std::vector<LogLine> Log::Lines() {
  std::lock_guard lock(mutex_);
  return Sink();
}

std::vector<std::string> Log::Texts(LogLevel level) {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (auto& l : Sink())
    if (l.level == level) out.push_back(l.text);
  return out;
}

bool Log::Contains(const std::string& fragment) {
  std::lock_guard lock(mutex_);
  for (auto& l : Sink())
    if (l.text.find(fragment) != std::string::npos) return true;
  return false;
}

void Log::Clear() {
  std::lock_guard lock(mutex_);
  Sink().clear();
}

void Log::SetEchoLevel(LogLevel level) {
  std::lock_guard lock(mutex_);
  echoLevel = level;
}

void Log::SetEcho(bool on) {
  std::lock_guard lock(mutex_);
  echo = on;
}

}  // namespace engine
