#pragma once

#include <filesystem>
#include <functional>

#include "model/look/Appearance.h"

namespace mirovan {

class DeviceFrameService;

// What an import needs: the frame service and the look at the time of the import.
struct VideoImporter {
    DeviceFrameService& frames;
    Appearance look;
};

// Stand-in until video import is built: keeps the importer factory and the completion the
// root model hands it; there is no pending video.
class VideoImportFlow {
public:
    VideoImportFlow(std::function<VideoImporter()> importer,
                    std::function<void(const std::filesystem::path&)> onImported)
        : importer(std::move(importer)), onImported(std::move(onImported)) {}

    std::function<VideoImporter()> importer;
    std::function<void(const std::filesystem::path&)> onImported;
};

}  // namespace mirovan
