#include "library/model/LibraryScan.h"

#include <algorithm>

#include "model/project/edit/EditTimeline.h"
#include "model/project/edit/ProjectEdits.h"
#include "platform/core/JsonCoding.h"
#include "platform/core/Log.h"
#include "platform/core/RegularFile.h"

namespace mirovan {
namespace {

const LogCategory kLog("LibraryModel");

}  // namespace

std::optional<LibraryItem> readLibraryItem(const ProjectBundle& bundle) {
    ProjectMeta meta;
    try {
        meta = decodeJsonDocument<ProjectMeta>("meta.json",
                                               readRegularFile(bundle.metaFile(), DocumentSizeLimits::meta));
    } catch (const std::exception& error) {
        kLog.info("not listing {}: {}", bundle.url().string(), error.what());
        return std::nullopt;
    }
    double edited = meta.duration;
    try {
        edited = EditTimeline{ProjectBundle::readEdits(bundle.editsFile()).slices}.outputDuration();
    } catch (const std::exception& error) {
        kLog.info("{} lists its recorded length: {}", bundle.url().string(), error.what());
    }
    return LibraryItem::make(bundle, std::move(meta), edited);
}

std::vector<LibraryItem> scanLibrary(const std::filesystem::path& folder) {
    std::vector<LibraryItem> items;
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const std::filesystem::path& entry = entries->path();
        if (entry.extension() != ".mirovan")
            continue;
        if (auto item = readLibraryItem(ProjectBundle(entry)))
            items.push_back(std::move(*item));
    }
    std::stable_sort(items.begin(), items.end(), [](const LibraryItem& a, const LibraryItem& b) {
        return a.meta.createdAt.secondsSinceReferenceDate > b.meta.createdAt.secondsSinceReferenceDate;
    });
    return items;
}

}  // namespace mirovan
