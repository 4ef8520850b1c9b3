/*
 * Keeps secrets as a JSON object of services, each an object of accounts, and holds nothing in
 * memory between calls. Each read, write or removal takes the mutex and loads the whole file anew;
 * changes are then made to that copy and saved by replacing the file. Loading also creates or
 * checks the folder, so a save relies on the load before it. Failures of the file or its contents
 * surface as SecretStoreError, and as loading comes first, a damaged file is never overwritten.
 */
#include "platform/qt/FileSecretStore.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/core/AtomicFile.h"
#include "platform/core/Log.h"
#include "platform/core/RegularFile.h"

namespace mirovan {

namespace {

const LogCategory kFileSecretStoreLog("SecretStore");

// A few tokens take a few hundred bytes; a larger file is refused unread.
constexpr uint64_t kSecretFileSizeLimit = 1 << 20;

// `error` is an errno value, copied at the call before building the message can change errno; 0
// leaves the system's explanation out.
[[noreturn]] void fail(const std::string& what, const std::filesystem::path& path, int error = 0) {
    std::string message = what + " " + path.string();
    if (error)
        message += ": " + std::string(std::strerror(error)) + " (" + std::to_string(error) + ")";
    throw SecretStoreError(message);
}

// Checks an existing entry of the store: the right kind, ours, and no wider than
// `mode`, tightening it when it is (through `fd` when the entry is open).
void secure(const std::filesystem::path& path, const struct stat& info, mode_t kind, mode_t mode, int fd = -1) {
    // Can only match for an entry inspected with lstat; for the opened file, O_NOFOLLOW has
    // already refused a link.
    if (S_ISLNK(info.st_mode))
        fail("refusing a symbolic link as the secrets store at", path);
    if ((info.st_mode & S_IFMT) != kind)
        fail("the secrets store has an entry of the wrong kind at", path);
    if (info.st_uid != ::geteuid())
        fail("the secrets store belongs to another user at", path);
    // Only bits beyond `mode` count: 0644 against 0600 leaves 0044 and is tightened, while 0400
    // leaves nothing and stays as it is.
    if ((info.st_mode & 07777 & ~mode) != 0) {
        // With a descriptor the change reaches the very file that was inspected, even if the path
        // names another by now.
        if ((fd >= 0 ? ::fchmod(fd, mode) : ::chmod(path.c_str(), mode)) != 0)
            fail("cannot restrict the permissions of", path, errno);
        kFileSecretStoreLog.warning("tightened the permissions of {} to {:o}", path.string(), mode);
    }
}

}  // namespace

FileSecretStore::FileSecretStore(std::filesystem::path folder) : m_folder(std::move(folder)) {}

void FileSecretStore::prepareFolder() const {
    struct stat info {};
    if (::lstat(m_folder.c_str(), &info) != 0) {
        if (errno != ENOENT)
            fail("cannot inspect", m_folder, errno);
        std::error_code error;
        // The error is not checked here because the mkdir below fails and reports it if the parent
        // is still missing. Only the last folder is created with 0700.
        std::filesystem::create_directories(m_folder.parent_path(), error);
        // EEXIST is accepted, as another process may have created the folder since the first look.
        if (::mkdir(m_folder.c_str(), 0700) != 0 && errno != EEXIST)
            fail("cannot create", m_folder, errno);
        // The failed lstat filled in nothing, and whatever stands there now must pass the same
        // checks as an older folder.
        if (::lstat(m_folder.c_str(), &info) != 0)
            fail("cannot inspect", m_folder, errno);
    }
    secure(m_folder, info, S_IFDIR, 0700);
}

FileSecretStore::Secrets FileSecretStore::load() const {
    prepareFolder();
    const auto path = file();
    // Not waiting on the open: a pipe in the file's place is refused below, not waited on.
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd) {
        // No file yet means no secrets, so a first write starts from an empty map.
        if (errno == ENOENT)
            return {};
        if (errno == ELOOP)
            fail("refusing a symbolic link as the secrets store at", path);
        fail("cannot open", path, errno);
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        fail("cannot inspect", path, errno);
    // Checked on the open descriptor and before reading, so no text is taken from a file that
    // fails.
    secure(path, info, S_IFREG, 0600, fd.get());
    std::string text;
    try {
        text = readOpenFile(fd.get(), path, kSecretFileSizeLimit);
    } catch (const std::filesystem::filesystem_error& error) {
        fail("cannot read", path, error.code().value());
    } catch (const FileTooLargeError& error) {
        throw SecretStoreError(error.what());
    }

    // The parser's own message would quote the file's text, so it is not passed on.
    auto document = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    // A failed parse yields a discarded value, which is no object either, so an empty file also
    // counts as damaged.
    if (!document.is_object())
        fail("the secrets file is damaged:", path);
    Secrets secrets;
    for (const auto& [service, accounts] : document.items()) {
        if (!accounts.is_object())
            fail("the secrets file is damaged:", path);
        for (const auto& [account, secret] : accounts.items()) {
            if (!secret.is_string())
                fail("the secrets file is damaged:", path);
            secrets[service][account] = secret.get<std::string>();
        }
    }
    return secrets;
}

void FileSecretStore::save(const Secrets& secrets) const {
    // Starting from an object makes an empty store save as {}; a default value would save as null,
    // which `load` refuses.
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [service, accounts] : secrets)
        for (const auto& [account, secret] : accounts)
            document[service][account] = secret;
    std::string text;
    try {
        // Serialising throws on invalid UTF-8, and does so before the file is touched.
        text = document.dump();
    } catch (const nlohmann::json::exception&) {
        throw SecretStoreError("a secret, service or account name is not valid UTF-8 text");
    }
    try {
        replaceFileAtomically(file(), text, 0600);
    } catch (const FileWriteError& error) {
        throw SecretStoreError(error.what());
    }
}

std::optional<std::string> FileSecretStore::read(std::string_view service, std::string_view account) {
    std::lock_guard lock(m_mutex);
    Secrets secrets = load();
    auto accounts = secrets.find(service);
    if (accounts == secrets.end())
        return std::nullopt;
    // The outer map compares with std::less<> and takes a string_view; the inner one needs a real
    // string.
    auto secret = accounts->second.find(std::string(account));
    if (secret == accounts->second.end())
        return std::nullopt;
    return secret->second;
}

void FileSecretStore::write(std::string_view service, std::string_view account, std::string_view secret) {
    std::lock_guard lock(m_mutex);
    Secrets secrets = load();
    secrets[std::string(service)][std::string(account)] = std::string(secret);
    save(secrets);
}

void FileSecretStore::remove(std::string_view service, std::string_view account) {
    std::lock_guard lock(m_mutex);
    Secrets secrets = load();
    auto accounts = secrets.find(service);
    // The erase runs only for a known service. If it removes nothing, the file is not rewritten.
    if (accounts == secrets.end() || accounts->second.erase(std::string(account)) == 0)
        return;
    if (accounts->second.empty())
        secrets.erase(accounts);
    save(secrets);
}

}  // namespace mirovan
