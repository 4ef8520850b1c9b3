#pragma once

#include <memory>

#include "analysis/install/SmartMaskSetup.h"
#include "platform/core/MainExecutor.h"

namespace mirovan {

class SettingsStore;

// The model server's base address ("https://…/"); unset, an install says the download
// is not available.
inline constexpr const char* kSmartMaskServerSetting = "smartMasks.modelServer";

// The program's one smart-mask setup over the models folder in its application data,
// made on first use with the server address the settings hold then.
std::shared_ptr<SmartMaskSetup> installedSmartMaskSetup(MainExecutor& main, const SettingsStore* settings);

}  // namespace mirovan
