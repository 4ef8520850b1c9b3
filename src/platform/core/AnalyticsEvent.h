#pragma once

#include <map>
#include <string>
#include <string_view>
#include <functional>
#include <variant>

namespace mirovan {

// A property value of an analytics event.
using AnalyticsValue = std::variant<std::string, double, bool>;
using AnalyticsProperties = std::map<std::string, AnalyticsValue, std::less<>>;

// How services below the application send an event: the application hands them its
// analytics service's capture.
using AnalyticsCapture = std::function<void(std::string_view event, const AnalyticsProperties& properties)>;

// The bucket label that duration properties carry: "under 5s", "5-15s", "15-30s",
// "30-60s", "1-3m" or "over 3m".
std::string bucketDuration(double seconds);

}  // namespace mirovan
