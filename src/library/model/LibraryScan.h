#pragma once

#include <filesystem>
#include <vector>

#include "library/model/LibraryItem.h"

namespace mirovan {

// Every readable project directly inside `folder`, latest creation first (equal dates
// keep the listing's order). Entries whose name ends in exactly ".mirovan" are read;
// a bundle without a decodable "meta.json" is left out, one without a readable
// "project.json" gets its recorded length. Documents are read as regular files within
// their size limits, so a pipe, a device or an oversized file costs nothing. Blocks on
// the file system: call it off the main thread. Never throws for a file's content.
std::vector<LibraryItem> scanLibrary(const std::filesystem::path& folder);

// The item for one bundle, or none when its "meta.json" cannot be read or decoded.
std::optional<LibraryItem> readLibraryItem(const ProjectBundle& bundle);

}  // namespace mirovan
