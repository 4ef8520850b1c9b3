#pragma once

#include <memory>

#include "analysis/install/SmartMaskModelLoading.h"
#include "analysis/install/SmartMaskSetup.h"
#include "platform/core/MainExecutor.h"

namespace mirovan {

class SettingsStore;
class SmartMaskModelFolder;

// The model server's base address ("https://…/"); unset, an install says the download
// is not available until the download card names one.
inline constexpr const char* kSmartMaskServerSetting = "smartMasks.modelServer";

// What an installer needs of `models`: where they lie, whether they are whole, their load.
std::shared_ptr<SmartMaskModelLoading> modelFolderLoading(SmartMaskModelFolder& models);

// The program's one smart-mask setup over the models folder in its application data,
// made on first use with the server address the settings hold then; an address named
// later in the download card is stored there.
std::shared_ptr<SmartMaskSetup> installedSmartMaskSetup(MainExecutor& main, SettingsStore* settings);

}  // namespace mirovan
