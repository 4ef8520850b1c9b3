// Following masks: the queue, and runs that are stopped mid-flight by an edit, an undo, a
// deletion or the editor's closing, whose late results must write nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "editor/model/MaskEditingSupport.h"
#include "media/project/ProjectBundle.h"

namespace mirovan {
namespace {

using namespace editortest;

// The tests play the analysis by hand. A follow request is queued, running the main executor makes
// the fake analysis record a call, the test settles that call's answer, and a second run of the
// executor lets the editor write the result. Between these steps a test can put an edit, an undo
// or a cancellation.
class EditorMaskFollowingTest : public ::testing::Test, protected MaskEditing {
protected:
    // A freshly picked mask at `time`, as a commit leaves it, not yet followed.
    MaskRegion pickedMask(double time, Rect box = {{0.2, 0.2}, {0.2, 0.1}}) {
        // No shape file is set, which is what marks it as not yet followed. It covers three
        // seconds from `time`.
        MaskRegion mask;
        mask.start = time;
        mask.end = time + 3;
        mask.rect = box;
        mask.roundness = 0;
        // The prompt is what a shape follow works from; tests about content or text take it away
        // again.
        mask.shapePrompt = SmartMaskPrompt{time, box, {}, {}};
        return mask;
    }
    void add(EditorModel& model, const MaskRegion& mask) {
        model.edit(std::nullopt, [&](ProjectEdits& e) { e.masks.push_back(mask); });
    }
    // Answers the newest tracking call with frames over `box` across its whole range.
    void answerTrack(Rect box = {{0.3, 0.3}, {0.2, 0.1}}) {
        // At least one tracking call must have been made, as `back` on an empty list is undefined.
        auto& call = analysis->tracks.back();
        call.answer.setValue(framesOver(framesEvery(call.request.lower, call.request.upper, 0.5), box));
        // Settling the answer only makes the result ready; the editor takes it in when the
        // executor runs.
        main.runUntilIdle();
    }
    std::string savedEdits() {
        main.advance(Seconds(1));
        return readText(bundle.url() / "project.json");
    }
};

TEST_F(EditorMaskFollowingTest, AFreshPickIsFollowedOverTheWholeRecordingAndOneUndoRemovesIt) {
    auto model = open();
    const MaskRegion mask = pickedMask(12);
    add(*model, mask);
    // Queued with the shape already worked out by the pick, so it can stay on screen while the
    // follow runs.
    model->following().enqueueMaskFollow({mask.id, MaskMotionMode::shape}, MaskWorkingShape{mask.rect, 12, {}, 0});
    main.runUntilIdle();
    ASSERT_EQ(analysis->tracks.size(), 1u);
    // From 0 to 40, the whole recording, although the mask covers only 12 to 15. Following again
    // stays within the mask's span instead.
    EXPECT_EQ(analysis->tracks[0].request.lower, 0);
    EXPECT_EQ(analysis->tracks[0].request.upper, 40);
    EXPECT_EQ(analysis->tracks[0].request.giveUpAfter, 0.5);
    // The handed-over shape stays, rather than one computed by the entry.
    EXPECT_EQ(model->following().maskWorkingShape().get()->rect, mask.rect);
    // Reports reach the editor through the executor, so both are waiting when it runs and the
    // later one is what remains.
    analysis->tracks[0].progress(0.25);
    analysis->tracks[0].progress(0.5);  // the latest report wins
    main.runUntilIdle();
    EXPECT_EQ(model->following().maskTracking().get()->progress, 0.5);

    answerTrack();
    EXPECT_FALSE(model->following().maskTracking().get());
    EXPECT_FALSE(model->following().maskWorkingShape().get());
    ASSERT_TRUE(find(*model, mask.id));
    // A copy, because undo takes the mask out of the document and its file name is still needed
    // afterwards.
    const MaskRegion followedMask = *find(*model, mask.id);
    const MaskRegion* followed = &followedMask;
    ASSERT_TRUE(followed->shapeFile);
    // Just one file in the bundle, and it is the one the mask names.
    EXPECT_EQ(maskFiles(), std::set<std::string>{*followed->shapeFile});
    EXPECT_TRUE(analysis->frames(*followed->shapeFile, bundle.url()));
    // The shape joined the history: one undo takes back the mask itself.
    model->undo();
    // The result was merged into the step that added the mask. A step of its own would make this
    // undo remove only the shape.
    EXPECT_EQ(find(*model, mask.id), nullptr);
    model->redo();
    EXPECT_EQ(find(*model, mask.id)->shapeFile, followed->shapeFile);
}

TEST_F(EditorMaskFollowingTest, TheQueueRunsOneFollowAtATimeAndConsumesRequestsThatStartNothing) {
    auto model = open();
    const MaskRegion a = pickedMask(1), b = pickedMask(5, {{0.6, 0.6}, {0.1, 0.1}}), c = pickedMask(9);
    MaskRegion plain = pickedMask(20);
    // Without a prompt there is no shape to follow; its stay request serves as the one that starts
    // no run.
    plain.shapePrompt.reset();
    for (const MaskRegion& mask : {a, b, c, plain})
        add(*model, mask);
    model->following().enqueueMaskFollow({a.id, MaskMotionMode::shape}, std::nullopt);
    // The follow of a is ahead of it, so b has to wait, and the shape given with it is not kept
    // for later.
    model->following().enqueueMaskFollow({b.id, MaskMotionMode::shape}, MaskWorkingShape{b.rect, 5, {}, 0});
    model->following().enqueueMaskFollow({plain.id, MaskMotionMode::stay}, std::nullopt);
    model->following().enqueueMaskFollow({c.id, MaskMotionMode::content}, std::nullopt);
    model->following().enqueueMaskFollow({c.id, MaskMotionMode::shape},
                                         std::nullopt);  // moves c to the end, newer mode
    main.runUntilIdle();
    EXPECT_EQ(model->following().maskTracking().get()->id, a.id);
    // A shape dropped while waiting: b's working shape was not kept.
    EXPECT_NE(model->following().maskWorkingShape().get()->rect, b.rect);
    const std::vector<MaskFollowRequest> waiting{
        {b.id, MaskMotionMode::shape}, {plain.id, MaskMotionMode::stay}, {c.id, MaskMotionMode::shape}};
    // The running follow is not part of the queue. c appears once, behind plain, with the mode of
    // its second request.
    EXPECT_EQ(model->following().maskFollowQueue().get(), waiting);

    // Three commits: one running, two waiting; cancelling the middle one leaves the
    // frames files of the first and the third only.
    model->following().removeMaskFollowRequest(b.id);
    // Finishing a lets the queue move on: b has been taken out, plain starts nothing, so c is
    // next.
    answerTrack();
    // The stay request was consumed on the way to c.
    EXPECT_EQ(model->following().maskTracking().get()->id, c.id);
    EXPECT_TRUE(model->following().maskFollowQueue().get().empty());
    // The newest call is now c's, so this answers c.
    answerTrack();
    EXPECT_TRUE(find(*model, a.id)->shapeFile);
    EXPECT_FALSE(find(*model, b.id)->shapeFile);
    EXPECT_TRUE(find(*model, c.id)->shapeFile);
    // Comparing the whole set also shows that the cancelled b left no file behind.
    EXPECT_EQ(maskFiles(), (std::set<std::string>{*find(*model, a.id)->shapeFile, *find(*model, c.id)->shapeFile}));
}

// Every case stops the first of two queued follows while its answer is outstanding, then delivers
// a progress report and a result for it anyway. The saved project and the mask files must stay as
// they were.
TEST_F(EditorMaskFollowingTest, LateResultsOfStoppedRunsWriteNothing) {
    struct Case {
        const char* name;
        std::function<void(EditorModel&, const MaskRegion&)> interrupt;
    };
    const std::vector<Case> cases{
        {"deleting the mask",
         [](EditorModel& m, const MaskRegion& mask) {
             m.edit(std::nullopt, [&](ProjectEdits& e) { std::erase(e.masks, mask); });
         }},
        {"replacing the masks from outside",
         [](EditorModel& m, const MaskRegion& mask) {
             // Changes a copy and hands the whole document back, so the editor is not told that a
             // mask was deleted.
             ProjectEdits e = m.edits();
             std::erase(e.masks, mask);
             m.applyEdits(e);
         }},
        {"cancelling", [](EditorModel& m, const MaskRegion&) { m.following().cancelMaskTracking(); }},
        {"closing", [](EditorModel& m, const MaskRegion&) { m.close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A set of its own for each case, since the checks need a bundle with no saved project and
        // no mask files.
        MaskEditing fresh;
        auto model = fresh.open();
        MaskEditing& t = fresh;
        const MaskRegion mask = pickedMask(2), next = pickedMask(8);
        model->edit(std::nullopt, [&](ProjectEdits& e) { e.masks = {mask, next}; });
        model->following().enqueueMaskFollow({mask.id, MaskMotionMode::shape}, std::nullopt);
        // Waits behind the first, to show that stopping a run does not stop the queue.
        model->following().enqueueMaskFollow({next.id, MaskMotionMode::shape}, std::nullopt);
        t.main.runUntilIdle();
        ASSERT_EQ(t.analysis->tracks.size(), 1u);
        // Copied out before the interruption, because the next follow adds to the list of calls
        // and may move its elements.
        auto progress = t.analysis->tracks[0].progress;
        c.interrupt(*model, mask);
        t.main.runUntilIdle();
        // Only an editor that is still open is expected to go on to the next mask.
        if (!model->isClosed()) {
            // The next queued follow started at once.
            ASSERT_TRUE(model->following().maskTracking().get());
            EXPECT_EQ(model->following().maskTracking().get()->id, next.id);
        }
        // The save is written by the saver's own thread: wait until it has landed.
        const std::string before = [&] {
            // Moves the manual clock so that the delayed save falls due; the real time it takes to
            // write is waited for below.
            t.main.advance(Seconds(1));
            std::string text;
            // Tries up to 1000 times, 10 milliseconds apart, so about ten seconds. If no file
            // appears, the text stays empty and the assertion after it fails.
            for (int tries = 0; tries < 1000 && (text = readText(t.bundle.url() / "project.json")).empty(); ++tries)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return text;
        }();
        ASSERT_FALSE(before.empty());
        progress(0.9);
        // The first run's answer, although a newer call may be last in the list by now.
        t.analysis->tracks[0].answer.setValue(framesOver({2, 2.5, 3}, mask.rect));
        t.main.runUntilIdle();
        // Gives an edit wrongly made from the late result time to become due for saving.
        t.main.advance(Seconds(1));
        EXPECT_TRUE(t.maskFiles().empty());
        EXPECT_EQ(readText(t.bundle.url() / "project.json"), before);
        if (!model->isClosed()) {
            // The next run started at 0 and must not take over the 0.9 reported for the stopped
            // one.
            EXPECT_EQ(model->following().maskTracking().get()->progress, 0);
        }
    }
}

TEST_F(EditorMaskFollowingTest, AShapeResultIsDroppedWhenTheMasksShapeChangedDuringTheRun) {
    // Follow again (not a fresh pick): an undo or a new pick during the run is kept.
    auto model = open();
    MaskRegion mask = pickedMask(4);
    // Only a name to compare: the test writes no such file.
    mask.shapeFile = "11111111-1111-1111-1111-111111111111.smartmask";
    add(*model, mask);
    // False means that this is not a fresh pick, which limits the tracking to the mask's own span.
    model->following().followShape(mask.id, false, std::nullopt);
    main.runUntilIdle();
    ASSERT_EQ(analysis->tracks.size(), 1u);
    EXPECT_EQ(analysis->tracks[0].request.lower, 4);  // the mask's own span
    EXPECT_EQ(analysis->tracks[0].request.upper, 7);
    // Differs from the mask's prompt in its time and in using a point in place of a box.
    const SmartMaskPrompt repicked{5, std::nullopt, {{{0.5, 0.5}, true}}, {}};
    // Made while the answer is outstanding, so the run's result belongs to a prompt the mask no
    // longer has.
    model->edit(std::nullopt, [&](ProjectEdits& e) { e.masks[0].shapePrompt = repicked; });
    answerTrack();
    // The run still ends as usual; only its result is dropped.
    EXPECT_FALSE(model->following().maskTracking().get());
    EXPECT_EQ(find(*model, mask.id)->shapePrompt, repicked);
    EXPECT_EQ(find(*model, mask.id)->shapeFile, mask.shapeFile);

    // Without such a change the result lands as one undo step.
    model->following().followShape(mask.id, false, std::nullopt);
    main.runUntilIdle();
    answerTrack();
    EXPECT_NE(find(*model, mask.id)->shapeFile, mask.shapeFile);
    model->undo();
    // Here the result has an undo step of its own, unlike that of a fresh pick, so the mask
    // remains and only its file goes back.
    EXPECT_EQ(find(*model, mask.id)->shapeFile, mask.shapeFile);
}

TEST_F(EditorMaskFollowingTest, AFailedFollowMarksTheMaskAndTheNextOneStarts) {
    auto model = open();
    const MaskRegion a = pickedMask(1), b = pickedMask(5);
    model->edit(std::nullopt, [&](ProjectEdits& e) { e.masks = {a, b}; });
    model->following().enqueueMaskFollow({a.id, MaskMotionMode::shape}, std::nullopt);
    model->following().enqueueMaskFollow({b.id, MaskMotionMode::shape}, std::nullopt);
    main.runUntilIdle();
    // The failure comes through the answer, the same way as a result would.
    analysis->tracks[0].answer.setException(std::make_exception_ptr(std::runtime_error("model step failed")));
    main.runUntilIdle();
    // The mark of the failed mask and the tracking state are separate, so the next follow can run
    // while the mark stays.
    EXPECT_EQ(model->following().maskFollowFailed().get(), a.id);
    EXPECT_EQ(model->following().maskTracking().get()->id, b.id);
    answerTrack();
    EXPECT_EQ(model->following().maskFollowFailed().get(), a.id);  // until the next follow begins
    // Only b's file: the failed follow wrote none.
    EXPECT_EQ(maskFiles().size(), 1u);
    model->following().followShape(a.id, false, std::nullopt);
    // Cleared as soon as the follow is requested, before the executor runs.
    EXPECT_FALSE(model->following().maskFollowFailed().get());
}

// The stored frames run from 2 to 8 and the mask from 3 to 8. Hiding from 6 onwards ends the mask
// at 6, blanks the frames from there on and leaves the earlier ones alone.
TEST_F(EditorMaskFollowingTest, HidingToTheEndCutsTheMaskAndKeepsFramesOutsideTheFixByteForByte) {
    auto model = open();
    const Rect box{{0.2, 0.2}, {0.2, 0.1}};
    SmartMaskFrames stored = framesOver(framesEvery(2, 8, 0.5), box);
    const std::vector<uint8_t> data = stored.encodedData();
    MaskRegion mask = pickedMask(3, box);
    mask.end = 8;
    // The encoded frames are binary, so the length is passed along; a view made from the pointer
    // alone would stop at the first zero byte.
    mask.shapeFile = bundle.writeSmartMask(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    add(*model, mask);
    model->setPlayhead(6);
    // Opens a fix at the playhead, here at 6, for a mask that was picked at 3.
    model->picking().fixMaskFrame(mask.id);
    main.runUntilIdle();
    ASSERT_TRUE(model->picking().maskPicking().get());
    EXPECT_FALSE(model->picking().maskPicking().get()->hidesTowardStart);  // the fix lies after the pick
    model->picking().hideMaskFromFrame();
    main.runUntilIdle();
    EXPECT_TRUE(analysis->tracks.empty());  // an empty fix tracks nothing
    const MaskRegion hiddenMask = *find(*model, mask.id);
    const MaskRegion* hidden = &hiddenMask;
    // The changed frames go to a new file, and the mask is pointed at it.
    ASSERT_NE(hidden->shapeFile, mask.shapeFile);
    EXPECT_EQ(hidden->end, 6);
    EXPECT_EQ(hidden->start, 3);
    ASSERT_EQ(hidden->shapeFixes.size(), 1u);
    const auto written = analysis->frames(*hidden->shapeFile, bundle.url());
    ASSERT_TRUE(written);
    // Frames are matched by index, which works because the new file keeps the stored times. This
    // form of `std::equal` reads as many cells from the original as the written frame has. The
    // frame at 5.5 must be identical, the one at 6 must differ.
    for (std::size_t i = 0; i < written->frameCount(); ++i) {
        const auto cells = written->cellsOf(i);
        const auto original = stored.cellsOf(i);
        const bool same = std::equal(cells.begin(), cells.end(), original.begin());
        EXPECT_EQ(same, written->times[i] < 6) << written->times[i];
    }
}

// Frames stay cached as long as a mask in the document, an undo step or a redo step names their
// file. The test takes one file through each of these states.
TEST_F(EditorMaskFollowingTest, DecodedFramesStayCachedOnlyWhileTheDocumentOrItsHistoryNamesThem) {
    auto model = open();
    const Rect box{{0.2, 0.2}, {0.2, 0.1}};
    const std::vector<uint8_t> data = framesOver(framesEvery(2, 8, 0.5), box).encodedData();
    MaskRegion mask = pickedMask(3, box);
    mask.end = 8;
    mask.shapeFile = bundle.writeSmartMask(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    add(*model, mask);
    const auto first = analysis->frames(*mask.shapeFile, bundle.url());
    ASSERT_TRUE(first);

    // Writes a second file, while the first is still named by the undo step.
    model->following().followShape(mask.id, false, std::nullopt);
    main.runUntilIdle();
    answerTrack();
    const std::string followed = *find(*model, mask.id)->shapeFile;
    ASSERT_NE(followed, *mask.shapeFile);
    ASSERT_TRUE(analysis->frames(followed, bundle.url()));
    model->undo();  // the first file is current again, the followed one waits for a redo
    EXPECT_TRUE(analysis->forgottenFrames.empty());

    // A new edit drops the redo: nothing names the followed file any more.
    model->edit(std::nullopt, [&](ProjectEdits& e) { e.masks[0].strength = 0.9; });
    EXPECT_EQ(analysis->forgottenFrames, std::vector<std::string>{followed});
    // The file still in use was not forgotten with the other.
    EXPECT_EQ(analysis->frames(*mask.shapeFile, bundle.url()), first);
}

// The follow starts at the playhead and searches forward first, then backward. Both answers are
// joined into one track, written only when the second has arrived.
TEST_F(EditorMaskFollowingTest, ContentFollowSamplesBothWaysAndWritesTheMergedTrack) {
    auto model = open();
    MaskRegion mask = pickedMask(2);
    mask.shapePrompt.reset();
    mask.end = 4;
    add(*model, mask);
    // In the middle of the mask from 2 to 4, so there is as much to search ahead as behind.
    model->setPlayhead(3);
    model->following().followContent(mask.id);
    main.runUntilIdle();
    ASSERT_EQ(analysis->searches.size(), 1u);
    const auto& forward = analysis->searches[0].request;
    EXPECT_EQ(forward.times.size(), 31u);
    // Counts both searches, 31 pictures each, so progress can run across the two as one.
    EXPECT_EQ(forward.total, 62u);
    std::vector<MaskKey> ahead;
    // The box moves down steadily and is at the mask's own place at 3, so the two halves meet
    // there: 0.3 at time 4, 0.1 at time 2.
    for (double t : forward.times)
        ahead.push_back({t, {{0.2, 0.2 + (t - 3) / 10}, {0.2, 0.1}}, false});
    analysis->searches[0].answer.setValue(ahead);
    main.runUntilIdle();
    ASSERT_EQ(analysis->searches.size(), 2u);
    // The backward search counts on from the 31 pictures already done.
    EXPECT_EQ(analysis->searches[1].request.offset, 31u);
    // The forward search knows the backward one's times, to read its first pictures early.
    EXPECT_EQ(forward.then, analysis->searches[1].request.times);
    EXPECT_TRUE(analysis->searches[1].request.then.empty());
    std::vector<MaskKey> behind;
    for (double t : analysis->searches[1].request.times)
        behind.push_back({t, {{0.2, 0.2 + (t - 3) / 10}, {0.2, 0.1}}, false});
    analysis->searches[1].answer.setValue(behind);
    main.runUntilIdle();
    const MaskRegion followedMask = *find(*model, mask.id);
    const MaskRegion* followed = &followedMask;
    // Two answers of 31 keys give 61, because both searches include the moment they start from.
    EXPECT_EQ(followed->track.size(), 61u);
    // The joined track runs forward in time, with the backward half in front.
    EXPECT_LT(followed->track.front().time, followed->track.back().time);

    // Cancelled during the backward search: nothing is written.
    const auto before = followed->track;
    model->following().followContent(mask.id);
    main.runUntilIdle();
    // The second follow made calls 2 and 3. Mask and playhead are unchanged, so the earlier
    // forward keys fit again.
    analysis->searches[2].answer.setValue(ahead);
    main.runUntilIdle();
    model->following().cancelMaskTracking();
    // Arrives after the cancellation; taken in, it would alter the track.
    analysis->searches[3].answer.setValue(std::vector<MaskKey>{});
    main.runUntilIdle();
    EXPECT_EQ(find(*model, mask.id)->track, before);

    // Pictures that cannot be decoded end the follow with an error, and nothing is written.
    model->following().followContent(mask.id);
    main.runUntilIdle();
    analysis->searches[4].answer.setException(std::make_exception_ptr(std::runtime_error("decoding failed")));
    main.runUntilIdle();
    EXPECT_FALSE(model->following().maskTracking().get());
    EXPECT_EQ(model->following().maskFollowFailed().get(), mask.id);
    EXPECT_EQ(analysis->searches.size(), 5u) << "no backward search after a failed forward one";
    EXPECT_EQ(find(*model, mask.id)->track, before);
}

// A text follow makes one mask for each stretch of time in which the text is seen, and ties them
// together as a group.
TEST_F(EditorMaskFollowingTest, TextFollowSplitsTheMaskIntoAGroupAndUndoesInOneStep) {
    auto model = open();
    MaskRegion mask = pickedMask(3);
    mask.shapePrompt.reset();
    mask.end = 4;
    mask.textTarget = "Ada Lovelace";
    mask.rect = {{0.2, 0.4}, {0.3, 0.17}};  // no margins: 0.35 a side, text 0.1 high
    add(*model, mask);
    model->following().followText(mask.id);
    main.runUntilIdle();
    ASSERT_EQ(analysis->textFollows.size(), 1u);
    // The margins are 0.35 of the text's height on each side, so a mask 0.17 high holds text of
    // 0.17 / 1.7 = 0.1. The search is given the text's size, not the mask's.
    EXPECT_NEAR(analysis->textFollows[0].request.hint.height(), 0.1, 1e-12);
    std::vector<TextSighting> sightings;
    for (double t = 0; t < 14; t += 0.5) {
        // Seen from 2 to 5 and from 9 to 12. The sightings between are empty, and that gap is what
        // splits the mask.
        const bool seen = (t >= 2 && t <= 5) || (t >= 9 && t <= 12);
        sightings.push_back({t, seen ? std::optional(Rect{{0.3, 0.5}, {0.2, 0.05}}) : std::nullopt, false});
    }
    analysis->textFollows[0].answer.setValue(sightings);
    main.runUntilIdle();
    const auto& masks = model->edits().masks;
    ASSERT_EQ(masks.size(), 2u);
    // The first stretch keeps the original id, so references to the mask still hold. Its start
    // moves back from 3 to 2, where the text first appears.
    EXPECT_EQ(masks[0].id, mask.id);
    EXPECT_EQ(masks[0].start, 2);
    EXPECT_EQ(masks[1].start, 9);
    // The first half rules out two empty groups, which would also compare as equal.
    EXPECT_TRUE(masks[0].followGroup && masks[0].followGroup == masks[1].followGroup);
    model->undo();
    ASSERT_EQ(model->edits().masks.size(), 1u);
    // Compared whole, so the old times are back and the group is gone.
    EXPECT_EQ(model->edits().masks[0], mask);
}

// Following one mask of a group again replaces the whole group. Copies that kept the original's
// group id would be removed with it, so pasting has to give them a new one.
TEST_F(EditorMaskFollowingTest, PastedCopiesOfAFollowedGroupSurviveFollowingTheOriginalAgain) {
    auto model = open();
    const Uuid group = Uuid::random();
    MaskRegion first = pickedMask(2), second = pickedMask(9);
    for (MaskRegion* mask : {&first, &second}) {
        mask->shapePrompt.reset();
        mask->textTarget = "Ada";
        mask->followGroup = group;
    }
    model->edit(std::nullopt, [&](ProjectEdits& e) { e.masks = {first, second}; });
    model->selecting().selectBlock(EditorSelection::mask(first.id), false);
    model->selecting().selectBlock(EditorSelection::mask(second.id), true);
    model->clipboard().copySelection();
    model->setPlayhead(20);
    model->clipboard().paste();
    ASSERT_EQ(model->edits().masks.size(), 4u);
    // The copies start at 20 and 27, after both originals, hence indices 2 and 3.
    const std::optional<Uuid> pastedGroup = model->edits().masks[2].followGroup;
    // A new id, but the same for both copies, so they remain a group between themselves.
    EXPECT_TRUE(pastedGroup && pastedGroup != group && model->edits().masks[3].followGroup == pastedGroup);

    model->following().followText(first.id);
    main.runUntilIdle();
    ASSERT_EQ(analysis->textFollows.size(), 1u);
    // Just one stretch of sightings, so the group of two becomes a single mask.
    analysis->textFollows[0].answer.setValue(std::vector<TextSighting>{{3, Rect{{0.3, 0.5}, {0.2, 0.05}}, false},
                                                                       {3.5, Rect{{0.3, 0.5}, {0.2, 0.05}}, false}});
    main.runUntilIdle();
    // The original group is now one mask; both pasted copies are still there.
    ASSERT_EQ(model->edits().masks.size(), 3u);
    // The second original is gone, which moves the copies up to indices 1 and 2.
    EXPECT_EQ(model->edits().masks[0].id, first.id);
    EXPECT_EQ(model->edits().masks[1].followGroup, pastedGroup);
    EXPECT_EQ(model->edits().masks[2].followGroup, pastedGroup);
}

TEST_F(EditorMaskFollowingTest, FindingTextTurnsTheMaskIntoATextMaskAndQueuesItsFollow) {
    auto model = open();
    MaskRegion mask = pickedMask(3);
    mask.shapePrompt.reset();
    // Reaches from 0.195 to 0.405 across and from 0.495 to 0.605 down, which takes in the first
    // two lines below and leaves out the third.
    mask.rect = {{0.195, 0.495}, {0.21, 0.11}};
    add(*model, mask);
    analysis->textLines = {{"Ada", {{0.2, 0.5}, {0.1, 0.05}}},
                           {"Lovelace", {{0.2, 0.55}, {0.2, 0.05}}},
                           {"Elsewhere", {{0.6, 0.1}, {0.2, 0.05}}}};
    model->following().findTextToFollow(mask.id);
    main.runUntilIdle();
    const MaskRegion* found = find(*model, mask.id);
    // The lines inside the mask are joined from top to bottom with a space.
    EXPECT_EQ(found->textTarget, "Ada Lovelace");
    EXPECT_NEAR(found->rect.width(), 0.21, 1e-9);
    // No other follow was running, so the queued one started in the same run of the executor.
    EXPECT_EQ(model->following().maskTracking().get()->mode, MaskMotionMode::text);
    ASSERT_EQ(analysis->textFollows.size(), 1u);

    // Ends the running follow, so that the second search begins with nothing in progress.
    model->following().cancelMaskTracking();
    analysis->textLines.clear();
    model->following().findTextToFollow(mask.id);
    main.runUntilIdle();
    // When no text is found, the mask is marked instead of being followed.
    EXPECT_EQ(model->following().maskTextMissing().get(), mask.id);
}

}  // namespace
}  // namespace mirovan
