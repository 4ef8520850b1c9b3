#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <string>

#include "platform/core/SecretStore.h"

namespace mirovan {

// Secrets in "secrets.json" inside a folder of their own, for desktops where no keyring
// answers. The folder is 0700 and the file 0600, both owned by the user: a looser mode
// is tightened before any secret is read or written, and a folder or file that is a
// symbolic link or belongs to someone else is refused with SecretStoreError.
class FileSecretStore : public SecretStore {
public:
    explicit FileSecretStore(std::filesystem::path folder);

    std::optional<std::string> read(std::string_view service, std::string_view account) override;
    void write(std::string_view service, std::string_view account, std::string_view secret) override;
    void remove(std::string_view service, std::string_view account) override;

    std::filesystem::path file() const { return m_folder / "secrets.json"; }

private:
    using Secrets = std::map<std::string, std::map<std::string, std::string>, std::less<>>;
    void prepareFolder() const;
    Secrets load() const;
    void save(const Secrets& secrets) const;

    std::filesystem::path m_folder;
    std::mutex m_mutex;
};

}  // namespace mirovan
