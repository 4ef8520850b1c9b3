/*
 * Picks the secret store by probing for a Secret Service, whose ping may hold the caller for up to
 * one second. The choice is made per call, and a store already handed out does not change.
 */
#include "platform/qt/SecretStoreFactory.h"

#include "platform/core/Log.h"
#include "platform/qt/FileSecretStore.h"
#include "platform/qt/LibsecretSecretStore.h"
#include "platform/qt/StandardFolders.h"

namespace mirovan {

std::unique_ptr<SecretStore> makeSecretStore() {
    static const LogCategory kLog("SecretStore");
    if (LibsecretSecretStore::isServiceAvailable())
        return std::make_unique<LibsecretSecretStore>();
    kLog.info("no Secret Service answers; keeping secrets in a private file");
    return std::make_unique<FileSecretStore>(StandardFolders::applicationSupport() / "secrets");
}

}  // namespace mirovan
