#pragma once

// Before any Qt header: Qt's "slots" keyword macro would rewrite the signal helper.
#include "platform/core/Signal.h"

#include <filesystem>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QImage>

#include "media/scene/paint/ResolvedFrame.h"
#include "media/scene/SkinImageLoader.h"
#include "media/scene/SkinMaskStore.h"
#include "model/look/Appearance.h"
#include "model/phone/ScreenRotation.h"
#include "platform/core/MainExecutor.h"

namespace mirovan {

// What the frame service reads of the phone on the stage.
struct FrameViewerState {
    bool isShowingIPhone = false;
    Size videoSize;  // pixels of the phone video; 0 × 0 when unknown
    std::optional<std::string> deviceModel;
    std::optional<DisplayCutout> displayCutout;
    ScreenRotation displayRotation = ScreenRotation::natural;

    // Width over height of the screen as it stands (turned by the rotation), which skins
    // must fit; 6:13 while the size is unknown.
    double fittingAspect() const;
    // Width over height of the picture as delivered, unturned; 6:13 while unknown.
    double previewAspect() const;

    friend bool operator==(const FrameViewerState&, const FrameViewerState&) = default;
};

// Decides which frame is drawn around the phone and supplies its pictures: the emulator
// skins found at start-up, their background images (up to 8 in memory), their masks (up
// to 4 skins in memory, the rest in the disk cache) and the frame picker's small
// pictures. Lives on the main thread but never reads a file there: skin folders come
// from outside and may hold FIFOs, links to devices or huge files, so layouts, pictures
// and masks are read on the background executor and handed back on the main thread.
// Nothing here reports an error: what cannot be read is simply absent, and a picture
// that failed is tried again after a short rest.
class DeviceFrameService {
public:
    static constexpr int kThumbnailPixels = 256;
    static constexpr size_t kImageLimit = 8;
    static constexpr size_t kMaskLimit = 4;
    // How long a picture that could not be read is left alone before it is tried again.
    static constexpr Seconds kRetryFailedAfter{10};

    // Starts discovering the skins of `skinRoots` (missing folders skipped; an earlier
    // root wins for a shared id) on the background executor; `skins` and `hasSkins`
    // change when they are found.
    DeviceFrameService(MainExecutor& main, Executor& background, const std::vector<std::filesystem::path>& skinRoots,
                       SkinMaskStore maskStore);
    ~DeviceFrameService();
    DeviceFrameService(const DeviceFrameService&) = delete;
    DeviceFrameService& operator=(const DeviceFrameService&) = delete;

    // The program's own skins ("<resources>/skins") and then the Android SDK's.
    static std::vector<std::filesystem::path> standardSkinRoots(const std::optional<std::filesystem::path>& resources);

    const Observed<std::vector<DeviceSkin>>& skins() const { return m_skins; }
    const Observed<bool>& hasSkins() const { return m_hasSkins; }
    // Told once the skins are found, after `skins` and `hasSkins` are set.
    Signal<>& skinsFound() { return m_skinsFound; }
    // Told each time a background picture or masks arrive (and so `images` may return more).
    Signal<>& imagesChanged() { return m_imagesChanged; }
    // Told each time a picker picture or mask arrives.
    Signal<>& thumbnailsChanged() { return m_thumbnailsChanged; }

    // The skin's frame; the generic frame until the skin's background has been read.
    ResolvedFrame resolvedFrame(const FrameViewerState& viewer, const Appearance& look);
    // The skin's background and masks (absent until made); nothing until the background
    // has been read (starting that) or when it cannot be read.
    std::optional<SkinImages> images(const DeviceSkin& skin);
    // The background decoded to at most 256 pixels, laid out at its full size; nothing
    // until read (starting that).
    std::optional<SkinPicture> thumbnail(const DeviceSkin& skin);
    // The picker's screen mask when made; otherwise starts making it and gives nothing.
    std::optional<QImage> thumbnailMask(const DeviceSkin& skin);
    // Fills the disk cache with the masks of the skins that fit the video's aspect (once
    // the skins are found, when asked before).
    void prewarmMasks(Size videoSize);

private:
    static std::vector<DeviceSkin> discoverSkins(const std::vector<std::filesystem::path>& roots);
    // Runs `work` on the background executor and hands its result to `apply` on the
    // main thread, unless the service is gone by then.
    template <class Work, class Apply>
    void inBackground(Work work, Apply apply);
    void requestBackImage(const std::filesystem::path& file);
    void requestMasks(const DeviceSkin& skin);
    void requestThumbnail(const DeviceSkin& skin);
    bool isResting(const std::filesystem::path& file) const;
    void markFailed(const std::filesystem::path& file);
    std::weak_ptr<DeviceFrameService*> lifetime() const { return m_lifetime; }

    MainExecutor& m_main;
    Executor& m_background;
    SkinMaskStore m_maskStore;

    Observed<std::vector<DeviceSkin>> m_skins;
    Observed<bool> m_hasSkins{false};
    Signal<> m_skinsFound;
    bool m_discovered = false;
    std::optional<Size> m_prewarmWhenDiscovered;
    std::map<std::string, std::shared_ptr<const SkinMasks>> m_masks;
    std::list<std::pair<std::filesystem::path, QImage>> m_images;  // most recently used first
    std::set<std::filesystem::path> m_pendingImages;
    std::set<std::string> m_pendingIDs;
    std::map<std::string, SkinPicture> m_thumbnails;
    std::set<std::string> m_pendingThumbnails;
    std::map<std::string, QImage> m_thumbnailMasks;
    std::set<std::string> m_pendingThumbnailMasks;
    std::map<std::filesystem::path, SteadyTime> m_failedFiles;  // when each last failed

    Signal<> m_imagesChanged;
    Signal<> m_thumbnailsChanged;
    // Work finishing after the service is gone finds this expired.
    std::shared_ptr<DeviceFrameService*> m_lifetime = std::make_shared<DeviceFrameService*>(this);
};

}  // namespace mirovan
