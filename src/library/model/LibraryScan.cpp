/*
 * Scans the library folder in two passes: the first decodes each bundle's metadata and sorts by
 * creation date, the second reads the edit documents to replace recorded lengths with edited ones.
 * Between them, and before large documents, the caller's callback gets the list as it stands. It
 * runs on the scanning thread with references to the working vectors, so it must copy what it
 * wants to keep.
 */
#include "library/model/LibraryScan.h"

#include <algorithm>
#include <numeric>

#include "model/project/edit/EditTimeline.h"
#include "model/project/edit/ProjectEdits.h"
#include "platform/core/JsonCoding.h"
#include "platform/core/Log.h"
#include "platform/core/RegularFile.h"

namespace mirovan {
namespace {

const LogCategory kScanLog("LibraryModel");

// An edit document this large takes a noticeable while to decode.
constexpr uintmax_t kLargeDocument = 1 << 20;

std::optional<LibraryItem> readListedItem(const ProjectBundle& bundle) {
    ProjectMeta meta;
    try {
        meta = decodeJsonDocument<ProjectMeta>("meta.json",
                                               readRegularFile(bundle.metaFile(), DocumentSizeLimits::meta));
    } catch (const std::exception& error) {
        kScanLog.info("not listing {}: {}", bundle.url().string(), error.what());
        return std::nullopt;
    }
    // Taken out first: `meta` is moved in the call below, and the order in which arguments are
    // initialised is unspecified.
    const double recorded = meta.duration;
    return LibraryItem::make(bundle, std::move(meta), recorded);
}

// The edited length, or the recorded one when the edit document cannot be read.
double editedDuration(const LibraryItem& item) {
    try {
        return EditTimeline{ProjectBundle::readEdits(item.bundle.editsFile()).slices}.outputDuration();
    } catch (const std::exception& error) {
        kScanLog.info("{} lists its recorded length: {}", item.bundle.url().string(), error.what());
        return item.meta.duration;
    }
}

}  // namespace

std::optional<LibraryItem> readLibraryItem(const ProjectBundle& bundle) {
    auto item = readListedItem(bundle);
    if (item)
        item->editedDuration = editedDuration(*item);
    return item;
}

std::vector<LibraryItem> scanLibrary(const std::filesystem::path& folder, const ListedSoFar& listed) {
    std::vector<LibraryItem> items;
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    // `increment` reports through `error` where `++` would throw. A missing folder gives an empty
    // list, and a failure midway ends the loop with the items found so far.
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const std::filesystem::path& entry = entries->path();
        if (entry.extension() != ".mirovan")
            continue;
        if (auto item = readListedItem(ProjectBundle(entry)))
            items.push_back(std::move(*item));
    }
    std::stable_sort(items.begin(), items.end(), [](const LibraryItem& a, const LibraryItem& b) {
        return a.meta.createdAt.secondsSinceReferenceDate > b.meta.createdAt.secondsSinceReferenceDate;
    });
    std::vector<bool> lengthRead(items.size(), false);
    if (listed && !items.empty())
        listed(items, lengthRead);

    std::vector<uintmax_t> sizes;
    sizes.reserve(items.size());
    for (const LibraryItem& item : items) {
        std::error_code unknown;
        const uintmax_t size = std::filesystem::file_size(item.bundle.editsFile().full(), unknown);
        // An edit document whose size cannot be had counts as 0 and is tried among the first.
        sizes.push_back(unknown ? 0 : size);
    }
    // Sorts indices, not items, so `items` keeps its date order and `lengthRead` stays aligned
    // with it.
    std::vector<size_t> order(items.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return sizes[a] < sizes[b]; });
    bool untold = false;
    for (const size_t index : order) {
        // With documents of 10 KB, 2 MB and 3 MB, the list is told before the second and again
        // before the third. When the first one is already large nothing is told, since the call
        // above gave that same state.
        if (listed && untold && sizes[index] >= kLargeDocument) {
            listed(items, lengthRead);
            untold = false;
        }
        items[index].editedDuration = editedDuration(items[index]);
        lengthRead[index] = true;
        untold = true;
    }
    return items;
}

}  // namespace mirovan
