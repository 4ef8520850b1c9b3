#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QImage>

#include "media/scene/paint/BackgroundPainter.h"
#include "model/look/Appearance.h"

namespace mirovan {

// The desktop wallpaper as its provider holds it right now.
struct WallpaperPicture {
    std::shared_ptr<const QImage> image;
    bool isLoading = false;
};

// The one place every renderer takes a look's background pictures from (the stage, its
// screenshots and recordings, the editor's preview and export, the agent's renders), so
// that they all show the same wallpaper and the same custom picture. The custom picture
// is read on first use of its path and kept for the renderers that follow. Main thread.
class BackgroundPictureSource {
public:
    // The few custom pictures kept: the stage's look and an editor's or two.
    static constexpr size_t kHeldPictures = 3;
    // Pictures are decoded at most this many pixels on a side, enough for a 4K movie.
    static constexpr double kLongestSide = 4096;

    explicit BackgroundPictureSource(std::function<WallpaperPicture()> wallpaper);

    // The wallpaper (for the wallpaper kind) and the look's own picture (for the image
    // kind); a picture that cannot be read is left out.
    BackgroundPictures pictures(const Appearance& look);

    // Reads a look's own picture: nothing without a path, for a file `imageFileURL`
    // refuses (a folder, a missing file, an extension outside its list) or one that does
    // not decode. Any thread.
    static std::optional<QImage> loadBackgroundImage(const std::optional<std::string>& path);

private:
    struct Held {
        std::string path;
        std::optional<QImage> image;
    };
    std::optional<QImage> heldImage(const std::string& path);

    std::function<WallpaperPicture()> m_wallpaper;
    std::vector<Held> m_held;  // most recently used last
};

}  // namespace mirovan
