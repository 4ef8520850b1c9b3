/*
 * Gathers a movie's size in bytes and the shorter side of its picture, each 0 when it can't be
 * read, and leaves the list of targets to CompressionTarget::choices.
 */
#include "editor/export/CompressionChoices.h"

#include <algorithm>

#include "media/project/MediaInput.h"

namespace mirovan {

std::vector<CompressionTarget> compressionChoices(const std::filesystem::path& movie) {
    std::error_code error;
    const auto size = std::filesystem::file_size(movie, error);
    const int64_t bytes = error ? 0 : int64_t(size);
    int shortSide = 0;
    try {
        MediaInput input{ConfinedPath(movie)};
        if (const int video = input.firstStream(AVMEDIA_TYPE_VIDEO); video >= 0) {
            const AVCodecParameters* codec = input.stream(video)->codecpar;
            // Orientation makes no difference: 1920 by 1080 and 1080 by 1920 both give 1080.
            shortSide = std::max(0, std::min(codec->width, codec->height));
        }
    } catch (const std::exception&) {
        // Unreadable: no "For Sharing" entry.
    }
    return CompressionTarget::choices(bytes, shortSide);
}

}  // namespace mirovan
