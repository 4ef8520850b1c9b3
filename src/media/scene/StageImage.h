#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <QImage>

#include "platform/core/Geometry.h"

namespace mirovan {

// The largest picture file a look may name, and the most memory its decoding may take.
constexpr uint64_t kStageImageFileLimit = 64ull << 20;
constexpr int kStageImageDecodeLimitMiB = 256;

// Reads a picture a look or document names: only a regular file, its last component
// not a link, within the size limits, decoded at most `fit` pixels (keeping its aspect)
// and premultiplied. Nothing when it cannot be read. Any thread.
std::optional<QImage> readStageImage(const std::filesystem::path& path, Size fit);

}  // namespace mirovan
