#pragma once

#include <memory>

#include "platform/core/SecretStore.h"

namespace mirovan {

// The desktop keyring when a Secret Service answers; otherwise a private file in the
// program's data folder ("secrets" under applicationSupport).
std::unique_ptr<SecretStore> makeSecretStore();

}  // namespace mirovan
