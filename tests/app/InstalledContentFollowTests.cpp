// Content following in the editor with the installed analysis, on a recording made by
// ffmpeg: the mask keeps to the picture under it as the screen scrolls and jumps.
#include <gtest/gtest.h>

#include <QImage>

#include "app/InstalledAnalysisEditor.h"
#include "media/MediaTestSupport.h"
#include "media/project/RecordedProject.h"

namespace mirovan {
namespace {

using namespace editortest;

constexpr int kWidth = 360, kHeight = 720;
constexpr double kSeconds = 3;

// Where the screen has scrolled to at `time`: 120 px a second, with a jump of 300 px at 2 s.
double scrolledAt(double time) { return std::floor(120 * time + 0.5) + (time >= 2 ? 300 : 0); }

// A bundle whose phone video is a tall picture of random 8-px cells scrolled as above.
ProjectBundle makeScrollingRecording(const std::filesystem::path& folder) {
    QImage tall(kWidth, 1400, QImage::Format_RGB32);
    std::uint32_t seed = 7;
    for (int y = 0; y < tall.height(); y += 8)
        for (int x = 0; x < kWidth; x += 8) {
            seed = seed * 1664525u + 1013904223u;
            const int v = int(seed >> 24);
            for (int dy = 0; dy < 8; ++dy)
                for (int dx = 0; dx < 8; ++dx)
                    tall.setPixel(x + dx, y + dy, qRgb(v, v, v));
        }
    const std::filesystem::path picture = folder / "tall.png";
    tall.save(QString::fromStdString(picture.string()));

    ProjectBundle bundle(folder / "Scrolling.mirovan");
    bundle.createRecordingDirectory();
    test::ffmpeg({"-loop", "1", "-framerate", "30", "-i", picture.string(), "-vf",
                  "crop=360:720:0:'floor(120*t+0.5)+if(gte(t,2),300,0)',format=yuv420p", "-t",
                  std::to_string(kSeconds), "-c:v", "libx264", "-crf", "18", "-g", "30",
                  (bundle.recordingFolder() / "video-0.mov").string()});
    bundle.writeSegments({VideoSegment{"video-0.mov", 0, kSeconds, kWidth, kHeight}});
    ProjectMeta meta;
    meta.createdAt = Date::now();
    meta.videoSize = {kWidth, kHeight};
    meta.placement = {{800, 600}, {{300, 60}, {240, 480}}};
    meta.duration = kSeconds;
    ProjectBundle::writeMeta(meta, bundle.metaFile());
    ProjectBundle::writeEdits(test::plainEdits(kSeconds), bundle.editsFile());
    return bundle;
}

TEST(InstalledContentFollow, AMaskFollowsScrollingContentBothWaysAcrossAJump) {
    Folder folder;
    test::InstalledAnalysisEditor editor(makeScrollingRecording(folder.path()), folder.path() / "models");
    const auto& model = editor.model;

    MaskRegion mask;
    mask.start = 0;
    mask.end = 2.5;
    mask.rect = {{0.3, 0.7}, {0.3, 0.1}};
    model->edit(std::nullopt, [&](ProjectEdits& e) { e.masks.push_back(mask); });
    model->setPlayhead(1);
    model->following().followContent(mask.id);
    ASSERT_TRUE(model->following().maskTracking().get()) << "content following is offered";
    ASSERT_TRUE(editor.followEnds());

    const MaskRegion& followed = model->edits().masks.front();
    const auto keys = followed.track;
    ASSERT_GE(keys.size(), 70u) << "about every frame of 0…2.5 s";
    EXPECT_LT(keys.front().time, 0.05);
    EXPECT_GT(keys.back().time, 2.45);
    for (const MaskKey& key : keys) {
        const double expected = 0.7 - (scrolledAt(key.time) - scrolledAt(1)) / kHeight;
        EXPECT_NEAR(key.rect.minY(), expected, 2.0 / kHeight * 2) << "at " << key.time;
        EXPECT_NEAR(key.rect.minX(), 0.3, 0.006) << "at " << key.time;
        EXPECT_FALSE(key.isGuess) << "at " << key.time;
    }
}

}  // namespace
}  // namespace mirovan
