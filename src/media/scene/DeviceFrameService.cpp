#include "media/scene/DeviceFrameService.h"

#include <algorithm>
#include <unordered_set>

#include "model/look/NaturalOrder.h"

#include <QImageReader>
#include <QString>

namespace fs = std::filesystem;

namespace mirovan {

namespace {

constexpr double kDefaultAspect = 6.0 / 13.0;

double aspectOf(Size size) {
    return size.width > 0 && size.height > 0 ? size.width / size.height : kDefaultAspect;
}

}  // namespace

DeviceFrameService::DeviceFrameService(MainExecutor& main, Executor& background, const std::vector<fs::path>& skinRoots,
                                       SkinMaskStore maskStore)
    : m_main(main), m_background(background), m_maskStore(std::move(maskStore)) {
    discoverSkins(skinRoots);
}

DeviceFrameService::~DeviceFrameService() = default;

std::vector<fs::path> DeviceFrameService::standardSkinRoots(const std::optional<fs::path>& resources) {
    std::vector<fs::path> roots;
    if (resources)
        roots.push_back(*resources / "skins");
    const auto sdk = DeviceSkin::sdkSkinRootsOfProcess();
    roots.insert(roots.end(), sdk.begin(), sdk.end());
    return roots;
}

void DeviceFrameService::discoverSkins(const std::vector<fs::path>& roots) {
    std::vector<DeviceSkin> found;
    std::unordered_set<std::string> seen;
    for (const auto& root : roots) {
        std::error_code error;
        if (!fs::exists(root, error))
            continue;
        for (auto& skin : DeviceSkin::skinsInRoot(root))
            if (seen.insert(skin.id).second)
                found.push_back(std::move(skin));
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const DeviceSkin& a, const DeviceSkin& b) { return naturalLess(a.id, b.id); });
    const bool any = !found.empty();
    m_skins.set(std::move(found));
    m_hasSkins.set(any);
}

ResolvedFrame DeviceFrameService::resolvedFrame(const FrameViewerState& viewer, const Appearance& look) {
    if (viewer.isShowingIPhone)
        return {ResolvedFrame::IPhone{look.genericFrame,
                                      IPhoneDisplay::forVideoSize(viewer.videoSize.width, viewer.videoSize.height)}};
    const double aspect = orientedAspect(viewer.displayRotation, aspectOf(viewer.videoSize));
    if (const auto skin = DeviceSkin::matching(look.frameSelection, viewer.deviceModel, m_skins.get(), aspect)) {
        if (auto loaded = images(*skin))
            return {ResolvedFrame::Skin{skin->rotated(viewer.displayRotation), std::move(*loaded)}};
    }
    std::optional<DisplayCutout> cutout = viewer.displayCutout;
    if (viewer.displayRotation != ScreenRotation::natural) {
        if (!cutout)
            cutout = DisplayCutout{0.5, 0.081, 0.07, 0.07, viewer.displayRotation};
        cutout->rotation = viewer.displayRotation;
    }
    return {ResolvedFrame::Generic{look.genericFrame, cutout}};
}

std::optional<SkinImages> DeviceFrameService::images(const DeviceSkin& skin) {
    auto back = backImage(skin.backImagePath);
    if (!back)
        return std::nullopt;
    const auto masks = m_masks.find(skin.id);
    if (masks == m_masks.end()) {
        requestMasks(skin);
        return SkinImages{std::move(*back), nullptr};
    }
    return SkinImages{std::move(*back), masks->second};
}

bool DeviceFrameService::isResting(const fs::path& file) const {
    const auto failed = m_failedFiles.find(file);
    return failed != m_failedFiles.end() && m_main.now() - failed->second < kRetryFailedAfter;
}

void DeviceFrameService::markFailed(const fs::path& file) { m_failedFiles[file] = m_main.now(); }

std::optional<QImage> DeviceFrameService::backImage(const fs::path& file) {
    const auto cached = std::find_if(m_images.begin(), m_images.end(), [&](const auto& entry) { return entry.first == file; });
    if (cached != m_images.end()) {
        m_images.splice(m_images.begin(), m_images, cached);
        return cached->second;
    }
    if (isResting(file))
        return std::nullopt;
    QImageReader reader(QString::fromStdString(file.string()));
    reader.setAutoTransform(false);
    const QImage image = reader.read();
    if (image.isNull()) {
        markFailed(file);
        return std::nullopt;
    }
    m_failedFiles.erase(file);
    m_images.emplace_front(file, image);
    if (m_images.size() > kImageLimit)
        m_images.pop_back();
    return image;
}

void DeviceFrameService::requestMasks(const DeviceSkin& skin) {
    if (!m_pendingIDs.insert(skin.id).second)
        return;
    m_background.post([store = m_maskStore, skin, alive = lifetime(), &main = m_main] {
        std::shared_ptr<const SkinMasks> masks = store.cachedMasks(skin);
        if (!masks)
            masks = store.generateMasks(skin);
        main.post([alive, id = skin.id, masks] {
            const auto owner = alive.lock();
            if (!owner)
                return;
            DeviceFrameService& service = **owner;
            service.m_pendingIDs.erase(id);
            if (!masks)
                return;
            if (service.m_masks.size() >= kMaskLimit)
                service.m_masks.clear();
            service.m_masks[id] = masks;
            service.m_masksChanged.notify();
        });
    });
}

std::optional<SkinPicture> DeviceFrameService::thumbnail(const DeviceSkin& skin) {
    if (const auto found = m_thumbnails.find(skin.id); found != m_thumbnails.end())
        return found->second;
    if (isResting(skin.backImagePath))
        return std::nullopt;
    auto picture = SkinImageLoader::downsampledImage(skin.backImagePath, kThumbnailPixels);
    if (!picture) {
        markFailed(skin.backImagePath);
        return std::nullopt;
    }
    m_failedFiles.erase(skin.backImagePath);
    m_thumbnails.emplace(skin.id, *picture);
    return picture;
}

std::optional<QImage> DeviceFrameService::thumbnailMask(const DeviceSkin& skin) {
    if (const auto found = m_thumbnailMasks.find(skin.id); found != m_thumbnailMasks.end())
        return found->second;
    if (!m_pendingThumbnailMasks.insert(skin.id).second)
        return std::nullopt;
    m_background.post([store = m_maskStore, skin, alive = lifetime(), &main = m_main] {
        std::optional<QImage> mask = store.screenMaskThumbnail(skin, kThumbnailPixels);
        main.post([alive, id = skin.id, mask = std::move(mask)] {
            const auto owner = alive.lock();
            if (!owner)
                return;
            DeviceFrameService& service = **owner;
            service.m_pendingThumbnailMasks.erase(id);
            if (!mask)
                return;
            service.m_thumbnailMasks[id] = *mask;
            service.m_thumbnailMasksChanged.notify();
        });
    });
    return std::nullopt;
}

void DeviceFrameService::prewarmMasks(Size videoSize) {
    auto fitting = DeviceSkin::filterByAspect(m_skins.get(), aspectOf(videoSize));
    if (fitting.empty())
        return;
    m_background.post([store = m_maskStore, skins = std::move(fitting)] {
        for (const auto& skin : skins)
            store.ensureMasks(skin);
    });
}

}  // namespace mirovan
