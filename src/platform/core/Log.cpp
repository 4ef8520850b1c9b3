/*
 * Sends each message to the installed sink, or to standard error when there is none.
 */
#include "platform/core/Log.h"

#include <atomic>
#include <cstdio>

namespace mirovan {

namespace {

std::atomic<LogSink*> g_sink{nullptr};

const char* levelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "";
}

}  // namespace

void setLogSink(LogSink* sink) { g_sink.store(sink); }

LogCategory::LogCategory(std::string_view component) : m_name("mirovan." + std::string(component)) {}

void LogCategory::write(LogLevel level, std::string_view message) const {
    // Loaded once, so another thread clearing the sink cannot make the pointer null between test
    // and call.
    if (LogSink* sink = g_sink.load()) {
        sink->write(m_name, level, message);
        return;
    }
    // Depends on LogLevel's enumerators rising in severity; debug and info lines are dropped here.
    if (level >= LogLevel::Warning)
        std::fprintf(stderr, "%s: %s: %.*s\n", m_name.c_str(), levelName(level),
                     static_cast<int>(message.size()), message.data());
}

}  // namespace mirovan
