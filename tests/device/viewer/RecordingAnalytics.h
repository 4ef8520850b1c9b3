/*
 * Stands in for the analytics client in tests: captured events are kept in the order sent, and
 * opting out does nothing, so it does not stop the recording.
 */
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "services/AnalyticsService.h"

namespace mirovan::testing {

// Keeps every event sent, with its properties.
struct RecordingAnalytics : AnalyticsClient {
    std::vector<std::pair<std::string, AnalyticsProperties>> events;
    void setUp(bool) override {}
    void setOptedOut(bool) override {}
    void capture(std::string_view event, const AnalyticsProperties& properties) override {
        events.emplace_back(std::string(event), properties);
    }
};

}  // namespace mirovan::testing
