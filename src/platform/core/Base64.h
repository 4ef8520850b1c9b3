#pragma once

#include <string>
#include <string_view>

namespace mirovan {

// Standard base64 (RFC 4648 alphabet) with padding and no line breaks.
std::string base64Encode(std::string_view bytes);

}  // namespace mirovan
