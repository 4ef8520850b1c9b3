/*
 * Brings one model file to its destination and checks files on disk against a manifest entry. A
 * run creates a hidden temporary file in the destination's folder, fills it either from a local
 * folder or over HTTPS, and renames it into place once it is complete. Errors and cancellation
 * travel as exceptions, so the temporary file's destructor does the clearing up. The transfer
 * limits the length but compares no digest; that is left to the integrity check, which
 * installSmartMaskFiles() calls before and after each fetch.
 */
#include "analysis/install/SmartMaskFileFetcher.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <system_error>
#include <vector>

#include <QCryptographicHash>

#include "analysis/install/HttpsGet.h"
#include "analysis/install/SmartMaskDownloadFailure.h"
#include "analysis/install/SmartMaskFolderSource.h"
#include "platform/core/RegularFile.h"
#include "platform/core/Task.h"
#include "platform/core/UniqueFd.h"

namespace mirovan {

namespace {

// Reads errno as it stands, so nothing that could change errno may run between the failed call and
// this one.
[[noreturn]] void throwErrno(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

void writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            throwErrno("writing a model file");
        }
        // write() may take fewer bytes than asked, so only the accepted part is dropped and the
        // loop offers the rest: of 1000 bytes with 600 written, the next call gets the last 400.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

// The hidden file being written; removed unless it was renamed into place.
class PartialFile {
public:
    explicit PartialFile(const std::filesystem::path& folder) {
        // The hidden file lies in the destination's own folder so that the later rename stays
        // within one file system. mkostemp() replaces the X characters in `pattern` itself, which
        // is why the path is taken from it only after the call succeeded.
        std::string pattern = (folder / ".download-XXXXXX").string();
        m_fd = UniqueFd(::mkostemp(pattern.data(), O_CLOEXEC));
        if (!m_fd)
            throwErrno("creating a model file");
        m_path = pattern;
    }
    ~PartialFile() {
        if (!m_path.empty())
            ::unlink(m_path.c_str());
    }
    int fd() const { return m_fd.get(); }
    void moveTo(const std::filesystem::path& destination) {
        // The order matters: the data is flushed before the file gets its final name, so that name
        // does not appear ahead of the contents. The path is cleared last; if the flush or the
        // rename throws, the destructor still finds it and deletes the hidden file.
        if (::fsync(m_fd.get()) != 0)
            throwErrno("flushing a model file");
        m_fd = UniqueFd();
        std::filesystem::rename(m_path, destination);
        m_path.clear();
    }

private:
    UniqueFd m_fd;
    std::filesystem::path m_path;
};

// The file from a folder source: read in 1 MiB pieces, as a download arrives.
void copyFromFolder(const ConfinedPath& source, int fd, std::int64_t expectedSize,
                    const std::function<void(std::int64_t)>& progress, const std::stop_token& stop) {
    UniqueFd input;
    try {
        input = openRegularFile(source);
    } catch (const std::filesystem::filesystem_error& error) {
        // A missing file is reported as a download failure, as it would be for a server; other
        // file system errors pass through unchanged.
        if (isMissingFileError(error))
            throw SmartMaskDownloadError({SmartMaskDownloadFailure::Kind::missingOnServer});
        throw;
    }
    std::vector<char> chunk(1 << 20);
    std::int64_t copied = 0;
    while (true) {
        if (stop.stop_requested())
            throw CancelledError();
        const ssize_t got = ::read(input.get(), chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throwErrno("reading a model file");
        // The end of the input is accepted even when fewer than `expectedSize` bytes came; a short
        // file is caught by the integrity check that follows the fetch.
        if (got == 0)
            return;
        // Longer than its entry: not the file the manifest describes.
        if (got > expectedSize - copied)
            throw SmartMaskDownloadError({SmartMaskDownloadFailure::Kind::damaged});
        // Reached only when the piece still fits. With an expected size of 1,500,000, a full first
        // read of 1,048,576 leaves 451,424, so a second read of 451,425 bytes throws before any of
        // it is written.
        writeAll(fd, std::string_view(chunk.data(), static_cast<std::size_t>(got)));
        copied += got;
        if (progress)
            progress(copied);
    }
}

}  // namespace

SmartMaskFileFetcher::SmartMaskFileFetcher(std::filesystem::path destination, std::int64_t expectedSize,
                                           std::function<void(std::int64_t)> progress, SmartMaskServer server)
    : m_destination(std::move(destination)), m_expectedSize(expectedSize), m_progress(std::move(progress)),
      m_server(std::move(server)) {}

void SmartMaskFileFetcher::run(const std::string& address, std::stop_token stop) {
    std::filesystem::create_directories(m_destination.parent_path());
    PartialFile partial(m_destination.parent_path());
    // A local folder takes precedence over the network: the address is mapped back to a file below
    // the folder, and one that maps to none counts as a fault of the manifest.
    if (!m_server.localFolder.empty()) {
        const std::optional<ConfinedPath> source = smartMaskFolderFile(m_server.localFolder, address);
        if (!source)
            throw SmartMaskDownloadError({SmartMaskDownloadFailure::Kind::badManifest});
        copyFromFolder(*source, partial.fd(), m_expectedSize, m_progress, stop);
        partial.moveTo(m_destination);
        return;
    }
    HttpsGetOptions options;
    options.idleSeconds = 60;
    options.maxBytes = m_expectedSize;
    options.certificateAuthorityFile = m_server.certificateAuthorityFile;
    const int fd = partial.fd();
    // The callback keeps only the descriptor number, which stays valid because `partial` owns it
    // until after the transfer.
    const long status = httpsGet(address, options, [fd](std::string_view bytes) { writeAll(fd, bytes); },
                                 m_progress, stop);
    // The status is known only after the body has been written, so an error page may be in the
    // hidden file by now. Throwing here deletes it before it can reach the destination.
    if (status < 200 || status > 299)
        throw SmartMaskDownloadError(SmartMaskDownloadFailure::forHTTPStatus(status));
    partial.moveTo(m_destination);
    if (stop.stop_requested())
        throw CancelledError();
}

FileDigest sha256OfFile(const std::filesystem::path& file) {
    const UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd)
        throwErrno("opening a model file");
    QCryptographicHash hash(QCryptographicHash::Sha256);
    std::vector<char> chunk(1 << 20);
    FileDigest digest;
    while (true) {
        const ssize_t got = ::read(fd.get(), chunk.data(), chunk.size());
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throwErrno("reading a model file");
        }
        if (got == 0)
            break;
        hash.addData(QByteArrayView(chunk.data(), got));
        // Counts the bytes that went into the hash, so a caller can compare the length of what was
        // read and not just what the file system reports.
        digest.bytesRead += got;
    }
    digest.sha256 = hash.result().toHex().toStdString();
    return digest;
}

bool isSmartMaskFileIntact(const std::filesystem::path& file, const SmartMaskManifestFile& entry) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return false;
    const auto size = std::filesystem::file_size(file, error);
    // Comparing sizes first spares reading and hashing a large file that cannot match.
    if (error || static_cast<std::int64_t>(size) != entry.size)
        return false;
    try {
        const FileDigest digest = sha256OfFile(file);
        // The file may have changed since its size was asked, so the length is checked again on
        // the bytes hashed.
        if (digest.bytesRead != entry.size)
            return false;
        // The computed digest is in lower case while a manifest may use either, so "AB12" has to
        // become "ab12" before the comparison.
        std::string expected = entry.sha256;
        std::transform(expected.begin(), expected.end(), expected.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return digest.sha256 == expected;
    } catch (const std::exception&) {
        // A file that cannot be read counts as not intact, which makes the installer fetch it
        // again.
        return false;
    }
}

}  // namespace mirovan
