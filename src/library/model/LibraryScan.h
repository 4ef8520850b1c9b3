#pragma once

#include <filesystem>
#include <functional>
#include <vector>

#include "library/model/LibraryItem.h"

namespace mirovan {

// Every readable project directly inside `folder`, latest creation first (equal dates
// keep the listing's order). Entries whose name ends in exactly ".mirovan" are read;
// a bundle without a decodable "meta.json" is left out, one without a readable
// "project.json" gets its recorded length. Documents are read as regular files within
// their size limits, so a pipe, a device or an oversized file costs nothing. Blocks on
// the file system: call it off the main thread. Never throws for a file's content.
//
// The list is known before the edit documents are read, smallest first: `listed` is
// told the list so far once every "meta.json" is in, and again before each large
// "project.json", so one huge document holds up only its own card's length. Items whose
// edit document is not read yet carry their recorded length and are marked in
// `lengthRead` as false. The returned list is the finished one.
using ListedSoFar = std::function<void(const std::vector<LibraryItem>& items, const std::vector<bool>& lengthRead)>;
std::vector<LibraryItem> scanLibrary(const std::filesystem::path& folder, const ListedSoFar& listed = {});

// The item for one bundle, or none when its "meta.json" cannot be read or decoded.
std::optional<LibraryItem> readLibraryItem(const ProjectBundle& bundle);

}  // namespace mirovan
