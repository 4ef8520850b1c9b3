/*
 * Installs a set of model files by way of a staging folder beside the models folder.
 * installSmartMaskFiles() checks the free space, fetches what is missing into staging and verifies
 * it, removes leftovers, writes the version record and at last swaps the folders. Until that swap
 * the installed models are not touched. A failed or cancelled run leaves staging in place, so the
 * next one can reuse the files that are already intact; separate functions delete it outright or
 * once it is old enough.
 */
#include "analysis/install/SmartMaskStagedInstall.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <system_error>

#include "analysis/install/SmartMaskDownloadFailure.h"
#include "analysis/install/SmartMaskFileFetcher.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/JsonDocument.h"
#include "platform/core/Task.h"

namespace mirovan {

namespace fs = std::filesystem;

fs::path smartMaskStagingFolder(const fs::path& modelsFolder) {
    // A sibling of the models folder, so the swap can be a plain rename: "models" gives
    // "models.partial".
    return modelsFolder.parent_path() / (modelsFolder.filename().string() + ".partial");
}

void checkSmartMaskRoom(std::span<const SmartMaskManifestFile> files, const fs::path& folder) {
    struct statvfs volume {};
    // If the volume cannot be measured, the check is skipped and the install goes on.
    if (::statvfs(folder.c_str(), &volume) != 0)
        return;
    // The version is only a filler; the manifest is built to reuse the checked sum in
    // totalBytes().
    const SmartMaskManifest sizes{1, {files.begin(), files.end()}};
    const std::optional<std::int64_t> total = sizes.totalBytes();
    if (!total)
        throw SmartMaskDownloadError({SmartMaskDownloadFailure::Kind::badManifest});
    // A total of 3 bytes needs (15 + 1) / 2 = 8, and 4 bytes need 21 / 2 = 10. The total is at
    // most 64 GiB, so multiplying by 5 cannot overflow.
    const std::int64_t needed = (*total * 5 + 1) / 2;  // 2.5 times, up to the next whole byte
    const unsigned long long available =
        static_cast<unsigned long long>(volume.f_bavail) * static_cast<unsigned long long>(volume.f_frsize);
    if (available < static_cast<unsigned long long>(needed))
        throw SmartMaskDownloadError({SmartMaskDownloadFailure::Kind::noRoom, needed});
}

void removeSmartMaskStaging(const fs::path& modelsFolder) {
    std::error_code ignored;
    fs::remove_all(smartMaskStagingFolder(modelsFolder), ignored);
}

void removeStaleSmartMaskStaging(const fs::path& modelsFolder, double maxAgeSeconds) {
    struct stat info {};
    if (::stat(smartMaskStagingFolder(modelsFolder).c_str(), &info) != 0)
        return;
    const auto changed = std::chrono::system_clock::from_time_t(info.st_mtim.tv_sec);
    // A folder time in the future gives a negative age, so with a limit of zero or more the folder
    // is kept.
    const double age = std::chrono::duration<double>(std::chrono::system_clock::now() - changed).count();
    if (age > maxAgeSeconds)
        removeSmartMaskStaging(modelsFolder);
}

void pruneSmartMaskStaging(const fs::path& modelsFolder, const std::set<std::string>& keep) {
    std::error_code error;
    // Links in the staging path are resolved first, because the files below are compared by their
    // resolved paths and would otherwise not share its prefix.
    const fs::path staging = fs::canonical(smartMaskStagingFolder(modelsFolder), error);
    if (error)
        return;
    const std::string prefix = staging.string() + "/";
    for (auto it = fs::recursive_directory_iterator(staging, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        std::error_code itemError;
        if (!it->is_regular_file(itemError) || itemError)
            continue;
        const std::string resolved = fs::canonical(it->path(), itemError).string();
        // A file that resolves to a place outside staging is left alone. The slash at the end of
        // the prefix keeps a sibling such as "models.partial2" from matching.
        if (itemError || !resolved.starts_with(prefix))
            continue;
        // What remains after the prefix has the form of a manifest path, such as "a/b". Files of
        // an earlier manifest and abandoned hidden downloads are not in `keep` and go.
        if (!keep.contains(resolved.substr(prefix.size())))
            fs::remove(it->path(), itemError);
    }
}

namespace {

// Puts the staging folder where the models folder is. Both are swapped in one step where
// the file system can, so the old models stay whole until the new ones are in place.
void replaceModelsFolder(const fs::path& staging, const fs::path& models) {
    // On a first install there is nothing to exchange, and RENAME_EXCHANGE needs both paths to
    // exist.
    if (!fs::exists(models)) {
        fs::rename(staging, models);
        return;
    }
    if (::renameat2(AT_FDCWD, staging.c_str(), AT_FDCWD, models.c_str(), RENAME_EXCHANGE) == 0) {
        std::error_code ignored;
        // The new models are in place already, so failing to delete the old ones does not fail the
        // install.
        fs::remove_all(staging, ignored);  // now the old models
        return;
    }
    // These two codes mean that the file system or the kernel does not support the exchange; any
    // other error is a real failure.
    if (errno != EINVAL && errno != ENOSYS)
        throw std::system_error(errno, std::generic_category(), "replacing the models folder");
    const fs::path old = models.parent_path() / (models.filename().string() + ".old");
    std::error_code ignored;
    // A leftover from an earlier run has to go first, since a folder cannot be renamed onto one
    // that is not empty.
    fs::remove_all(old, ignored);
    fs::rename(models, old);
    fs::rename(staging, models);
    fs::remove_all(old, ignored);
}

void stopIfCancelled(const std::stop_token& stop) {
    if (stop.stop_requested())
        throw CancelledError();
}

}  // namespace

void installSmartMaskFiles(const SmartMaskInstallTarget& target, const SmartMaskServer& server,
                           std::int64_t version, std::span<const SmartMaskManifestFile> files,
                           const std::function<void(std::int64_t)>& progress, std::stop_token stop) {
    const fs::path modelsParent = target.modelsFolder.parent_path();
    fs::create_directories(modelsParent);
    checkSmartMaskRoom(files, modelsParent);
    const fs::path staging = smartMaskStagingFolder(target.modelsFolder);
    fs::create_directories(staging);
    const std::string manifestAddress = server.manifestAddress();
    std::int64_t done = 0;
    for (const SmartMaskManifestFile& file : files) {
        stopIfCancelled(stop);
        const fs::path place = staging / file.path;
        // Files that an earlier run completed are verified and kept, so a repeated install fetches
        // only the rest.
        if (!isSmartMaskFileIntact(place, file)) {
            const std::string address = resolveSmartMaskFileURL(file.url, manifestAddress);
            if (address.empty())
                throw SmartMaskDownloadError({SmartMaskDownloadFailure::Kind::badManifest});
            const std::int64_t before = done;
            SmartMaskFileFetcher fetcher(place, file.size,
                                         [&](std::int64_t received) {
                                             // Progress covers the whole set: after a first file
                                             // of 100 bytes, 30 received bytes of the second
                                             // report 130. The cap keeps one file from counting
                                             // for more than its entry.
                                             progress(before + std::min(received, file.size));
                                         },
                                         server);
            fetcher.run(address, stop);
            // The fetch only limits the length, so a short file or one with other contents is
            // found here and removed.
            if (!isSmartMaskFileIntact(place, file)) {
                std::error_code ignored;
                fs::remove(place, ignored);
                throw SmartMaskDownloadError({SmartMaskDownloadFailure::Kind::damaged});
            }
        }
        // Skipped files count as well, so the progress ends at the sum of all sizes.
        done += file.size;
        progress(done);
    }
    // The last point at which a cancellation is noticed; from here the install runs to its end or
    // to an error.
    stopIfCancelled(stop);
    std::set<std::string> keep;
    for (const SmartMaskManifestFile& file : files)
        keep.insert(file.path);
    // Pruning must come before the version record is written, because "version.json" is not added
    // to `keep` and would be deleted again.
    pruneSmartMaskStaging(target.modelsFolder, keep);
    replaceFileAtomically(ConfinedPath(staging, "version.json"),
                          writeJson(encodeJson(SmartMaskInstalledVersion{version})));
    // The target decides when the swap runs. The callback refers to local variables, so it must be
    // run before this function returns, not stored for later.
    target.replaceFiles([&] { replaceModelsFolder(staging, target.modelsFolder); });
}

}  // namespace mirovan
