#include <gtest/gtest.h>

#include <vector>

#include "media/MediaTestSupport.h"
#include "media/project/ExportFrames.h"
#include "media/project/FramePlanes.h"
#include "media/project/ProjectRenderer.h"
#include "media/project/RecordedProject.h"
#include "media/project/ScreenPictureConverter.h"
#include "media/project/SegmentDecoder.h"
#include "media/project/SequentialSegmentReader.h"

namespace mirovan {
namespace {

// Encoder frames come back to be filled again while the camera rests and only the phone's
// screen and a pointer sweeping beyond it change: each frame handed back ends as a fresh
// one drawn at the same index does, whether it held the frame before or one further back.
TEST(ExportFramesTest, FramesHandedBackHoldWhatFreshOnesDo) {
    test::TemporaryFolder folder;
    constexpr double kSeconds = 0.5;
    const ProjectBundle bundle = test::makeRecordedProject(folder.path(), "Demo", kSeconds, false, true);
    RecordingLog log;
    for (int i = 0; i * 0.02 <= kSeconds; ++i) {
        LiveSample sample;
        sample.time = i * 0.02;
        sample.pointer = Point{-0.6 + 0.15 * i, 0.3 + 0.02 * i};
        sample.isPressed = i % 5 < 2;
        log.samples.push_back(sample);
    }
    bundle.writeLog(log);
    const ProjectContent content = ProjectContent::load(bundle);
    const ProjectEdits edits = test::plainEdits(kSeconds);
    const auto renderer = [&] {
        auto made = ProjectRenderer::make(content, edits, {ResolvedFrame::Generic{GenericFrameStyle{}, {}}}, {},
                                          nullptr, false, {360, 640});
        made->reset(0);
        return made;
    };
    const MovieWriter writer(folder / "Demo.mp4", 360, 640, RecordingFormat::h264, 30, false);
    const auto fresh = renderer(), reused = renderer();
    ExportFrames freshFrames(content, edits, *fresh, writer, 30);
    ExportFrames reusedFrames(content, edits, *reused, writer, 30);
    // Handed back one frame later, then two: the changes of every frame between count.
    std::vector<FramePtr> pool;
    for (int i = 0; i < 3; ++i)
        pool.push_back(writer.makeEncoderFrame());
    const int order[] = {0, 1, 0, 1, 2, 0, 1, 2, 0, 2, 1, 0, 2, 1};
    const auto never = [] { return false; };
    for (int index = 0; index < int(std::size(order)); ++index) {
        const FramePtr expected = writer.makeEncoderFrame();
        ASSERT_TRUE(freshFrames.draw(index, *expected, never));
        AVFrame& frame = *pool[std::size_t(order[index])];
        ASSERT_TRUE(reusedFrames.draw(index, frame, never));
        EXPECT_EQ(test::framePlanes(frame), test::framePlanes(*expected)) << "frame " << index;
    }
}

// A moving recording exported frame by frame, each drawn only where the recording's
// picture changed, gives the frames drawn whole from pictures converted whole.
TEST(ExportFramesTest, FramesDrawnWhereThePictureChangedAreTheWholeFrames) {
    test::TemporaryFolder folder;
    constexpr double kSeconds = 1;
    const ProjectBundle bundle = test::makeRecordedProject(folder.path(), "Demo", kSeconds, false, true);
    const ProjectContent content = ProjectContent::load(bundle);
    const ProjectEdits edits = test::plainEdits(kSeconds);
    const auto renderer = [&] {
        auto made = ProjectRenderer::make(content, edits, {ResolvedFrame::Generic{GenericFrameStyle{}, {}}}, {},
                                          nullptr, false, {720, 1280});
        made->reset(0);
        return made;
    };
    const MovieWriter writer(folder / "Demo.mp4", 720, 1280, RecordingFormat::h264, 30, false);
    const auto tracked = renderer(), whole = renderer();
    ExportFrames frames(content, edits, *tracked, writer, 30);
    SequentialSegmentReader reader(bundle.segmentFiles(content.segments), std::nullopt, DecoderThreads::one);
    ScreenPictureConverter converter;
    const FramePtr frame = writer.makeEncoderFrame();
    for (int index = 0; index < 30; ++index) {
        ASSERT_TRUE(frames.draw(index, *frame, [] { return false; }));
        const double t = index / 30.0;
        const std::optional<DecodedFrame> shown = reader.decoded(whole->timeline().sourceTime(t));
        ASSERT_TRUE(shown);
        ProjectRenderer::Request request;
        request.time = t;
        request.step = index == 0 ? 0 : 1.0 / 30;
        request.videoTime = shown->time;
        request.videoForScreen = [&](std::optional<QSize> screen) -> std::optional<ProjectRenderer::ScreenVideo> {
            return ProjectRenderer::ScreenVideo{wrapFrameImage(converter.convert(*shown, screen)), std::nullopt};
        };
        QImage picture(720, 1280, QImage::Format_ARGB32_Premultiplied);
        whole->render(whole->assemble(request).frame, picture);
        const FramePtr expected = writer.makeEncoderFrame();
        writer.convert(picture, *expected, MovieWriter::Dither::added);
        ASSERT_EQ(test::framePlanes(*frame), test::framePlanes(*expected)) << "frame " << index;
    }
}

}  // namespace
}  // namespace mirovan
