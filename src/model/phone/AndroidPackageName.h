#pragma once

#include <string_view>

namespace mirovan {

// Android's package-name grammar: two or more dot-separated segments, each a letter
// followed by letters, digits or underscores (ASCII only).
bool isAndroidPackageName(std::string_view text);
// A permission name as apps declare them: one or more dot-separated segments, each a
// letter or underscore followed by letters, digits or underscores (ASCII only).
bool isAndroidPermissionName(std::string_view text);

}  // namespace mirovan
