#include "presenting/PresentationController.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "app/AppTestSupport.h"
#include "app/LivePhoneFeed.h"
#include "app/WallpaperProvider.h"
#include "app/AnalyticsService.h"
#include "media/recording/QtCaptureDevices.h"
#include "device/viewer/DeviceViewerModel.h"
#include "platform/core/InMemorySettingsStore.h"
#include "media/scene/DeviceFrameService.h"
#include "media/scene/SkinMaskStore.h"
#include "model/look/AppearanceSettings.h"
#include "platform/core/ManualExecutor.h"
#include "presenting/PresentationCanvasView.h"
#include "media/scene/AmbientBackground.h"

namespace mirovan {
namespace {

class PresentationControllerTests : public ::testing::Test {
protected:
    PresentationController::Services services() {
        return {device, appearance, wallpaper, frames, ambient, executor,
                TimedDisplayLink::factory(executor, [] { return 60.0; }), phone, captureDevices,
                [](std::string_view, const RecordingEventProperties&) {},
                [this](const ExportSummary& summary) { exports.push_back(summary); },
                {executor, executor, {}, {}, {}, {}}};
    }

    ManualExecutor executor;
    InMemorySettingsStore settings;
    AnalyticsService analytics{settings, nullptr};
    DeviceViewerModel device{apptest::deviceWithoutADB(executor, settings, analytics)};
    AppearanceSettings appearance{Appearance{}, [](const Appearance&) {}};
    WallpaperProvider wallpaper;
    DeviceFrameService frames{executor, executor, {}, SkinMaskStore({})};
    AmbientBackground ambient{device.frameHub(), executor};
    LivePhoneFeed phone{false, [] { return PhoneFacts{}; }};
    QtCaptureDevices captureDevices;
    std::vector<ExportSummary> exports;
};

TEST_F(PresentationControllerTests, IsRefusedWithoutAnExportFinishedHandlerOrDisplayLinks) {
    PresentationController::Services missing = services();
    missing.onExportFinished = nullptr;
    EXPECT_THROW(PresentationController{missing}, std::invalid_argument);
    PresentationController::Services noLinks = services();
    noLinks.displayLink = nullptr;
    EXPECT_THROW(PresentationController{noLinks}, std::invalid_argument);
}

TEST_F(PresentationControllerTests, MakesItsPartsOnTheServicesItIsHanded) {
    PresentationController presentation(services());

    EXPECT_EQ(&presentation.device(), &device);
    EXPECT_EQ(&presentation.appearance(), &appearance);
    EXPECT_EQ(&presentation.wallpaper(), &wallpaper);
    EXPECT_EQ(&presentation.frames(), &frames);

    const StagePhoneSizer& sizer = presentation.stageSizer();
    EXPECT_EQ(&sizer.appearance, &appearance);
    EXPECT_EQ(sizer.step, 0.05);
    EXPECT_EQ(sizer.minimum, 0.5);
    EXPECT_EQ(sizer.maximum, 0.95);

    // Until the canvas lays the phone out there is nothing to sample.
    const StageRecordingSource& source = presentation.recordingSource();
    EXPECT_FALSE(source.sample(0, PhonePlacement{}));
    EXPECT_EQ(presentation.recorder().state().kind, StageRecorder::State::Kind::idle);
    EXPECT_EQ(presentation.escapeMonitor().handler(), presentation.handleEscape());
}

TEST_F(PresentationControllerTests, ARecordingSilencesThePhoneOnlyWhenTheLookSaysSo) {
    PresentationController presentation(services());
    for (const bool silences : {true, false}) {
        Appearance look;
        look.silencesNotificationsWhileRecording = silences;
        appearance.setValue(look);
        presentation.recordingActiveChanged(true);
        EXPECT_EQ(device.isQuiet(), silences) << silences;
        presentation.recordingActiveChanged(false);
        EXPECT_FALSE(device.isQuiet()) << silences;
    }
}

TEST_F(PresentationControllerTests, ExportsEndInTheHandlerItWasHanded) {
    PresentationController presentation(services());
    presentation.exporter().onFinish(ExportSummary{2160, true, false});
    EXPECT_EQ(exports, (std::vector<ExportSummary>{{2160, true, false}}));
}

TEST_F(PresentationControllerTests, ThePresentationWindowShowsThisController) {
    apptest::ensureApplication();
    PresentationController presentation(services());
    const auto content = presentation.makePresentationContent();
    const auto* canvas = dynamic_cast<const PresentationCanvasView*>(content.get());
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(&canvas->presentation, &presentation);
}

}  // namespace
}  // namespace mirovan
