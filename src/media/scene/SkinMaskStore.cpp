/*
 * Derives a silhouette, a cleaned back picture and up to two screen masks from a skin's pictures,
 * and keeps them as PNG files. cachedMasks only reads the folder that maskFolder names, while
 * generateMasks decodes the pictures, computes the masks, stores them there and returns them from
 * memory. The silhouette file doubles as the mark that a folder has been generated; the screen
 * masks are optional because they need an overlay. ensureMasks and screenMaskThumbnail start a
 * generation when the file they look for is absent.
 */
#include "media/scene/SkinMaskStore.h"

#include <sys/stat.h>

#include <QImageWriter>
#include <QString>

#include "media/scene/SkinImageLoader.h"
#include "model/phone/AlphaFloodFill.h"
#include "platform/core/Log.h"
#include "platform/core/Uuid.h"
#include "platform/qt/StandardFolders.h"

namespace fs = std::filesystem;

namespace mirovan {

namespace {

const LogCategory kSkinMaskStoreLog("SkinMaskStore");

QString qtPath(const fs::path& path) { return QString::fromStdString(path.string()); }

// Whole seconds since 1970, the fraction cut off toward zero.
std::optional<long long> modificationSeconds(const fs::path& file) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0)
        return std::nullopt;
    long long seconds = status.st_mtim.tv_sec;
    // tv_sec is rounded down and tv_nsec counts up from it, so times before 1970 need a step up:
    // 1.5 seconds before is stored as -2 s plus 500000000 ns and gives -1.
    if (seconds < 0 && status.st_mtim.tv_nsec > 0)
        ++seconds;
    return seconds;
}

// Alpha is the last of each pixel's four bytes, so pixel 2 takes byte 11.
std::vector<uint8_t> alphaPlane(const ByteImage& rgba) {
    std::vector<uint8_t> alpha(rgba.bytes.size() / 4);
    for (size_t pixel = 0; pixel < alpha.size(); ++pixel)
        alpha[pixel] = rgba.bytes[pixel * 4 + 3];
    return alpha;
}

// One byte per pixel in packed rows. It carries the overlay's alpha and both screen masks, whose
// size may differ from the back picture's.
struct GrayPlane {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bytes;
};

bool writePng(const QImage& image, const fs::path& file) {
    QImageWriter writer(qtPath(file), "png");
    return writer.write(image);
}

}  // namespace

SkinMaskStore::SkinMaskStore(fs::path directory) : m_directory(std::move(directory)) {}

SkinMaskStore SkinMaskStore::standard() {
    try {
        return SkinMaskStore(StandardFolders::caches() / "SkinMasks");
    } catch (const fs::filesystem_error& error) {
        // An empty directory stands for no disk cache: cachedMasks then returns null and
        // generateMasks skips the writing.
        kSkinMaskStoreLog.warning("no cache folder for skin masks: {}", error.what());
        return SkinMaskStore(fs::path());
    }
}

fs::path SkinMaskStore::fileName(File file) {
    switch (file) {
    case File::silhouette:
        return "silhouette.png";
    case File::backWithoutCamera:
        return "backWithoutCamera.png";
    case File::screenMask:
        return "screenMask.png";
    case File::screenMaskWithoutCamera:
        return "screenMaskWithoutCamera.png";
    }
    return {};
}

// The times are read anew on each call, so a picture with a new time leads to a new folder. Id "a"
// with a back picture at 1700000000 and no overlay gives "a-1700000000"; a file whose time cannot
// be read adds no part to the name.
fs::path SkinMaskStore::maskFolder(const DeviceSkin& skin) const {
    std::string name = skin.id;
    if (const auto seconds = modificationSeconds(skin.backImagePath))
        name += "-" + std::to_string(*seconds);
    if (skin.overlayImagePath)
        if (const auto seconds = modificationSeconds(*skin.overlayImagePath))
            name += "-" + std::to_string(*seconds);
    return m_directory / name;
}

std::optional<QImage> SkinMaskStore::loadFile(File file, bool isMask, const fs::path& folder) const {
    const auto image = SkinImageLoader::image(folder / fileName(file));
    if (!image)
        return std::nullopt;
    if (!isMask)
        return image->convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Mask files store opacity as brightness, so the gray level is turned back into alpha here.
    const auto gray = grayPixels(*image);
    if (!gray)
        return std::nullopt;
    return alphaMaskImage(gray->width, gray->height, gray->bytes);
}

std::shared_ptr<const SkinMasks> SkinMaskStore::cachedMasks(const DeviceSkin& skin) const {
    if (m_directory.empty())
        return nullptr;
    const fs::path folder = maskFolder(skin);
    auto silhouette = loadFile(File::silhouette, true, folder);
    if (!silhouette)
        return nullptr;
    auto back = loadFile(File::backWithoutCamera, false, folder);
    if (!back)
        return nullptr;
    // Only the silhouette and the back are required; a screen mask that does not load leaves its
    // optional empty, as for a skin without an overlay.
    return std::make_shared<const SkinMasks>(SkinMasks{std::move(*silhouette), std::move(*back),
                                                       loadFile(File::screenMask, true, folder),
                                                       loadFile(File::screenMaskWithoutCamera, true, folder)});
}

