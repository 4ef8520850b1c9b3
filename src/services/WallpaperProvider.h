#pragma once

#include <QImage>
#include <QPointer>
#include <QScreen>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "media/scene/BackgroundPictureSource.h"
#include "platform/core/Geometry.h"
#include "platform/core/MainExecutor.h"
#include "platform/core/Signal.h"

namespace mirovan {

// Whether the exact desktop can be captured. No such capture exists here, so the
// provider always reads the desktop's own wallpaper setting and stays `notGranted`.
enum class WallpaperAccess { granted, notGranted, needsRelaunch };

// What a reload asks for: the screen's size in pixels and its appearance.
struct WallpaperRequest {
    Size screen{1920, 1080};
    bool dark = false;
    friend bool operator==(const WallpaperRequest&, const WallpaperRequest&) = default;
};

// The wallpaper file a reload found, with what tells a changed file from the same one.
struct WallpaperFile {
    std::filesystem::path path;
    uint64_t size = 0;
    int64_t modified = 0;
    WallpaperRequest request;
    friend bool operator==(const WallpaperFile&, const WallpaperFile&) = default;
};

// The desktop's wallpaper as a picture, for the stage's wallpaper background. Main
// thread; the setting and the picture are read on the background executor (as regular
// files, within a size and an allocation cap), and the newest reload wins. A reload
// that finds the same file (path, size, date and appearance) publishes nothing new.
class WallpaperProvider {
public:
    struct Services {
        MainExecutor& main;
        Executor& background;
        // Evaluated on the main thread at each reload, for the screen asked for (none:
        // the primary screen).
        std::function<WallpaperRequest(const QScreen*)> request = requestFor;
        // Blocking: the file the desktop shows, none when it keeps no picture.
        std::function<std::optional<WallpaperFile>(const WallpaperRequest&)> locate = locateDesktopWallpaper;
        // Blocking: the picture of a located file, none when it cannot be read.
        std::function<std::optional<QImage>(const WallpaperFile&)> load = loadWallpaper;
    };

    static constexpr uint64_t kFileLimit = 64 << 20;
    static constexpr int kAllocationLimitMiB = 256;

    explicit WallpaperProvider(Services services);
    ~WallpaperProvider();
    WallpaperProvider(const WallpaperProvider&) = delete;
    WallpaperProvider& operator=(const WallpaperProvider&) = delete;

    // Pointers, so a change is a new picture and no pixels are compared.
    Observed<std::shared_ptr<const QImage>> image;
    Observed<bool> isLoaded{false};
    Observed<WallpaperAccess> access{WallpaperAccess::notGranted};
    // The picture is the wallpaper itself.
    Observed<bool> isExact{false};

    // The picture as the renderers take it: what is held, and whether a read is still due.
    WallpaperPicture picture() const { return {image.get(), !isLoaded.get()}; }

    // Reads the wallpaper again; the read in flight is superseded.
    void reload();
    // The screen whose wallpaper is wanted: the stage window's. The caller reloads after.
    void setScreen(QScreen* screen) { m_screen = screen; }
    QScreen* screen() const { return m_screen; }

    // The screen's size in pixels (the primary screen's when none is given or it is
    // gone) and whether the palette is dark.
    static WallpaperRequest requestFor(const QScreen* screen);
    static std::optional<WallpaperFile> locateDesktopWallpaper(const WallpaperRequest& request);
    static std::optional<QImage> loadWallpaper(const WallpaperFile& file);

private:
    using Self = std::weak_ptr<WallpaperProvider*>;
    void publish(uint64_t generation, std::optional<WallpaperFile> file, std::optional<QImage> picture,
                 bool unchanged);

    Services m_services;
    uint64_t m_generation = 0;
    std::optional<WallpaperFile> m_shown;
    QPointer<QScreen> m_screen;
    std::shared_ptr<WallpaperProvider*> m_self;
};

}  // namespace mirovan
