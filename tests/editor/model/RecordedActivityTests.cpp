#include "editor/model/RecordedActivity.h"

#include <gtest/gtest.h>

#include "editor/model/EditorTestSupport.h"

namespace mirovan {
namespace {

using namespace editortest;

LiveSample sampleAt(double time, bool pressed, Point pointer) {
    LiveSample sample;
    sample.time = time;
    sample.isPressed = pressed;
    sample.pointer = pointer;
    return sample;
}

// The log as the bundle stores it: one tap at 5 s, a keystroke at 12 s, in a 20 s
// recording. The keystroke splits the idle stretch after the tap, and the last stretch
// runs to the recording's end.
TEST(RecordedActivityTest, TapsAndIdleStretchesComeFromTheLogOfTheBundle) {
    Folder folder;
    RecordingLog log;
    log.samples = {sampleAt(0, false, {0.1, 0.1}), sampleAt(5, true, {0.5, 0.5}), sampleAt(5.5, false, {0.5, 0.5})};
    log.keystrokes = {12};
    const ProjectBundle bundle = makeBundle(folder.path(), 20, log);

    const RecordedActivity activity = RecordedActivity::of(ProjectContent::load(bundle));

    EXPECT_EQ(activity.taps, (std::vector<TapEvent>{{5, {0.5, 0.5}}}));
    using R = LiveSamples::TimeRange;
    EXPECT_EQ(activity.idleRanges, (std::vector<R>{{0, 4.6}, {5.4, 11.6}, {12.4, 20}}));

    const RecordedActivity none = RecordedActivity::of(ProjectContent::load(makeBundle(folder.path() / "quiet", 1)));
    EXPECT_TRUE(none.taps.empty());
    EXPECT_TRUE(none.idleRanges.empty());
}

}  // namespace
}  // namespace mirovan
