/*
 * Finds device skins, loads their pictures and masks in the background and chooses the frame to
 * draw around a video. Lookups on the main thread do not wait: a miss starts a request and returns
 * what is at hand, and when the result arrives it is cached and a signal tells callers to ask
 * again. Sets of pending requests keep the same item from being loaded twice at once, and a
 * picture file that failed is left alone for a while. The caches, pending sets and failure times
 * change only on the main thread.
 */
#include "media/scene/DeviceFrameService.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "model/look/NaturalOrder.h"


namespace fs = std::filesystem;

namespace mirovan {

namespace {

constexpr double kDefaultAspect = 6.0 / 13.0;

// A size that is not yet known, with a zero side, gets the default shape instead of a division by
// zero.
double aspectOf(Size size) {
    return size.width > 0 && size.height > 0 ? size.width / size.height : kDefaultAspect;
}

}  // namespace

double FrameViewerState::fittingAspect() const { return orientedAspect(displayRotation, aspectOf(videoSize)); }

double FrameViewerState::previewAspect() const { return aspectOf(videoSize); }

DeviceFrameService::DeviceFrameService(MainExecutor& main, Executor& background, const std::vector<fs::path>& skinRoots,
                                       SkinMaskStore maskStore)
    : m_main(main), m_background(background), m_maskStore(std::move(maskStore)) {
    // Discovery runs after the constructor returns; until its result is applied the skin list
    // holds nothing from it, and prewarmMasks only remembers its size.
    inBackground([roots = skinRoots] { return discoverSkins(roots); },
                 [](DeviceFrameService& service, std::vector<DeviceSkin> skins) {
                     // Read before the list is moved away on the next lines.
                     const bool any = !skins.empty();
                     // Must be set before prewarmMasks runs below, which would otherwise only
                     // store the size again.
                     service.m_discovered = true;
                     service.m_skins.set(std::move(skins));
                     service.m_hasSkins.set(any);
                     service.m_skinsFound.notify();
                     if (const auto videoSize = std::exchange(service.m_prewarmWhenDiscovered, std::nullopt))
                         service.prewarmMasks(*videoSize);
                 });
}

DeviceFrameService::~DeviceFrameService() = default;

std::vector<fs::path> DeviceFrameService::standardSkinRoots(const std::optional<fs::path>& resources) {
    std::vector<fs::path> roots;
    if (resources)
        roots.push_back(*resources / "skins");
    // The bundled skins stand before the SDK's, and discoverSkins keeps the first skin of an id,
    // so the bundled one wins.
    const auto sdk = DeviceSkin::sdkSkinRootsOfProcess();
    roots.insert(roots.end(), sdk.begin(), sdk.end());
    return roots;
}

// Runs work on the background executor, then apply on the main one if the service still exists.
// work must not touch the service, so callers capture copies of what it needs. The main executor
// is held by reference and has to outlive the posted work.
template <class Work, class Apply>
void DeviceFrameService::inBackground(Work work, Apply apply) {
    m_background.post([work = std::move(work), apply = std::move(apply), alive = lifetime(), &main = m_main] {
        // work() is evaluated while this capture is built, so it still runs in the background;
        // only its result travels to the main thread.
        main.post([alive, apply, result = work()]() mutable {
            // The owner is checked on the main thread, right before use.
            if (const auto owner = alive.lock())
                apply(**owner, std::move(result));
        });
    });
}

std::vector<DeviceSkin> DeviceFrameService::discoverSkins(const std::vector<fs::path>& roots) {
    std::vector<DeviceSkin> found;
    std::unordered_set<std::string> seen;
    for (const auto& root : roots) {
        // With an error code, a root that cannot be examined is skipped instead of ending the
        // search with an exception.
        std::error_code error;
        if (!fs::exists(root, error))
            continue;
        for (auto& skin : DeviceSkin::skinsInRoot(root))
            if (seen.insert(skin.id).second)
                found.push_back(std::move(skin));
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const DeviceSkin& a, const DeviceSkin& b) { return naturalLess(a.id, b.id); });
    return found;
}

// Tries the iPhone frame first, then a matching skin, then the generic frame. The call can start
// loading, so the same arguments may give a better frame after the images signal.
ResolvedFrame DeviceFrameService::resolvedFrame(const FrameViewerState& viewer, const Appearance& look) {
    if (viewer.isShowingIPhone)
        return {ResolvedFrame::IPhone{look.genericFrame,
                                      IPhoneDisplay::forVideoSize(viewer.videoSize.width, viewer.videoSize.height)}};
    if (const auto skin = DeviceSkin::matching(look.frameSelection, viewer.deviceModel, m_skins.get(),
                                               viewer.fittingAspect())) {
        // While the skin's back picture is not loaded, the generic frame below stands in for it.
        if (auto loaded = images(*skin))
            return {ResolvedFrame::Skin{skin->rotated(viewer.displayRotation), std::move(*loaded)}};
    }
    // A turned display without a reported cutout gets an assumed one, and a reported one takes the
    // display's rotation. In the natural position the reported value, or none, is used as it is.
    std::optional<DisplayCutout> cutout = viewer.displayCutout;
    if (viewer.displayRotation != ScreenRotation::natural) {
        if (!cutout)
            cutout = DisplayCutout{0.5, 0.081, 0.07, 0.07, viewer.displayRotation};
        cutout->rotation = viewer.displayRotation;
    }
    return {ResolvedFrame::Generic{look.genericFrame, cutout}};
}

