#pragma once

#include <vector>

#include "platform/core/ConfinedPath.h"

namespace mirovan {

// The times (seconds of the file) of the key pictures of a movie file's first video
// track, in file order, read from its packets without decoding, up to the first packet
// after `until`. Throws MediaError when the file cannot be opened or has no video.
std::vector<double> segmentKeyFrameTimes(const ConfinedPath& file, double until);

}  // namespace mirovan
