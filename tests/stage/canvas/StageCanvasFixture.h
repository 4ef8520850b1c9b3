#pragma once

#include <vector>

#include "fakes/TestApplication.h"
#include "device/viewer/DeviceViewerTestSupport.h"
#include "device/viewer/LivePhoneFeed.h"
#include "services/WallpaperProvider.h"
#include "device/viewer/DeviceFrameViewer.h"
#include "device/viewer/DeviceViewerModel.h"
#include "media/recording/QtCaptureDevices.h"
#include "media/MediaTestSupport.h"
#include "media/scene/AmbientBackground.h"
#include "media/scene/DeviceFrameService.h"
#include "media/scene/GeneratedSkin.h"
#include "media/scene/SkinMaskStore.h"
#include "model/look/AppearanceSettings.h"
#include "platform/core/InMemorySettingsStore.h"
#include "platform/core/ManualExecutor.h"
#include "stage/model/StageModel.h"
#include "stage/canvas/StageCanvas.h"
#include "video/VideoFrameHub.h"

namespace mirovan::test {

// A 1080 × 2400 picture in four coloured quadrants: red, green above; blue, white below.
inline VideoFrameRef quadrantFrame(int width = 1080, int height = 2400) {
    std::vector<uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool right = x >= width / 2, lower = y >= height / 2;
            const uint8_t r = (!lower && !right) || (lower && right) ? 255 : 0;
            const uint8_t g = (!lower && right) || (lower && right) ? 255 : 0;
            const uint8_t b = lower ? 255 : 0;
            uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = b, p[1] = g, p[2] = r, p[3] = 255;
        }
    }
    return std::make_shared<VideoFrame>(width, height, width * 4, std::move(pixels));
}

// A folder of skins holding one drawn emulator skin, "pixel_test", whose display has the
// shape of the fixture's 1080 × 2400 phone; shared by the process's tests.
inline const std::filesystem::path& testSkinRoot() {
    static const TemporaryFolder folder;
    static const bool written = (GeneratedSkin::write(folder / "pixel_test", true, 27, 60), true);
    (void)written;
    return folder.path();
}

// A laid-out stage for `stage` over a still phone picture in `hub`, shown and past
// the reveal of its picture, so that a recording has something to record.
inline std::unique_ptr<StageCanvas> recordableStage(StageModel& stage, ManualExecutor& executor,
                                                    VideoFrameHub& hub) {
    hub.publish(quadrantFrame(), 0);
    auto canvas = std::make_unique<StageCanvas>(
        stage, executor,
        StagePhone{hub, [] { return Size{1080, 2400}; }, [] { return ScreenRotation::natural; }, [] { return true; },
                   [](AndroidTouchAction, Point) {}, {}, {}, {}},
        false);
    canvas->resize(1000, 700);
    canvas->show();
    executor.advance(std::chrono::seconds(3));
    return canvas;
}

// A stage canvas over a streaming phone whose touches are recorded, with a plain colour
// background and a 12-point generic bezel; the device viewer's model, cutout and kind
// pick the phone's frame.
struct StageCanvasFixture {
    StageCanvasFixture() {
        apptest::ensureApplication();
        Appearance look;
        look.backgroundKind = BackgroundKind::color;
        look.color = {0.2, 0.4, 0.6, 1};
        look.genericFrame.bezel = 12;
        look.shadowIntensity = 0;
        appearance.setValue(look);
        hub.publish(quadrantFrame(), 0);
    }

    StageCanvas& makeCanvas(QSize size) {
        canvas = std::make_unique<StageCanvas>(
            stage, executor,
            StagePhone{hub, [this] { return video; }, [this] { return rotation; }, [this] { return streaming; },
                       [this](AndroidTouchAction action, Point p) { touches.emplace_back(action, p); },
                       [this](ScreenRotation shown) { return shown == ScreenRotation::natural ? portrait : nullptr; },
                       [this] { return frameViewerOf(device); },
                       [this](std::function<void()> changed) { return observeFrameViewer(device, std::move(changed)); }},
            false);
        canvas->resize(size);
        canvas->show();
        // Past the reveal of the new connection's picture.
        executor.advance(std::chrono::seconds(3));
        return *canvas;
    }

    ManualExecutor executor;
    InMemorySettingsStore settings;
    AnalyticsService analytics{settings, nullptr};
    DeviceViewerModel device{apptest::deviceWithoutADB(executor, settings, analytics)};
    AppearanceSettings appearance{Appearance{}, [](const Appearance&) {}};
    WallpaperProvider wallpaper{{executor, executor}};
    DeviceFrameService frames{executor, executor, {testSkinRoot()}, SkinMaskStore({})};
    VideoFrameHub hub{[] { return 0.0; }};
    AmbientBackground ambient{hub, executor};
    LivePhoneFeed phoneFeed{[] { return false; }, [] { return PhoneFacts{}; }};
    QtCaptureDevices captureDevices;
    StageModel stage{{device,
                      appearance,
                      wallpaper,
                      frames,
                      ambient,
                      executor,
                      TimedDisplayLink::factory(executor, [] { return 60.0; }),
                      phoneFeed,
                      captureDevices,
                      [](std::string_view, const RecordingEventProperties&) {},
                      [](const ExportSummary&) {},
                      {executor, executor, {}, {}, {}, {}},
                      &settings}};
    Size video{1080, 2400};
    ScreenRotation rotation = ScreenRotation::natural;
    bool streaming = true;
    VideoFrameRef portrait;  // the recent frame kept for the natural rotation
    std::vector<std::pair<AndroidTouchAction, Point>> touches;
    std::unique_ptr<StageCanvas> canvas;
};

}  // namespace mirovan::test
