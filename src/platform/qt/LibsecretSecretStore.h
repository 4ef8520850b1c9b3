#pragma once

#include <chrono>

#include "platform/core/SecretStore.h"

namespace mirovan {

// Secrets in the desktop's keyring through the Secret Service (libsecret), each item
// tagged with its service and account.
class LibsecretSecretStore : public SecretStore {
public:
    // Whether a Secret Service answers on the session bus within `timeout` (starting it
    // when the bus can). False at once when there is no session bus.
    static bool isServiceAvailable(std::chrono::milliseconds timeout = std::chrono::milliseconds(1000));

    std::optional<std::string> read(std::string_view service, std::string_view account) override;
    void write(std::string_view service, std::string_view account, std::string_view secret) override;
    void remove(std::string_view service, std::string_view account) override;
};

}  // namespace mirovan
