#pragma once

#include <string_view>

namespace mirovan {

// The ordering a file manager gives names: letters compared without case, runs of digits
// compared by their value, so "pixel_9" sorts before "pixel_10". Names equal under this
// rule compare equal (keep a stable sort for a fixed order among them).
bool naturalLess(std::string_view a, std::string_view b);

}  // namespace mirovan
