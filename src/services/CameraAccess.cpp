/*
 * Walks the device folder and stops at the first video node this account may read and write;
 * permissions are tested without opening the camera.
 */
#include "services/CameraAccess.h"

#include <unistd.h>

namespace mirovan {

CameraAccess cameraAccess(const std::filesystem::path& devices) {
    bool found = false;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(devices, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        // Kept apart from error, so a node that cannot be examined is skipped without ending the
        // walk.
        std::error_code kindError;
        if (!name.starts_with("video") || !entry->is_character_file(kindError))
            continue;
        found = true;
        if (::access(entry->path().c_str(), R_OK | W_OK) == 0)
            return CameraAccess::granted;
    }
    return found ? CameraAccess::denied : CameraAccess::absent;
}

}  // namespace mirovan
