/*
 * Keeps secrets in a map keyed by service and account. Each operation holds the mutex for its
 * whole length, so calls from several threads do not interleave.
 */
#include "platform/core/InMemorySecretStore.h"

namespace mirovan {

std::optional<std::string> InMemorySecretStore::read(std::string_view service, std::string_view account) {
    std::lock_guard lock(m_mutex);
    auto it = m_secrets.find(Key(service, account));
    if (it == m_secrets.end())
        return std::nullopt;
    // Returned as a copy, so it stays valid after a later write or remove.
    return it->second;
}

void InMemorySecretStore::write(std::string_view service, std::string_view account, std::string_view secret) {
    std::lock_guard lock(m_mutex);
    m_secrets.insert_or_assign(Key(service, account), std::string(secret));
}

void InMemorySecretStore::remove(std::string_view service, std::string_view account) {
    std::lock_guard lock(m_mutex);
    // Erasing a missing key does nothing.
    m_secrets.erase(Key(service, account));
}

}  // namespace mirovan
