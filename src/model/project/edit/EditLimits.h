#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/project/edit/ClipSlice.h"

namespace mirovan {

// What one edit may ask of the program. Every buffer of a mix-down or render is sized from
// the cut, so a small document with a wild speed or length would otherwise ask for
// terabytes. The editor offers 0.5× to 8×; the range leaves room on both sides.
inline constexpr double kSlowestSliceSpeed = 0.25;
inline constexpr double kFastestSliceSpeed = 16;
// Longest edited video, and longest stretch of recording one slice may keep: a day.
inline constexpr double kLongestEditSeconds = 24 * 60 * 60;

// Why this slice cannot be played, or nothing when it can.
std::optional<std::string> sliceLimitBreach(const ClipSlice& slice);
// Why this cut cannot be played (the first slice at fault, or its whole length), or
// nothing when it can.
std::optional<std::string> editLimitBreach(const std::vector<ClipSlice>& slices);

class EditLimitError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws EditLimitError with the breach's text.
void requireWithinEditLimits(const std::vector<ClipSlice>& slices);

// The cut kept to the recording's `recordedSeconds`: every slice clamped to them, the
// ones left empty dropped, or the whole recording when none is left. A document that
// claims more than was recorded would otherwise size its buffers by the claim.
std::vector<ClipSlice> slicesWithinRecording(std::vector<ClipSlice> slices, double recordedSeconds);

}  // namespace mirovan
