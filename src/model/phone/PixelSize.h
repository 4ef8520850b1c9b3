#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "platform/core/JsonCoding.h"

namespace mirovan {

// A size in whole pixels.
struct PixelSize {
    int64_t width = 0;
    int64_t height = 0;

    // "1080x2400" (blanks around the pieces allowed; pieces that are no number skipped):
    // exactly two positive integers, else nothing.
    static std::optional<PixelSize> parse(std::string_view text);

    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

template <>
struct JsonCoder<PixelSize> {
    static PixelSize decode(JsonNode json);
    static Json encode(const PixelSize& size);
};

}  // namespace mirovan

template <>
struct std::hash<mirovan::PixelSize> {
    size_t operator()(const mirovan::PixelSize& size) const noexcept {
        return std::hash<int64_t>()(size.width) * 31 + std::hash<int64_t>()(size.height);
    }
};
