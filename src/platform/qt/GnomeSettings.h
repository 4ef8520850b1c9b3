#pragma once

#include <optional>
#include <string>

namespace mirovan {

// A text setting of the desktop's GSettings, read only when its schema is installed (a
// missing schema would abort the process); none otherwise or when the key is absent.
std::optional<std::string> gnomeTextSetting(const std::string& schema, const std::string& key);
// The same for a switch.
std::optional<bool> gnomeFlagSetting(const std::string& schema, const std::string& key);

}  // namespace mirovan
