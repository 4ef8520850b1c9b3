#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include <QImage>

#include "media/scene/paint/SkinMasks.h"
#include "model/look/DeviceSkin.h"

namespace mirovan {

// Computes a skin's masks from its pictures and keeps them as PNG files in a cache
// folder, one subfolder per skin and picture version ("<id>-<back mtime>[-<overlay
// mtime>]"), so a changed picture is never matched with old masks. A subfolder is
// written under a temporary name and moved into place whole. Holds no state of its own:
// safe to copy and to use from any thread. Failures give nothing and are tried again on
// the next request.
class SkinMaskStore {
public:
    // Masks kept in `directory` (created when first written). An empty path keeps nothing
    // on disk.
    explicit SkinMaskStore(std::filesystem::path directory);
    // The desktop's cache folder for this program, subfolder "SkinMasks".
    static SkinMaskStore standard();

    const std::filesystem::path& directory() const { return m_directory; }
    std::filesystem::path maskFolder(const DeviceSkin& skin) const;

    std::shared_ptr<const SkinMasks> cachedMasks(const DeviceSkin& skin) const;
    // Computes the masks and writes them to the cache.
    std::shared_ptr<const SkinMasks> generateMasks(const DeviceSkin& skin) const;
    // Generates when the skin's cache folder has no silhouette yet.
    void ensureMasks(const DeviceSkin& skin) const;
    // The screen mask decoded with its longer side at most `maxPixelSize`; nothing for a
    // skin without an overlay.
    std::optional<QImage> screenMaskThumbnail(const DeviceSkin& skin, int maxPixelSize) const;

private:
    enum class File { silhouette, backWithoutCamera, screenMask, screenMaskWithoutCamera };
    static std::filesystem::path fileName(File file);
    std::optional<QImage> loadFile(File file, bool isMask, const std::filesystem::path& folder) const;

    std::filesystem::path m_directory;
};

}  // namespace mirovan
