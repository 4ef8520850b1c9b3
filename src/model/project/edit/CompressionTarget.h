#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace mirovan {

// How small a compressed copy of a movie should be: under a size limit in megabytes,
// at half the source's data rate, or at a rate suited to sharing.
struct CompressionTarget {
    enum class Kind { limit, half, sharing };
    Kind kind = Kind::half;
    int megabytes = 0;  // for `limit`

    static CompressionTarget limit(int megabytes) { return {Kind::limit, megabytes}; }
    static CompressionTarget half() { return {Kind::half, 0}; }
    static CompressionTarget sharing() { return {Kind::sharing, 0}; }

    // The targets offered for a movie of `fileBytes` whose shorter side is `shortSide`
    // pixels (0 when unknown): always half; sharing above 1080 pixels; the 10, 25 and
    // 50 MB limits that lie below the file's size.
    static std::vector<CompressionTarget> choices(int64_t fileBytes, int shortSide);

    friend bool operator==(const CompressionTarget&, const CompressionTarget&) = default;
};

}  // namespace mirovan

template <>
struct std::hash<mirovan::CompressionTarget> {
    std::size_t operator()(const mirovan::CompressionTarget& target) const noexcept {
        return static_cast<std::size_t>(target.kind) * 1'000'003u + static_cast<std::size_t>(target.megabytes);
    }
};
