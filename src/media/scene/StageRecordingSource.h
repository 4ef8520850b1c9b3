/*
 * Bundles references to the live stage's objects with a callback, and does no work of its own.
 */
#pragma once

#include <functional>

namespace mirovan {

// Names are enough here, as the class only binds references and never calls into these types.
class AmbientBackground;
class AppearanceSettings;
class DeviceFrameService;
class DeviceViewerModel;
class StageCameraController;
class WallpaperProvider;

// Stand-in until recording is built: keeps the live stage it will sample on each
// recording tick.
class StageRecordingSource {
public:
    StageRecordingSource(DeviceViewerModel& device, AppearanceSettings& appearance,
                         WallpaperProvider& wallpaper, DeviceFrameService& frames,
                         StageCameraController& camera, AmbientBackground& ambient,
                         std::function<bool()> isPhonePresent)
        : device(device), appearance(appearance), wallpaper(wallpaper), frames(frames),
          camera(camera), ambient(ambient), isPhonePresent(std::move(isPhonePresent)) {}

    // These objects are not owned: each must outlive this one, and the reference members also rule
    // out assignment.
    DeviceViewerModel& device;
    AppearanceSettings& appearance;
    WallpaperProvider& wallpaper;
    DeviceFrameService& frames;
    StageCameraController& camera;
    AmbientBackground& ambient;
    std::function<bool()> isPhonePresent;
};

}  // namespace mirovan
