#pragma once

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

    friend bool operator==(const CompressionTarget&, const CompressionTarget&) = default;
};

}  // namespace mirovan