// Returns nothing until the back picture is there, and the picture with null masks until the masks
// are. The masks are requested only once the picture has been loaded.
std::optional<SkinImages> DeviceFrameService::images(const DeviceSkin& skin) {
    const auto cached = std::find_if(m_images.begin(), m_images.end(),
                                     [&](const auto& entry) { return entry.first == skin.backImagePath; });
    if (cached == m_images.end()) {
        requestBackImage(skin.backImagePath);
        return std::nullopt;
    }
    // Moves the entry to the front as the most recently used; splicing within the list copies
    // nothing and keeps the iterator valid.
    m_images.splice(m_images.begin(), m_images, cached);
    const auto masks = m_masks.find(skin.id);
    if (masks == m_masks.end()) {
        requestMasks(skin);
        return SkinImages{cached->second, nullptr};
    }
    return SkinImages{cached->second, masks->second};
}

// Failures are noted by file, and the back picture and the thumbnail read the same file, so a
// failure of either holds back both.
bool DeviceFrameService::isResting(const fs::path& file) const {
    const auto failed = m_failedFiles.find(file);
    return failed != m_failedFiles.end() && m_main.now() - failed->second < kRetryFailedAfter;
}

void DeviceFrameService::markFailed(const fs::path& file) { m_failedFiles[file] = m_main.now(); }

void DeviceFrameService::requestBackImage(const fs::path& file) {
    // The resting check comes first: a file inserted as pending without a request would stay
    // there, since only the answer removes it.
    if (isResting(file) || !m_pendingImages.insert(file).second)
        return;
    inBackground([file] { return SkinImageLoader::image(file); },
                 [file](DeviceFrameService& service, std::optional<QImage> image) {
                     service.m_pendingImages.erase(file);
                     if (!image) {
                         service.markFailed(file);
                         return;
                     }
                     // Forgets an earlier failure now that the file has loaded.
                     service.m_failedFiles.erase(file);
                     service.m_images.emplace_front(file, std::move(*image));
                     // The last entry is the one unused for longest, because images moves each hit
                     // to the front.
                     if (service.m_images.size() > kImageLimit)
                         service.m_images.pop_back();
                     service.m_imagesChanged.notify();
                 });
}

void DeviceFrameService::requestMasks(const DeviceSkin& skin) {
    if (!m_pendingIDs.insert(skin.id).second)
        return;
    inBackground(
        [store = m_maskStore, skin] {
            // Stored masks are preferred; they are generated only when the store has none for this
            // skin.
            std::shared_ptr<const SkinMasks> masks = store.cachedMasks(skin);
            return masks ? masks : store.generateMasks(skin);
        },
        [id = skin.id](DeviceFrameService& service, std::shared_ptr<const SkinMasks> masks) {
            service.m_pendingIDs.erase(id);
            // A failure is not noted and sends no signal; the id is no longer pending, so the next
            // lookup requests the masks again.
            if (!masks)
                return;
            // A full cache is emptied as a whole, and masks still in use are requested again at
            // their next lookup.
            if (service.m_masks.size() >= kMaskLimit)
                service.m_masks.clear();
            service.m_masks[id] = masks;
            service.m_imagesChanged.notify();
        });
}

std::optional<SkinPicture> DeviceFrameService::thumbnail(const DeviceSkin& skin) {
    if (const auto found = m_thumbnails.find(skin.id); found != m_thumbnails.end())
        return found->second;
    requestThumbnail(skin);
    return std::nullopt;
}

void DeviceFrameService::requestThumbnail(const DeviceSkin& skin) {
    // The same order as in requestBackImage, but pending by skin id while resting goes by file.
    if (isResting(skin.backImagePath) || !m_pendingThumbnails.insert(skin.id).second)
        return;
    inBackground([file = skin.backImagePath] { return SkinImageLoader::downsampledImage(file, kThumbnailPixels); },
                 [id = skin.id, file = skin.backImagePath](DeviceFrameService& service,
                                                           std::optional<SkinPicture> picture) {
                     service.m_pendingThumbnails.erase(id);
                     if (!picture) {
                         service.markFailed(file);
                         return;
                     }
                     service.m_failedFiles.erase(file);
                     service.m_thumbnails.emplace(id, std::move(*picture));
                     service.m_thumbnailsChanged.notify();
                 });
}

std::optional<QImage> DeviceFrameService::thumbnailMask(const DeviceSkin& skin) {
    if (const auto found = m_thumbnailMasks.find(skin.id); found != m_thumbnailMasks.end())
        return found->second;
    // A request already under way gives nothing for now; its answer sends the thumbnails signal.
    if (!m_pendingThumbnailMasks.insert(skin.id).second)
        return std::nullopt;
    inBackground([store = m_maskStore, skin] { return store.screenMaskThumbnail(skin, kThumbnailPixels); },
                 [id = skin.id](DeviceFrameService& service, std::optional<QImage> mask) {
                     service.m_pendingThumbnailMasks.erase(id);
                     if (!mask)
                         return;
                     service.m_thumbnailMasks[id] = std::move(*mask);
                     service.m_thumbnailsChanged.notify();
                 });
    return std::nullopt;
}

void DeviceFrameService::prewarmMasks(Size videoSize) {
    if (!m_discovered) {
        // Only the latest size is remembered; the discovery result takes it out and calls this
        // method again.
        m_prewarmWhenDiscovered = videoSize;
        return;
    }
    auto fitting = DeviceSkin::filterByAspect(m_skins.get(), aspectOf(videoSize));
    if (fitting.empty())
        return;
    // Posted directly because no result returns to the main thread. The work owns copies of the
    // store and the skins, so it does not depend on the service still being there.
    m_background.post([store = m_maskStore, skins = std::move(fitting)] {
        for (const auto& skin : skins)
            store.ensureMasks(skin);
    });
}

}  // namespace mirovan
