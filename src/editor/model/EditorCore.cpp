#include "editor/model/EditorCore.h"

#include <algorithm>

namespace mirovan {

double EditorCore::maskTime(const MaskRegion& mask) const {
    return std::min(std::max(mask.start, playheadSourceTime()), mask.end);
}

std::optional<MaskRegion> EditorCore::storedMask(const Uuid& id) const {
    for (const MaskRegion& mask : edits().masks)
        if (mask.id == id)
            return mask;
    return std::nullopt;
}

double EditorCore::videoAspect() const {
    // The size is meta.json's claim, and pictures such as the pick highlight are sized by
    // it: no screen a phone records or a user imports is slimmer than 1:5 either way.
    constexpr double kSlimmest = 0.2;
    const Size size = content().meta.videoSize;
    return size.height > 0 ? std::clamp(size.width / size.height, kSlimmest, 1 / kSlimmest) : 1;
}

bool EditorCore::smartMasksInstalled() const {
    const EditorServices& s = services();
    return s.maskAnalysis && s.smartMaskSetup && s.smartMaskSetup->isInstalled().get();
}

std::shared_ptr<const SmartMaskFrames> EditorCore::shapeFrames(const MaskRegion& mask) const {
    if (!mask.shapeFile || !services().maskAnalysis)
        return nullptr;
    return services().maskAnalysis->frames(*mask.shapeFile, content());
}

}  // namespace mirovan
