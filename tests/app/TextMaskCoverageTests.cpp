// Text masks scored frame by frame against recordings whose text is known in every frame:
// the editor's text follow and the agent's text masks must cover the line wherever it can
// be read, whether it slides sideways, scrolls, is flung away and back, or hides and
// reappears.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "agent/tools/project/TextPlaces.h"
#include "analysis/smartmask/AnalysisFrames.h"
#include "app/InstalledAnalysisEditor.h"
#include "app/agent/ScreenTextPlaces.h"
#include "media/project/MovingTextRecording.h"
#include "model/mask/MaskTrack.h"
#include "platform/TemporaryFolder.h"

namespace mirovan {
namespace {

using test::MovingTextScene;

// A contact's address resting, sliding right 140 px in a second, and resting in plain view
// to the end: a little over two pixels a frame at 60 frames a second.
MovingTextScene slidingLine() {
    MovingTextScene scene;
    scene.width = 720;
    scene.height = 1600;
    scene.rate = 60;
    scene.duration = 3;
    scene.fontSize = 36;
    scene.text = "maria.lopez@mailbox.org";
    scene.motion = {{0, {60, 600}, {0, 0}}, {1, {60, 600}, {140, 0}}, {2, {200, 600}, {0, 0}}};
    scene.others = {"Pablo Ortega", "pablo.ortega@web.net", "Lucia Mendez"};
    return scene;
}

// A longer list: the line scrolls up, hides behind a loading screen, reappears lower and
// slides right, is flung off the top (700 px/s, slowing) and comes back fast (360 px/s).
MovingTextScene busyList() {
    MovingTextScene scene;
    scene.duration = 8;
    scene.motion = {{0, {20, 400}, {0, 0}},    {1, {20, 400}, {0, -100}}, {2, {20, 300}, {0, 0}},
                    {2.6, {20, 500}, {60, 0}}, {3.6, {80, 500}, {0, 0}},  {4.2, {80, 500}, {0, -700}, {0, 200}},
                    {5.3, {80, -28}, {0, 0}},  {6, {80, -40}, {0, 360}},  {7.2, {80, 392}, {0, 0}}};
    scene.loading = {{2.05, 2.6}};
    return scene;
}

// How a set of masks covers the line over the frames where all of it is on screen.
struct Coverage {
    int visible = 0;
    std::vector<std::string> uncovered;  // "time: share covered", frame by frame
};

// The share of `ink` (pixels) inside the union of the masks active at `time`.
double coveredShare(const std::vector<MaskRegion>& masks, double time, const Rect& ink, const MovingTextScene& scene) {
    std::vector<Rect> shown;
    for (const MaskRegion& mask : MaskTrack::activeAt(masks, time)) {
        const Rect r = MaskTrack::rectAt(mask, time);
        shown.push_back(
            {{r.minX() * scene.width, r.minY() * scene.height}, {r.width() * scene.width, r.height() * scene.height}});
    }
    int inside = 0, all = 0;
    for (int y = int(ink.minY()); y < int(ink.maxY()); ++y)
        for (int x = int(ink.minX()); x < int(ink.maxX()); ++x) {
            ++all;
            const double cx = x + 0.5, cy = y + 0.5;
            inside += std::any_of(shown.begin(), shown.end(), [&](const Rect& r) {
                return cx >= r.minX() && cx <= r.maxX() && cy >= r.minY() && cy <= r.maxY();
            });
        }
    return all ? double(inside) / all : 1;
}

Coverage coverageOf(const std::vector<MaskRegion>& masks, const MovingTextScene& scene, const Rect& offset) {
    Coverage coverage;
    const int frames = int(std::lround(scene.duration * scene.rate));
    for (int i = 0; i < frames; ++i) {
        const double time = double(i) / scene.rate;
        const Rect ink = scene.inkAt(time, offset);
        if (scene.hiddenAt(time) || ink.minX() < 0 || ink.minY() < 0 || ink.maxX() > scene.width ||
            ink.maxY() > scene.height)
            continue;
        ++coverage.visible;
        const double share = coveredShare(masks, time, ink, scene);
        if (share < 0.999)
            coverage.uncovered.push_back(fmt::format("{:.3f} s: {:.0f} %", time, share * 100));
    }
    return coverage;
}

std::string listed(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

class TextMaskCoverageTest : public ::testing::TestWithParam<MovingTextScene (*)()> {
protected:
    void SetUp() override {
        scene = GetParam()();
        bundle.emplace(test::movingTextRecording(folder.path(), scene));
        offset = test::inkOffset(scene, folder.path());
        // The truth the masks are scored against: the ink of a recorded frame while the line
        // moves lies where the scene says, to a pixel.
        const double moving = scene.motion[1].from + 0.5;
        const auto frame = readFrameNear(ProjectContent::load(*bundle), moving, {.native = true});
        ASSERT_TRUE(frame);
        const Rect ink = scene.inkAt(frame->time, offset);
        const std::optional<Rect> seen = test::inkIn(
            frame->image, QRect(int(ink.minX()) - 3, int(ink.minY()) - 3, int(ink.width()) + 6, int(ink.height()) + 6));
        ASSERT_TRUE(seen);
        EXPECT_NEAR(seen->minX(), ink.minX(), 1);
        EXPECT_NEAR(seen->minY(), ink.minY(), 1);
        EXPECT_NEAR(seen->maxX(), ink.maxX(), 1);
        EXPECT_NEAR(seen->maxY(), ink.maxY(), 1);
    }
    testing::TemporaryFolder folder;
    MovingTextScene scene;
    std::optional<ProjectBundle> bundle;
    Rect offset;
};

// The user's way: a plain mask drawn over the line at 0 s for the whole recording, then
// "Follow Text", which reads the line under the mask and follows it.
TEST_P(TextMaskCoverageTest, TheEditorsTextFollowCoversTheLineWhereverItCanBeRead) {
    test::InstalledAnalysisEditor editor(*bundle, folder.path() / "models");
    const auto& model = editor.model;
    const Rect ink = scene.inkAt(0, offset);
    MaskRegion mask;
    mask.start = 0;
    mask.end = scene.duration;
    mask.rect = {{(ink.minX() - 6) / scene.width, (ink.minY() - 6) / scene.height},
                 {(ink.width() + 12) / scene.width, (ink.height() + 12) / scene.height}};
    model->edit(std::nullopt, [&](ProjectEdits& e) { e.masks.push_back(mask); });
    model->following().findTextToFollow(mask.id);
    ASSERT_TRUE(editor.main.runUntil(
        [&] {
            return !model->following().maskTracking().get() && model->following().maskFollowQueue().get().empty() &&
                   model->edits().masks.front().track.size() > 0;
        },
        std::chrono::seconds(240)));
    const std::vector<MaskRegion> masks = model->edits().masks;
    ASSERT_TRUE(masks.front().textTarget);
    EXPECT_EQ(*masks.front().textTarget, scene.text);

    const Coverage coverage = coverageOf(masks, scene, offset);
    EXPECT_GT(coverage.visible, scene.duration * scene.rate / 2);
    EXPECT_TRUE(coverage.uncovered.empty())
        << coverage.uncovered.size() << " of " << coverage.visible << " readable frames left uncovered:\n"
        << listed(coverage.uncovered);
    // The follow never ends the user's mask before the line stops being readable.
    double end = 0;
    for (const MaskRegion& m : masks)
        end = std::max(end, m.end);
    EXPECT_GE(end, scene.duration - 0.5 / scene.rate);
}

Task<void> findInto(std::string text, ProjectContent content, TextPlaceReader& reader, Executor& workers,
                    std::vector<TextPlace>* into) {
    *into = co_await findTextPlaces(std::move(text), std::move(content), reader, workers, 2);
}

// The agent's way: set_masks with the line's text makes one mask per place found.
TEST_P(TextMaskCoverageTest, TheAgentsTextMasksCoverTheLineWhereverItCanBeRead) {
    ManualExecutor main;
    ThreadPool workers{2};
    ScreenTextPlaces reader;
    std::vector<TextPlace> places;
    TaskHandle find = spawn(main, findInto(scene.text, ProjectContent::load(*bundle), reader, workers, &places));
    ASSERT_TRUE(main.runUntil([&] { return find.isDone(); }, std::chrono::seconds(240)));
    ASSERT_FALSE(places.empty());
    std::vector<MaskRegion> masks;
    for (const TextPlace& place : places) {
        MaskRegion& mask = masks.emplace_back();
        mask.start = place.start;
        mask.end = place.end;
        mask.rect = place.rect;
        mask.track = MaskKeys(place.keys);
    }

    const Coverage coverage = coverageOf(masks, scene, offset);
    EXPECT_TRUE(coverage.uncovered.empty())
        << coverage.uncovered.size() << " of " << coverage.visible << " readable frames left uncovered:\n"
        << listed(coverage.uncovered);
}

INSTANTIATE_TEST_SUITE_P(Scenes, TextMaskCoverageTest, ::testing::Values(&slidingLine, &busyList),
                         [](const auto& info) { return info.index == 0 ? "SlidingLine" : "BusyList"; });

}  // namespace
}  // namespace mirovan
