#pragma once

#include "platform/core/JsonCoding.h"

namespace mirovan {

// A moment in time as the documents store it: seconds since 2001-01-01 00:00:00 UTC.
struct Date {
    double secondsSinceReferenceDate = 0;

    // Seconds between the Unix epoch and the reference date.
    static constexpr double kUnixOffset = 978'307'200;

    static Date now();
    static Date fromUnixSeconds(double seconds) { return {seconds - kUnixOffset}; }
    double unixSeconds() const { return secondsSinceReferenceDate + kUnixOffset; }

    friend auto operator<=>(const Date&, const Date&) = default;
};

template <>
struct JsonCoder<Date> {
    static Date decode(JsonNode json);
    static Json encode(const Date& date) { return date.secondsSinceReferenceDate; }
};

}  // namespace mirovan
