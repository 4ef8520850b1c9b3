#pragma once

#include <filesystem>
#include <vector>

#include "model/project/edit/CompressionTarget.h"

namespace mirovan {

// The compressed copies offered for a written movie, from its size on disk and the
// shorter side of its first video track (0 when either cannot be read). Reads the
// file's header only; blocking: run it off the main thread.
std::vector<CompressionTarget> compressionChoices(const std::filesystem::path& movie);

}  // namespace mirovan
