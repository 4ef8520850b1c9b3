/*
 * Checks the fitting of outlines to tracked cells, and the corner radius estimate, against a
 * recorded disc whose centre is known at each time. Cells are drawn by discCells instead of being
 * tracked, so no network takes part, and the pictures come from one recording shared by the suite.
 */
#include "analysis/smartmask/SmartMaskOutlinePass.h"

#include <gtest/gtest.h>

#include "analysis/smartmask/DiscRecording.h"
#include "platform/TemporaryFolder.h"

namespace mirovan {
namespace {

using testing::TemporaryFolder;

// The disc's cells (its 60 px across on the 320 x 640 video) at each of `times`.
SmartMaskFrames discCells(const std::vector<double>& times) {
    SmartMaskFrames frames;
    frames.side = 256;
    frames.times = times;
    for (double t : times) {
        // The centre is normalised, so cell offsets are scaled to pixels before the radius test. A
        // cell is 1.25 px wide and 2.5 px high, and a circle in cells would not be one in the
        // video.
        Point centre = testing::discCentre(t);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                double dx = ((x + 0.5) / 256 - centre.x) * 320, dy = ((y + 0.5) / 256 - centre.y) * 640;
                frames.pixels.push_back(dx * dx + dy * dy < 30 * 30 ? 255 : 0);
            }
    }
    return frames;
}

class SmartMaskOutlinePassTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_folder = new TemporaryFolder;
        s_content = new ProjectContent(testing::makeDiscRecording(s_folder->path(), 2, 2));
    }
    // The content goes before the folder that holds its recording.
    static void TearDownTestSuite() {
        delete s_content;
        delete s_folder;
    }
    static TemporaryFolder* s_folder;
    static ProjectContent* s_content;
};
TemporaryFolder* SmartMaskOutlinePassTest::s_folder = nullptr;
ProjectContent* SmartMaskOutlinePassTest::s_content = nullptr;

TEST_F(SmartMaskOutlinePassTest, EveryMatchedFrameGetsTheOutlineOfTheObjectOnItsPicture) {
    std::vector<double> times;
    for (int k = 0; k < 15; ++k)
        times.push_back(0.5 + k / 30.0);
    times.push_back(1.003);  // no decoded frame within 2 ms of it
    std::vector<double> reports;
    SmartMaskFrames fitted =
        fitFrameOutlines(discCells(times), *s_content, 0.5, [&](double f) { reports.push_back(f); });
    ASSERT_EQ(fitted.outlines.size(), times.size());
    for (size_t i = 0; i < times.size(); ++i) {
        SCOPED_TRACE(times[i]);
        // Frames lie 1/30 s apart: 0.5 is frame 15 exactly, while 1.003 * 30 = 30.09 is 0.09 off
        // and counts as unmatched.
        bool matched = std::abs(times[i] * 30 - std::round(times[i] * 30)) < 0.01;
        ASSERT_EQ(fitted.outlines[i].has_value(), matched);
        if (!matched)
            continue;
        Point centre = testing::discCentre(times[i]);
        EXPECT_NEAR(fitted.outlines[i]->rect.midX(), centre.x, 2.0 / 320);
        EXPECT_NEAR(fitted.outlines[i]->rect.midY(), centre.y, 2.0 / 640);
        EXPECT_NEAR(fitted.outlines[i]->rect.width(), 60.0 / 320, 4.0 / 320);
    }
    ASSERT_FALSE(reports.empty());
    // Fitting reports the last 0.15 of the whole progress. The unmatched frame reports nothing, so
    // the final value is about 0.989, not 1.
    EXPECT_GE(reports.front(), 0.85);
    // The last matched frame, at 0.5 + 14/30, over the frames' span up to 1.003.
    EXPECT_NEAR(reports.back(), 0.85 + 0.15 * (14 / 30.0) / 0.503, 0.002);
    EXPECT_EQ(fitted.times, times);
    EXPECT_TRUE(fitFrameOutlines(SmartMaskFrames{}, *s_content, std::nullopt, {}).times.empty());
}

TEST_F(SmartMaskOutlinePassTest, TheCornerRadiusOfADiscIsItsRadius) {
    SmartMaskFrames frames = discCells({0.5, 0.6, 0.7, 0.8});
    // 30 px of 320 is 0.094, and the tolerance is just under 4 px.
    EXPECT_NEAR(estimateOutlineCornerRadius(frames, *s_content, 0.6), 30.0 / 320, 0.012);
    EXPECT_EQ(estimateOutlineCornerRadius(frames, *s_content, 1.5), 0) << "no frame shown at that time";
}

}  // namespace
}  // namespace mirovan
