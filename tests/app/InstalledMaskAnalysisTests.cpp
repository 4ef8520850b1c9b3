/*
 * Checks the installed mask analysis from single drawings up to whole follows, searches and picks
 * in an editor over made recordings. Where an editor is used, the analysis works on real threads
 * and the test drives the main executor itself: it starts a step, pumps until some state shows the
 * step has ended, then checks the keys, the document or the files. The temporary folder is
 * declared before the editor, so it is destroyed after it and the files outlive the workers that
 * read them. Other tests hold the main thread to small allocations and releases, and picks to a
 * time limit while the follow workers are taken.
 */
#include "app/InstalledMaskAnalysis.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <condition_variable>
#include <mutex>

#include "analysis/smartmask/AnalysisFrames.h"
#include "analysis/smartmask/ContractModels.h"
#include "analysis/smartmask/DiscRecording.h"
#include "analysis/text/FrameText.h"
#include "app/InstalledAnalysisEditor.h"
#include "media/LargestAllocation.h"
#include "media/project/ScrollingListRecording.h"
#include "model/mask/MaskTrack.h"
#include "platform/OtherThreadsCPU.h"
#include "platform/TemporaryFolder.h"

namespace mirovan {
namespace {

// A 200 x 400 picture with a white square from (50, 100) to (150, 200) and the cells of
// a pick of it (a little larger, as the networks give them).
PickedMask pickedSquare() {
    PickedMask picked;
    // A QImage made from a size alone holds undefined pixels, so it is filled before anything is
    // drawn.
    picked.image = QImage(200, 400, QImage::Format_ARGB32_Premultiplied);
    picked.image.fill(Qt::black);
    // The painter is a temporary, so painting ends with this statement and the picture is free to
    // be copied or returned.
    QPainter(&picked.image).fillRect(QRect(50, 100, 100, 100), Qt::white);
    picked.pixels.assign(256 * 256, 0);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            // The centre of the cell as a share of the picture. The grid is square but the picture
            // is not: a cell covers about 0.78 px across and 1.56 px down.
            double cx = (x + 0.5) / 256, cy = (y + 0.5) / 256;
            // Columns 61 to 194 and rows 63 to 128 pass: column 61 has its centre at 61.5 / 256 =
            // 0.2402, just over 0.24. The square itself fills columns 64 to 191 and rows 64 to
            // 127, so the pick spills over by three columns and one row on each side.
            if (cx > 0.24 && cx < 0.76 && cy > 0.245 && cy < 0.505)
                picked.pixels[size_t(y) * 256 + x] = 255;
        }
    return picked;
}

TEST(InstalledMaskAnalysis, ARefinedPickIsHighlightedAndOutlinedOnItsPicture) {
    PickedMask picked = pickedSquare();
    // Without a cut the fitted outline is the highlight; with one, the refined mask.
    SelectionDrawing drawing = InstalledMaskAnalysis::drawingOf(picked, false);
    ASSERT_TRUE(drawing.highlight);
    EXPECT_EQ(drawing.highlight->size(), picked.image.size());
    // (100, 150) is the middle of the white square and (10, 10) lies on the black around it: the
    // highlight tints the first and leaves the second fully transparent.
    EXPECT_GT(qAlpha(drawing.highlight->pixel(100, 150)), 0);
    EXPECT_EQ(qAlpha(drawing.highlight->pixel(10, 10)), 0);
    ASSERT_GE(drawing.contour.size(), 4u);
    // Every point lies on the square's border (x 0.25…0.75, y 0.25…0.5), not the cells'.
    for (const Point& p : drawing.contour) {
        // The tolerance 0.02 is 4 px of the width and 8 px of the height. The range on the other
        // axis stops a point from passing on the line of a side beyond the square: (0.25, 0.9) has
        // the x of the left side, but its y is past 0.52.
        bool onSide = std::min(std::abs(p.x - 0.25), std::abs(p.x - 0.75)) < 0.02 && p.y > 0.23 && p.y < 0.52;
        bool onEnd = std::min(std::abs(p.y - 0.25), std::abs(p.y - 0.5)) < 0.02 && p.x > 0.23 && p.x < 0.77;
        EXPECT_TRUE(onSide || onEnd) << p.x << ", " << p.y;
    }
    const SelectionDrawing cut = InstalledMaskAnalysis::drawingOf(picked, true);
    ASSERT_TRUE(cut.highlight);
    EXPECT_EQ(cut.highlight->size(), picked.image.size());
    EXPECT_GT(qAlpha(cut.highlight->pixel(100, 150)), 0);
    EXPECT_EQ(qAlpha(cut.highlight->pixel(10, 10)), 0);
    EXPECT_EQ(cut.contour.size(), drawing.contour.size()) << "every pick is outlined";
    // A null picture with the cells still in place: the drawing must come back without a
    // highlight.
    picked.image = QImage();
    EXPECT_FALSE(InstalledMaskAnalysis::drawingOf(picked, false).highlight) << "nothing to draw on";
}

TEST(InstalledMaskAnalysis, AFollowedFramesOutlineIsTracedOnThePictureShownThen) {
    PickedMask picked = pickedSquare();
    SmartMaskFrames frames;
    frames.side = 256;
    frames.times = {0, 1};
    frames.pixels = picked.pixels;
    // Frames lie one after the other in a single buffer of 65,536 cells each. Growing it to two
    // frames appends zeros, so frame 0 is the pick and frame 1 is empty.
    frames.pixels.resize(2 * 256 * 256, 0);
    std::vector<Point> outline = InstalledMaskAnalysis::outlineOn(frames, 0, picked.image);
    ASSERT_GE(outline.size(), 4u);
    EXPECT_TRUE(InstalledMaskAnalysis::outlineOn(frames, 1, picked.image).empty()) << "an empty frame";
    // Index 2 is one past the last of the two frames and must give an empty outline.
    EXPECT_TRUE(InstalledMaskAnalysis::outlineOn(frames, 2, picked.image).empty());
}

// The editor's text follow over the real analysis: a row of a scrolling list, picked at
// 2 s, is covered by the followed mask wherever the list has moved it.
TEST(InstalledMaskAnalysis, TheEditorFollowsARowOfAScrollingListWithTheTextReader) {
    testing::TemporaryFolder folder;
    const ProjectBundle bundle = test::scrollingListRecording(folder.path());
    const ProjectContent content = ProjectContent::load(bundle);
    const auto frame = readFrameNear(content, 2, {.native = true});
    ASSERT_TRUE(frame);
    std::optional<Rect> text;
    for (const TextLine& line : recognizeTextLines(frame->image, std::nullopt, false))
        if (line.text == "Invoice 8")
            text = line.rect;
    // Stops the test here, since the rectangle is dereferenced below.
    ASSERT_TRUE(text) << "the row is read on the picked frame";

    test::InstalledAnalysisEditor editor(bundle, folder.path() / "models");
    const auto& model = editor.model;

    MaskRegion mask;
    // The mask starts at the picked frame, so the start below 0.1 s checked later can only come
    // from the follow reaching back. That check also shows that the follow ran, as followEnds is
    // true at once when nothing is being tracked.
    mask.start = 2;
    mask.end = 5;
    mask.textTarget = "Invoice 8";
    mask.rect = MaskFollowing::textFrame(*text, std::nullopt);
    model->edit(std::nullopt, [&](ProjectEdits& e) { e.masks.push_back(mask); });
    model->following().followText(mask.id);
    ASSERT_TRUE(editor.followEnds());

    ASSERT_EQ(model->edits().masks.size(), 1u) << "one row seen all the way";
    const MaskRegion& followed = model->edits().masks[0];
    EXPECT_LT(followed.start, 0.1);
    EXPECT_EQ(followed.end, 5);
    for (double t : {0.5, 1.5, 2.5, 4.5}) {
        // The mask's rectangle is turned back into the text's by the counterpart of textFrame, so
        // that text is compared with text. Two of the times lie before the picked frame and two
        // after it.
        const Rect seen = MaskFollowing::textInFrame(MaskTrack::rectAt(followed, t), std::nullopt);
        // The row moves up as time goes on: at 0.5 s it is expected 1.5 s of scrolling below where
        // it was picked, at 4.5 s it is 2.5 s of scrolling above. Dividing by the height turns
        // pixels into shares of the picture.
        const double expected = text->midY() - test::kScrollingListSpeed * (t - 2) / test::kScrollingListHeight;
        EXPECT_NEAR(seen.midY(), expected, 8.0 / test::kScrollingListHeight) << "at " << t;
    }
}

// Times, rectangle and content are taken by value, so they live in the coroutine while it is
// suspended. The analysis and the result's target are not owned and must outlast the task.
Task<void> searchInto(MaskAnalysis& analysis, std::vector<double> times, std::vector<double> then, Rect rect,
                      ProjectContent content, std::size_t offset, std::size_t total,
                      std::optional<std::vector<MaskKey>>* into) {
    *into = co_await analysis.searchTemplate(times, then, rect, content, offset, total, {});
}

// The keys of one template search over `content`, run to its end; `then` are the times of
// the search announced after it.
std::vector<MaskKey> searched(test::InstalledAnalysisEditor& editor, const std::vector<double>& times,
                              const std::vector<double>& then, const Rect& rect, const ProjectContent& content,
                              std::size_t offset, std::size_t total) {
    // Stays empty until the search has delivered. A search that does not end in time thus gives an
    // empty list, which the callers' size checks turn into a failure.
    std::optional<std::vector<MaskKey>> keys;
    TaskHandle search = spawn(editor.main, searchInto(*editor.model->services().maskAnalysis, times, then, rect,
                                                      content, offset, total, &keys));
    EXPECT_TRUE(editor.main.runUntil([&] { return search.isDone(); }, std::chrono::seconds(60)));
    return keys.value_or(std::vector<MaskKey>{});
}

// A forward search leaves its pictures for the backward search of the same follow; a
// backward search of another recording reads its own pictures all the same.
TEST(InstalledMaskAnalysis, ABackwardSearchReadsItsOwnRecordingAfterAForwardSearchOfAnother) {
    testing::TemporaryFolder folder;
    const ProjectContent disc = ProjectContent::load(testing::makeDiscBundle(folder.path() / "disc", 4, 4));
    const ProjectContent list = ProjectContent::load(test::scrollingListRecording(folder.path() / "list"));
    test::InstalledAnalysisEditor editor(disc.bundle, folder.path() / "models");
    std::vector<double> forward, backward;
    // 46 times each way, both starting at 2 s: forward to 3.5 s and backward to 0.5 s. A backward
    // search therefore has offset 46 of a total of 92.
    for (int i = 0; i <= 45; ++i) {
        forward.push_back(2 + i / 30.0);
        backward.push_back(2 - i / 30.0);
    }
    // The box is centred on the disc as it stands at 2 s, the first time of both searches.
    const Point c = testing::discCentre(2);
    const Rect box{{c.x - 0.1, c.y - 0.05}, {0.2, 0.1}};
    const std::size_t total = forward.size() + backward.size();

    // The reference comes first, while no forward search has left any pictures behind; later it
    // could no longer show what a backward search finds by itself.
    const std::vector<MaskKey> alone = searched(editor, backward, {}, box, disc, forward.size(), total);
    ASSERT_GT(alone.size(), 30u) << "the disc is followed back";
    const std::vector<MaskKey> discAhead = searched(editor, forward, backward, box, disc, 0, total);
    ASSERT_GT(discAhead.size(), 30u) << "and ahead";
    const std::vector<MaskKey> discBehind = searched(editor, backward, {}, box, disc, forward.size(), total);
    // Run only for the pictures it leaves behind, those of the other recording at the same times;
    // its keys are not needed.
    searched(editor, forward, backward, box, list, 0, total);
    const std::vector<MaskKey> afterList = searched(editor, backward, {}, box, disc, forward.size(), total);
    for (const auto* keys : {&discBehind, &afterList}) {
        ASSERT_EQ(keys->size(), alone.size());
        for (std::size_t i = 0; i < alone.size(); ++i) {
            // Compared exactly, not within a tolerance: where the pictures came from must not
            // change a key at all.
            EXPECT_EQ((*keys)[i].time, alone[i].time) << i;
            EXPECT_EQ((*keys)[i].rect, alone[i].rect) << i;
            EXPECT_EQ((*keys)[i].isGuess, alone[i].isGuess) << i;
        }
    }
}

// The names are sorted because a directory is listed in no fixed order, and two listings are
// compared as a whole. A folder that can't be opened counts as empty instead of throwing.
std::vector<std::string> filesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The frames are moved on into the analysis, so this coroutine, which runs on the main executor,
// is not left with cells of its own to free.
Task<void> writeInto(MaskAnalysis& analysis, SmartMaskFrames frames, std::filesystem::path bundle,
                     std::optional<std::string>* into) {
    *into = co_await analysis.writeFrames(std::move(frames), std::move(bundle));
}

// Giving a long follow's cells back to the system takes tens of milliseconds: the worker
// that writes them frees them, never the main thread that handed them over.
TEST(InstalledMaskAnalysis, WrittenFramesAreFreedOnTheWorkerThatWritesThem) {
    testing::TemporaryFolder folder;
    const ProjectBundle bundle = testing::makeDiscBundle(folder.path(), 1, 1);
    test::InstalledAnalysisEditor editor(bundle, folder.path() / "models");
    // Kept to the end of the test, both as the measure for the bound and to compare with what is
    // read back; the write gets a copy.
    const SmartMaskFrames frames = editortest::framesOver(editortest::framesEvery(0, 1, 1 / 30.0), {{0.4, 0.45}, {0.2, 0.1}});

    std::optional<std::string> name;
    test::LargestRelease released;
    TaskHandle write =
        spawn(editor.main, writeInto(*editor.model->services().maskAnalysis, frames, bundle.url(), &name));
    ASSERT_TRUE(editor.main.runUntil([&] { return write.isDone(); }, std::chrono::seconds(30)));
    ASSERT_TRUE(name);
    // Freeing the cell buffer in one piece would count with its full size, so a quarter lets small
    // releases pass but not the buffer.
    EXPECT_LT(released.bytes(), frames.pixels.size() / 4) << "the main thread freed the cells";
    const auto written = editor.model->services().maskAnalysis->frames(*name, ProjectContent::load(bundle));
    ASSERT_TRUE(written);
    EXPECT_EQ(written->pixels, frames.pixels);
}

// Hiding a followed mask from a frame on copies its stored cells, splices them and frees
// the old ones on the workers: the main thread never holds a copy.
TEST(InstalledMaskAnalysis, AFixSplicesTheStoredCellsOnTheWorkers) {
    testing::TemporaryFolder folder;
    const ProjectBundle bundle = testing::makeDiscBundle(folder.path(), 4, 4);
    testing::installContractModels(folder.path() / "models");
    test::InstalledAnalysisEditor editor(bundle, folder.path() / "models");
    EditorModel& model = *editor.model;
    const Rect box{{0.4, 0.45}, {0.2, 0.1}};
    const SmartMaskFrames stored = editortest::framesOver(editortest::framesEvery(0, 4, 1 / 30.0), box);
    const std::vector<uint8_t> data = stored.encodedData();
    MaskRegion mask;
    mask.start = 0;
    mask.end = 4;
    mask.rect = box;
    mask.shapePrompt = SmartMaskPrompt{1, box, {}, {}};
    // The view points into the encoded bytes without owning them, so they are held in a variable
    // until the file is written.
    mask.shapeFile = bundle.writeSmartMask(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    model.edit(std::nullopt, [&](ProjectEdits& e) { e.masks.push_back(mask); });
    model.setPlayhead(3);
    editor.main.runUntilIdle();
    ASSERT_TRUE(model.shapeFrames(mask)) << "read once, as drawing the mask would";

    // Declared only after the stored cells have been built, encoded and read, so that those large
    // buffers do not count.
    test::LargestAllocation largest;
    model.picking().fixMaskFrame(mask.id);
    ASSERT_TRUE(editor.main.runUntil([&] { return model.picking().maskPicking().get().has_value(); },
                                     std::chrono::seconds(30)));
    model.picking().hideMaskFromFrame();
    // The document naming another shape file is the sign that the spliced cells have been stored
    // and the edit made.
    ASSERT_TRUE(editor.main.runUntil([&] { return model.edits().masks.at(0).shapeFile != mask.shapeFile; },
                                     std::chrono::seconds(30)));
    EXPECT_LT(largest.bytes(), stored.pixels.size() / 4) << "the main thread copied the cells";
    // Hidden from the playhead at 3 s on, the mask that ran to 4 s now ends there.
    EXPECT_EQ(model.edits().masks.at(0).end, 3);
}

// Closing the editor while a shape follow runs on the contract networks stops it: the
// workers let go (the editor can be destroyed) and neither a frames file nor the
// document is written afterwards.
TEST(InstalledMaskAnalysis, ClosingTheEditorMidFollowWritesNothingAfterwards) {
    testing::TemporaryFolder folder;
    const ProjectBundle bundle = testing::makeDiscBundle(folder.path(), 4, 4);
    testing::installContractModels(folder.path() / "models");
    // Held by pointer so that it can be destroyed before the last checks, while the folder and its
    // files are still there.
    auto editor = std::make_unique<test::InstalledAnalysisEditor>(bundle, folder.path() / "models");
    EditorModel& model = *editor->model;
    MaskRegion mask;
    mask.start = 1;
    mask.end = 3;
    mask.rect = {{0.4, 0.45}, {0.2, 0.1}};
    mask.shapePrompt = SmartMaskPrompt{2, std::nullopt, {{testing::discCentre(2), true}}, std::nullopt};
    model.edit(std::nullopt, [&](ProjectEdits& e) { e.masks.push_back(mask); });
    model.following().followShape(mask.id, false, std::nullopt);
    // Waits for real progress, so that the close falls in the middle of the work and not before it
    // starts. The tracking state is tested first because it is empty when no follow runs.
    ASSERT_TRUE(editor->main.runUntil(
        [&] {
            const auto& tracking = model.following().maskTracking().get();
            return tracking && tracking->progress > 0.05;
        },
        std::chrono::seconds(120)))
        << "the follow gets going";

    ASSERT_TRUE(model.close().closed);
    // Taken right after the close, as the state that nothing may change from here on.
    const auto filesAtClose = filesIn(bundle.masksFolder());
    const std::string documentAtClose = testing::readFile(bundle.editsFile().full());
    // An unstopped follow would keep a worker busy, then post its result, which a worker
    // would then write.
    for (int step = 0; step < 2; ++step) {
        EXPECT_TRUE(test::untilOtherThreadsIdle(std::chrono::seconds(60))) << "the workers go idle";
        // The condition is never true, so this pumps for the full 300 ms and lets posted results
        // arrive. The second round then catches a write that such a result would have started.
        editor->main.runUntil([] { return false; }, std::chrono::milliseconds(300));
    }
    // Destroyed before the comparison, so that anything written on the way down would show as
    // well.
    editor.reset();
    EXPECT_EQ(filesIn(bundle.masksFolder()), filesAtClose);
    EXPECT_EQ(testing::readFile(bundle.editsFile().full()), documentAtClose);
}

// Follows hold a worker for their whole run; a pick made while two of them hold both
// workers still takes only its own time.
TEST(InstalledMaskAnalysis, APickWhileTwoFollowsHoldTheWorkersFinishesInItsOwnTime) {
    testing::TemporaryFolder folder;
    const ProjectBundle bundle = testing::makeDiscBundle(folder.path(), 4, 4);
    testing::installContractModels(folder.path() / "models");
    test::InstalledAnalysisEditor editor(bundle, folder.path() / "models");
    EditorModel& model = *editor.model;
    model.setPlayhead(2);
    editor.main.runUntilIdle();
    const Point disc = testing::discCentre(2);
    // Times one pick from adding the mask to cancelling the pick. Cancelling leaves no open pick
    // behind, so the second call starts like the first. The wait dereferences the picking state
    // unchecked and so relies on it being there once pickAtPoint has returned.
    auto pickTakes = [&] {
        const auto started = std::chrono::steady_clock::now();
        model.masks().addMaskAtPlayhead(MaskStyle::blur);
        model.picking().pickAtPoint(disc, false, false);
        EXPECT_TRUE(editor.main.runUntil([&] { return !model.picking().maskPicking().get()->isWorking; },
                                         std::chrono::seconds(60)));
        EXPECT_FALSE(model.picking().maskPicking().get()->failure);
        EXPECT_TRUE(model.picking().pickedRect());
        model.picking().cancelMaskPicking();
        return std::chrono::steady_clock::now() - started;
    };
    const auto alone = pickTakes();

    std::mutex lock;
    std::condition_variable changed;
    int holding = 0;
    bool released = false;
    // The pool has two threads, so these two tasks fill it. Waiting on the condition gives up the
    // lock, which lets the second task count itself in while the first is held.
    for (int i = 0; i < 2; ++i)
        editor.workers.post([&] {
            std::unique_lock held(lock);
            ++holding;
            changed.notify_all();
            changed.wait(held, [&] { return released; });
        });
    {
        std::unique_lock held(lock);
        // Both tasks must be running before the pick starts; otherwise a worker could still be
        // free and the pick would prove nothing.
        changed.wait(held, [&] { return holding == 2; });
    }
    model.setPlayhead(2.5);  // another frame: nothing of the first pick is remembered
    editor.main.runUntilIdle();
    // The workers are let go only after this returns, so a pick that needed one of them could not
    // finish and would run into the 60 s limit.
    const auto besideFollows = pickTakes();
    {
        // Set under the lock, so that a worker can't read the old value and then start waiting
        // after the notification has passed.
        std::lock_guard held(lock);
        released = true;
    }
    changed.notify_all();
    // The bound is loose to allow for a busy machine: a pick that takes 0.5 s alone may take up to
    // 3.5 s here.
    EXPECT_LT(besideFollows, alone * 3 + std::chrono::seconds(2));
}

}  // namespace
}  // namespace mirovan
