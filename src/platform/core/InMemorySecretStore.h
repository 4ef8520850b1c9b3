/*
 * Declares a mutex-guarded secret store that lives and dies with its object.
 */
#pragma once

#include <map>
#include <mutex>
#include <utility>

#include "platform/core/SecretStore.h"

namespace mirovan {

// Secrets held only in memory, for tests.
class InMemorySecretStore : public SecretStore {
public:
    std::optional<std::string> read(std::string_view service, std::string_view account) override;
    void write(std::string_view service, std::string_view account, std::string_view secret) override;
    void remove(std::string_view service, std::string_view account) override;

private:
    using Key = std::pair<std::string, std::string>;
    std::mutex m_mutex;
    // Service and account stay separate in the key, so ("ab", "c") and ("a", "bc") are different
    // entries.
    std::map<Key, std::string> m_secrets;
};

}  // namespace mirovan
