#pragma once

#include <cstddef>
#include <string_view>

namespace mirovan {

// The characters a person sees in UTF-8 text: code points, without the combining marks,
// variation selectors, skin tones and joined parts that belong to the one before.
size_t characterCount(std::string_view text);

}  // namespace mirovan
