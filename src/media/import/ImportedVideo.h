#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <QImage>

#include "platform/core/Geometry.h"

namespace mirovan {

// A screen recording chosen for import, as probed: never copied or changed by probing.
struct ImportedVideo {
    std::filesystem::path url;
    Size size;              // as shown (turned by its display matrix), whole pixels
    double duration = 0;    // seconds, above 0
    double frameRate = 0;   // nominal
    bool hasAudio = false;
    std::optional<QImage> thumbnail;

    // Reads the file's first video track. Only the containers the segment readers play
    // are opened (MPEG-4 and QuickTime among the video ones): anything else, a file
    // without video and one without duration fail with VideoImportError::noVideo; a
    // pipe, a device or a folder with notRegularFile, an empty file with empty, frames
    // typically more than a second apart with tooFewPictures; a file that cannot be
    // opened at all with the system's error. Blocking: run it off the main thread.
    static ImportedVideo load(const std::filesystem::path& url);

    // The file extensions of the movies `load` opens (the QuickTime family of MPEG-4
    // and QuickTime movies), lower case, for the open panel's filter.
    static const std::vector<std::string>& fileExtensions();
};

}  // namespace mirovan
