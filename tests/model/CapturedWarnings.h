/*
 * Lets a test read back logged warnings by acting as the program's log sink for one object's
 * lifetime.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"

namespace mirovan {

// Collects the warnings logged while it is alive.
class CapturedWarnings : public LogSink {
public:
    CapturedWarnings() { setLogSink(this); }
    // Clears the sink rather than restoring an earlier one, so two of these must not overlap.
    ~CapturedWarnings() override { setLogSink(nullptr); }
    CapturedWarnings(const CapturedWarnings&) = delete;
    CapturedWarnings& operator=(const CapturedWarnings&) = delete;

    void write(std::string_view, LogLevel level, std::string_view message) override {
        if (level == LogLevel::Warning)
            lines.emplace_back(message);
    }

    std::vector<std::string> lines;
};

}  // namespace mirovan
