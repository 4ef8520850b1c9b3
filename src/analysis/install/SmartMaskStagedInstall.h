#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <span>
#include <stop_token>
#include <string>

#include "analysis/install/SmartMaskManifest.h"

namespace mirovan {

// Where an install puts the models and what it tells once they are in place.
struct SmartMaskInstallTarget {
    std::filesystem::path modelsFolder;  // ".../Models/EdgeTAM"
    // Runs the final move while no load reads the folder, then forgets the loaded models.
    std::function<void(const std::function<void()>& swap)> replaceFiles;
};

// "EdgeTAM.partial" beside the models folder: where an install collects its files.
std::filesystem::path smartMaskStagingFolder(const std::filesystem::path& modelsFolder);

// Collects and verifies the files in the staging folder (keeping intact ones from an
// earlier attempt), writes "version.json" and puts the staging folder in the models
// folder's place in one step. `progress` hears the bytes done so far, from this thread.
// Fails with SmartMaskDownloadError, TransferError, the file system's errors or
// CancelledError; verified files stay staged for the next attempt.
void installSmartMaskFiles(const SmartMaskInstallTarget& target, const SmartMaskServer& server,
                           std::int64_t version, std::span<const SmartMaskManifestFile> files,
                           const std::function<void(std::int64_t)>& progress, std::stop_token stop);

// Fails with noRoom when the folder's volume has less than 2.5 times the files' sizes free.
void checkSmartMaskRoom(std::span<const SmartMaskManifestFile> files, const std::filesystem::path& folder);

void removeSmartMaskStaging(const std::filesystem::path& modelsFolder);
// Removes the staging folder when it was last changed more than `maxAgeSeconds` ago.
void removeStaleSmartMaskStaging(const std::filesystem::path& modelsFolder, double maxAgeSeconds);
// Deletes every regular file of the staging folder whose relative path is not kept.
void pruneSmartMaskStaging(const std::filesystem::path& modelsFolder, const std::set<std::string>& keep);

}  // namespace mirovan
