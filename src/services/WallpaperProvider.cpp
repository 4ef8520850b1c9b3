/*
 * Finds, decodes and publishes the desktop's wallpaper. A reload gathers the screen size and
 * appearance on the main thread, then posts a background job that locates the file and decodes it
 * only if it differs from the one shown. The job posts its result back to the main thread, where
 * publish updates the observed values. A generation number ties each result to its reload, so a
 * late one is dropped.
 */
#include "services/WallpaperProvider.h"

#include <sys/stat.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>
#include <QPalette>
#include <QScreen>

#include "services/wallpaper/DesktopWallpaperSetting.h"
#include "platform/core/Log.h"
#include "platform/core/RegularFile.h"

namespace mirovan {
namespace {

const LogCategory kWallpaperProviderLog("Wallpaper");

// Opens the file as a regular file (a FIFO or a device is never a picture) and reads it
// within the size limit.
std::string readPictureFile(const std::filesystem::path& path) {
    return readRegularFile(userChosenFile(path), WallpaperProvider::kFileLimit);
}

std::optional<WallpaperFile> describe(const std::filesystem::path& path, const WallpaperRequest& request) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    // The time is in nanoseconds: 2 s and 5 ns become 2000000005. The request is stored too, so a
    // new screen size or appearance makes the same file compare as different.
    return WallpaperFile{path, static_cast<uint64_t>(status.st_size),
                         static_cast<int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec, request};
}

}  // namespace

// Jobs hold weak references to m_self, which expire with the provider, so a result that arrives
// later finds nothing to call.
WallpaperProvider::WallpaperProvider(Services services)
    : m_services(std::move(services)), m_self(std::make_shared<WallpaperProvider*>(this)) {}

WallpaperProvider::~WallpaperProvider() = default;

WallpaperRequest WallpaperProvider::requestFor(const QScreen* screen) {
    WallpaperRequest request;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        // Qt gives the size in device-independent units: 1280x720 at a ratio of 1.5 becomes
        // 1920x1080.
        const QSize pixels = screen->size() * screen->devicePixelRatio();
        request.screen = {static_cast<double>(pixels.width()), static_cast<double>(pixels.height())};
    }
    // Lightness runs from 0 to 255, so the lower half counts as dark.
    request.dark = QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
    return request;
}

std::optional<WallpaperFile> WallpaperProvider::locateDesktopWallpaper(const WallpaperRequest& request) {
    const auto chosen = chosenWallpaperFile(WallpaperEnvironment::current(), request.dark);
    if (!chosen)
        return std::nullopt;
    std::filesystem::path picture = *chosen;
    if (chosen->extension() == ".xml") {
        try {
            const auto listed = pictureFromBackgroundList(readRegularFile(userChosenFile(*chosen), 1 << 20), request.screen);
            if (!listed)
                return std::nullopt;
            std::error_code error;
            // If the links cannot be resolved the listed path is kept, and describe decides
            // whether a regular file is there.
            picture = std::filesystem::canonical(*listed, error);
            if (error)
                picture = *listed;
        } catch (const std::exception& error) {
            kWallpaperProviderLog.info("no background list at {}: {}", chosen->string(), error.what());
            return std::nullopt;
        }
    }
    return describe(picture, request);
}

std::optional<QImage> WallpaperProvider::loadWallpaper(const WallpaperFile& file) {
    try {
        QByteArray bytes = QByteArray::fromStdString(readPictureFile(file.path));
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer);
        reader.setAllocationLimit(kAllocationLimitMiB);
        reader.setAutoTransform(true);
        // Vector pictures are drawn at the screen's size; others at their own.
        const QSize natural = reader.size();
        // Expanding covers the whole screen: a 100x100 drawing on a 1920x1080 screen is rendered
        // at 1920x1920.
        if (natural.isValid() && file.path.extension() == ".svg")
            reader.setScaledSize(natural.scaled(QSize(int(file.request.screen.width), int(file.request.screen.height)),
                                                Qt::KeepAspectRatioByExpanding));
        QImage picture = reader.read();
        if (picture.isNull()) {
            kWallpaperProviderLog.info("cannot read the wallpaper {}: {}", file.path.string(),
                                       reader.errorString().toStdString());
            return std::nullopt;
        }
        return picture;
    } catch (const std::exception& error) {
        kWallpaperProviderLog.info("cannot read the wallpaper {}: {}", file.path.string(), error.what());
        return std::nullopt;
    }
}

void WallpaperProvider::reload() {
    const uint64_t generation = ++m_generation;
    const WallpaperRequest request = m_services.request(m_screen.data());
    // The job works on copies and does not touch the provider. The copy of m_shown stays valid for
    // this generation, because results of older reloads no longer change it.
    m_services.background.post([self = Self(m_self), generation, request, shown = m_shown,
                                locate = m_services.locate, load = m_services.load, &main = m_services.main] {
        std::optional<WallpaperFile> file = locate(request);
        // Finding no file is not "unchanged": publish then clears the picture.
        const bool unchanged = file && file == shown;
        // The captures of the inner lambda are const; going through a shared pointer still lets it
        // move the picture out.
        auto picture = std::make_shared<std::optional<QImage>>();
        if (file && !unchanged)
            *picture = load(*file);
        main.post([self, generation, file, picture, unchanged] {
            if (const auto provider = self.lock())
                (*provider)->publish(generation, file, std::move(*picture), unchanged);
        });
    });
}

void WallpaperProvider::publish(uint64_t generation, std::optional<WallpaperFile> file, std::optional<QImage> picture,
                                bool unchanged) {
    if (generation != m_generation)
        return;
    if (!unchanged) {
        // Only a decoded picture is remembered, so a file that failed to load is tried again at
        // the next reload.
        m_shown = picture ? file : std::nullopt;
        image = picture ? std::make_shared<const QImage>(std::move(*picture)) : nullptr;
        isExact = picture.has_value();
    }
    // Set even when nothing was found, so that picture() stops reporting a read as due.
    isLoaded = true;
}

}  // namespace mirovan