std::shared_ptr<const SkinMasks> SkinMaskStore::generateMasks(const DeviceSkin& skin) const {
    const auto back = SkinImageLoader::image(skin.backImagePath);
    if (!back)
        return nullptr;
    auto rgba = rgbaPixels(*back);
    if (!rgba)
        return nullptr;
    const int width = rgba->width, height = rgba->height;
    const auto pixelCount = rgba->bytes.size() / 4;
    // A separate copy, since the pixels in `rgba` are partly erased further down.
    const std::vector<uint8_t> alpha = alphaPlane(*rgba);

    // An overlay that cannot be decoded counts as none: the other masks are still made.
    std::optional<GrayPlane> overlay;
    if (skin.overlayImagePath)
        if (const auto image = SkinImageLoader::image(*skin.overlayImagePath))
            if (const auto overlayRGBA = rgbaPixels(*image))
                overlay = GrayPlane{overlayRGBA->width, overlayRGBA->height, alphaPlane(*overlayRGBA)};

    // Starts solid and cuts out just the pixels marked as outside, so clear pixels that are not
    // marked still belong to the silhouette.
    std::vector<uint8_t> silhouette(pixelCount, 255);
    const std::vector<bool> outside = borderRegion(width, height, alpha);
    for (size_t pixel = 0; pixel < outside.size(); ++pixel)
        if (outside[pixel])
            silhouette[pixel] = 0;

    std::optional<GrayPlane> screen, screenWithoutCamera;
    if (overlay) {
        const std::vector<bool> frame = borderRegionNonZero(overlay->width, overlay->height, overlay->bytes);
        // Both masks start as copies of the overlay for its size; the loop then overwrites every
        // byte.
        screen = screenWithoutCamera = GrayPlane{overlay->width, overlay->height, overlay->bytes};
        for (size_t pixel = 0; pixel < overlay->bytes.size(); ++pixel) {
            // The screen shows where the overlay is clear: overlay alpha 64 gives 191. An opaque
            // pixel not marked in `frame` gives 0 in the first mask but 255 in the second, which
            // removes the camera from it.
            const auto shown = static_cast<uint8_t>(255 - overlay->bytes[pixel]);
            screen->bytes[pixel] = shown;
            screenWithoutCamera->bytes[pixel] = frame[pixel] ? shown : 255;
        }
    }

    // What is still non-zero here is erased from the back picture. All four bytes go to 0 because
    // premultiplied colour must not exceed its alpha.
    const std::vector<uint8_t> islands = clearBorderConnected(width, height, alpha);
    for (size_t pixel = 0; pixel < islands.size(); ++pixel)
        if (islands[pixel] != 0)
            std::fill_n(rgba->bytes.begin() + static_cast<std::ptrdiff_t>(pixel * 4), 4, uint8_t{0});

    auto colour = colourImage(*rgba);
    auto silhouetteMask = alphaMaskImage(width, height, silhouette);
    // Checked before anything is written, so a failed conversion leaves the cache as it was.
    if (!colour || !silhouetteMask)
        return nullptr;

    if (!m_directory.empty()) {
        // Written whole under a temporary name, then moved into place, so readers never
        // see a half-written folder.
        const fs::path finalFolder = maskFolder(skin);
        // Placed inside the cache folder so that the rename stays on one file system, and named at
        // random so that concurrent calls do not share a folder.
        const fs::path temporary = m_directory / Uuid::random().text();
        std::error_code error;
        fs::create_directories(temporary, error);
        // Without a folder to write to, the masks are still returned from memory.
        if (!error) {
            writePng(*colour, temporary / fileName(File::backWithoutCamera));
            if (screen)
                if (const auto image = grayImage(screen->width, screen->height, screen->bytes))
                    writePng(*image, temporary / fileName(File::screenMask));
            if (screenWithoutCamera)
                if (const auto image =
                        grayImage(screenWithoutCamera->width, screenWithoutCamera->height, screenWithoutCamera->bytes))
                    writePng(*image, temporary / fileName(File::screenMaskWithoutCamera));
            if (const auto image = grayImage(width, height, silhouette))
                writePng(*image, temporary / fileName(File::silhouette));
            // A rename cannot replace a folder that has files in it, so the earlier one is removed
            // first. If the rename fails, the last call deletes the leftover; after a successful
            // rename the temporary path is gone and that call does nothing.
            fs::remove_all(finalFolder, error);
            fs::rename(temporary, finalFolder, error);
            fs::remove_all(temporary, error);
        }
    }

    // Gives the same alpha-only form that loadFile makes from the gray files.
    const auto maskOf = [](const std::optional<GrayPlane>& plane) -> std::optional<QImage> {
        if (!plane)
            return std::nullopt;
        return alphaMaskImage(plane->width, plane->height, plane->bytes);
    };
    return std::make_shared<const SkinMasks>(
        SkinMasks{std::move(*silhouetteMask), std::move(*colour), maskOf(screen), maskOf(screenWithoutCamera)});
}

void SkinMaskStore::ensureMasks(const DeviceSkin& skin) const {
    std::error_code error;
    // With the error_code overload a failed lookup does not throw but counts as missing, which
    // leads to a generation.
    if (!fs::exists(maskFolder(skin) / fileName(File::silhouette), error))
        generateMasks(skin);
}

std::optional<QImage> SkinMaskStore::screenMaskThumbnail(const DeviceSkin& skin, int maxPixelSize) const {
    if (m_directory.empty())
        return std::nullopt;
    const fs::path file = maskFolder(skin) / fileName(File::screenMask);
    std::error_code error;
    // Without an overlay this file never appears, but ensureMasks looks for the silhouette, so the
    // masks are not computed again on each request and the decoding below gives nothing.
    if (!fs::exists(file, error))
        ensureMasks(skin);
    const auto picture = SkinImageLoader::downsampledImage(file, maxPixelSize);
    if (!picture)
        return std::nullopt;
    const auto gray = grayPixels(picture->image);
    if (!gray)
        return std::nullopt;
    return alphaMaskImage(gray->width, gray->height, gray->bytes);
}

}  // namespace mirovan
