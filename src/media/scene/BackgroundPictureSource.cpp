/*
 * Gathers the background pictures for a look: the wallpaper is asked for afresh on each call,
 * while custom pictures come from a short list ordered by last use. A path not in the list is read
 * on the spot, so that call waits for the file.
 */
#include "media/scene/BackgroundPictureSource.h"

#include <algorithm>
#include <stdexcept>

#include "media/scene/ImageFileURL.h"
#include "media/scene/StageImage.h"

namespace mirovan {

BackgroundPictureSource::BackgroundPictureSource(std::function<WallpaperPicture()> wallpaper)
    : m_wallpaper(std::move(wallpaper)) {
    if (!m_wallpaper)
        throw std::invalid_argument("BackgroundPictureSource needs the wallpaper");
}

BackgroundPictures BackgroundPictureSource::pictures(const Appearance& look) {
    BackgroundPictures pictures;
    const WallpaperPicture wallpaper = m_wallpaper();
    if (wallpaper.image && !wallpaper.image->isNull())
        pictures.wallpaper = *wallpaper.image;
    pictures.isWallpaperLoading = wallpaper.isLoading;
    if (look.backgroundKind == BackgroundKind::image && look.imagePath && !look.imagePath->empty())
        pictures.customImage = heldImage(*look.imagePath);
    return pictures;
}

std::optional<QImage> BackgroundPictureSource::heldImage(const std::string& path) {
    const auto held = std::find_if(m_held.begin(), m_held.end(), [&](const Held& entry) { return entry.path == path; });
    if (held != m_held.end()) {
        // Moves the entry found to the end and keeps the others in order: a, b, c becomes b, c, a.
        std::rotate(held, held + 1, m_held.end());
        return m_held.back().image;
    }
    // Read here and now, as the stage itself does, so that a renderer made right after
    // the look changed already shows the new picture.
    Held entry{path, loadBackgroundImage(path)};
    // The front entry is the one unused for longest. Failed reads are held as well, so a path that
    // gave no picture is not read again until it drops out.
    if (m_held.size() >= kHeldPictures)
        m_held.erase(m_held.begin());
    m_held.push_back(std::move(entry));
    return m_held.back().image;
}

std::optional<QImage> BackgroundPictureSource::loadBackgroundImage(const std::optional<std::string>& path) {
    if (!path)
        return std::nullopt;
    const auto file = imageFileURL(std::filesystem::path(*path));
    if (!file)
        return std::nullopt;
    return readStageImage(*file, {kLongestSide, kLongestSide});
}

}  // namespace mirovan
