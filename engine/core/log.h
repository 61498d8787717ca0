// The engine's log, safe from any thread. Every line goes to standard error and to each
// registered sink; tests and the headless runner read lines through a sink.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

void logLine(std::string_view line);
void logf(const char* format, ...) __attribute__((format(printf, 1, 2)));

using LogSink = std::function<void(std::string_view)>;
int addLogSink(LogSink sink);
void removeLogSink(int id);
// Quiet runs (the headless runner's JSON output, benchmarks) turn the standard error copy off.
void setLogToStandardError(bool enabled);

// Collects the lines logged while it lives.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view fragment) const;
    void clear() { lines_.clear(); }

  private:
    std::vector<std::string> lines_;
    int id_ = 0;
};

}  // namespace eng
