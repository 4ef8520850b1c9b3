#pragma once

#include <string>
#include <string_view>

namespace mirovan {

// Decodes bytes as UTF-8, replacing every invalid sequence with U+FFFD, so that output of
// tools and phones never fails to decode.
std::string repairedUTF8(std::string_view bytes);

}  // namespace mirovan
