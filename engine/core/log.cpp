/*
 * Passes each line to the registered sinks in the order they were added, after the optional copy
 * to standard error. logf formats its text and hands it to logLine, and LogCapture is a sink that
 * stores copies of the lines. The sinks and their ids sit in one process-wide registry.
 */
#include "engine/core/log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <utility>

namespace eng {
namespace {

struct Registry {
    // Worker threads (HTTP transfers) may log too; sinks run under the lock, so a sink must not
    // log itself.
    std::recursive_mutex mutex;
    std::vector<std::pair<int, LogSink>> sinks;
    int nextId = 1;
    bool toStandardError = true;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

}  // namespace

void logLine(std::string_view line) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    if (r.toStandardError) {
        std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
    }
    // A sink may remove itself while it runs; walk a copy.
    auto sinks = r.sinks;
    for (auto& [id, sink] : sinks) {
        sink(line);
    }
}

void logf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // Measuring uses up the argument list it is given, so it gets a copy and `args` stays fresh
    // for the pass that writes.
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(length > 0 ? std::size_t(length) : 0, '\0');
    if (length > 0) {
        // The extra byte is for the terminator, which lands on the string's own closing null:
        // "abc" measures 3 and is written with a limit of 4.
        std::vsnprintf(text.data(), text.size() + 1, format, args);
    }
    va_end(args);
    logLine(text);
}

int addLogSink(LogSink sink) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    int id = r.nextId++;
    r.sinks.emplace_back(id, std::move(sink));
    return id;
}

void removeLogSink(int id) {
    std::lock_guard lock(registry().mutex);
    auto& sinks = registry().sinks;
    std::erase_if(sinks, [id](const auto& entry) { return entry.first == id; });
}

void setLogToStandardError(bool enabled) {
    registry().toStandardError = enabled;
}

LogCapture::LogCapture() {
    id_ = addLogSink([this](std::string_view line) { lines_.emplace_back(line); });
}

LogCapture::~LogCapture() {
    // The sink holds a pointer to this object, so it has to be unregistered before `lines_` is
    // destroyed.
    removeLogSink(id_);
}

bool LogCapture::contains(std::string_view fragment) const {
    for (const auto& line : lines_) {
        if (line.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace eng
