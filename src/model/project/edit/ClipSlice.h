#pragma once

#include "platform/core/JsonCoding.h"
#include "platform/core/UnknownKeys.h"
#include "platform/core/Uuid.h"

namespace mirovan {

// One kept stretch of recording time, played at a speed. The slices of an edit are its
// whole cut, played one after another in list order.
struct ClipSlice {
    Uuid id = Uuid::random();
    double start = 0;
    double end = 0;
    double speed = 1;  // always positive once decoded
    bool hidesPointer = false;
    bool isPauseSpeedup = false;

    // Keys written by a newer version, kept for the next save.
    UnknownKeys unknownKeys{};

    // Edited seconds this slice plays for: max(0, end - start) / speed.
    double outputLength() const;

    friend bool operator==(const ClipSlice&, const ClipSlice&) = default;
};

template <>
struct JsonCoder<ClipSlice> {
    // Fails for non-finite times and for a slice beyond the edit limits (speed out of
    // range, ending before it starts, longer than a day).
    static ClipSlice decode(JsonNode json);
    static Json encode(const ClipSlice& slice);
};

}  // namespace mirovan
