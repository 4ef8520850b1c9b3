#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "media/import/ImportedVideo.h"
#include "media/project/ProjectBundle.h"
#include "model/look/Appearance.h"
#include "model/phone/IPhoneDisplay.h"
#include "model/project/recording/PhonePlacement.h"
#include "platform/core/MainExecutor.h"
#include "platform/core/Task.h"

namespace mirovan {

class DeviceFrameService;

// The choices for one import.
struct VideoImportOptions {
    std::optional<IPhoneDisplay> iPhone;  // none: an Android or other phone
    bool suggestsZooms = true;

    friend bool operator==(const VideoImportOptions&, const VideoImportOptions&) = default;
};

// Turns a probed screen recording into a new project bundle that looks like a stage
// recording: the video copied as its one segment, its sound as raw PCM, an empty log,
// the metadata (source "imported") and a first edit, with zooms suggested from where the
// screen changes when asked. Made fresh for each import with the look of that moment.
struct VideoImporter {
    DeviceFrameService& frames;
    Appearance look;
    // Where the copying and decoding run, away from the main thread.
    Executor& background;

    // Awaited on the main thread. The bundle is claimed under the first free name in
    // `folder` (created if missing) by creating its folder, so two imports never share
    // one; any failure after that, cancelling included, removes the bundle again and
    // passes the error on.
    Task<ProjectBundle> importVideo(ImportedVideo video, VideoImportOptions options, std::filesystem::path folder);

    // The phone's placement on a stage of the look's aspect. Main thread (it asks the
    // frame service for a skin's pictures).
    PhonePlacement placement(const ImportedVideo& video, const VideoImportOptions& options);

    // The first "name.mirovan", "name 2.mirovan", … that does not exist in `folder`.
    static std::filesystem::path freeBundleURL(const std::string& name, const std::filesystem::path& folder);

    // Everything after the placement, blocking: the part that runs on `background`. A stop
    // request removes the bundle and ends it with CancelledError.
    static ProjectBundle writeBundle(const ImportedVideo& video, const VideoImportOptions& options,
                                     const std::filesystem::path& folder, const Appearance& look,
                                     const PhonePlacement& placement, std::stop_token stop = {});
};

}  // namespace mirovan
