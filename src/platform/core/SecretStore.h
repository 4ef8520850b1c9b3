#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace mirovan {

// A store that cannot be used (no keyring answered, a secrets file with loose
// permissions, a write that failed). The message never holds a secret.
struct SecretStoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The user's secrets (tokens, passwords), each under a service and an account name.
// Never log what read returns.
class SecretStore {
public:
    virtual ~SecretStore() = default;

    // nullopt when nothing is stored under the pair.
    virtual std::optional<std::string> read(std::string_view service, std::string_view account) = 0;
    // Stores or replaces the secret.
    virtual void write(std::string_view service, std::string_view account, std::string_view secret) = 0;
    // Removing a secret that is not there is no error.
    virtual void remove(std::string_view service, std::string_view account) = 0;
};

}  // namespace mirovan
