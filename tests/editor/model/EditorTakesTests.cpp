// Camera takes, and what closing drops of them, of captions from speech and of a zoom
// suggestion.
#include <gtest/gtest.h>

#include "editor/model/EditorModel.h"
#include "editor/model/EditorTestSupport.h"
#include "fakes/FakeTranscriber.h"
#include "platform/core/Completion.h"

namespace mirovan {
namespace {

using namespace editortest;

// Records camera takes with a fake camera on a hand-advanced clock, and checks the countdown, the
// stored take, the error sentences and what a close drops. The fixture and its recorders share one
// Camera, through which a test sets up a failure beforehand and reads afterwards what was done.
// startTake() begins a countdown of three seconds; called again it cancels the countdown or, once
// recording, ends the take. Speech and event frames wait for values the test sets by hand, so they
// can arrive after the model is closed.
struct Camera {
    bool fails = false;
    int finished = 0;
    double warmUp = 0.25;  // the camera began this long before start() returned
    std::vector<std::string> problems;
};

// Takes its times from the manual clock, so a recording is as long as the test advances it, plus
// the warm-up.
class FakeRecorder final : public TakeRecorder {
public:
    FakeRecorder(std::shared_ptr<Camera> camera, ManualExecutor& main) : m_camera(std::move(camera)), m_main(main) {}
    std::vector<std::string> start(const std::string&, bool) override {
        // Thrown before a start time is set; the message ends up behind "The camera didn't start."
        // in takeError().
        if (m_camera->fails)
            throw std::runtime_error("The device is busy.");
        // The start is put back by the warm-up: with 0.25, a start() at 10 s reports 9.75.
        m_began = seconds() - m_camera->warmUp;
        return m_camera->problems;
    }
    double startedAt() const override { return m_began; }
    Task<Recording> finish() override {
        ++m_camera->finished;
        Recording recording;
        // Counted from the start put back above, so finishing 2 s after start() gives 2.25 s with
        // the default warm-up.
        recording.duration = seconds() - m_began;
        recording.video = {VideoSegment{"take-1.mp4", 0, recording.duration, 640, 480}};
        co_return recording;
    }

private:
    double seconds() const { return std::chrono::duration<double>(m_main.now().time_since_epoch()).count(); }
    std::shared_ptr<Camera> m_camera;
    ManualExecutor& m_main;
    double m_began = 0;
};

// The members are public because the cases in FailuresSayWhatHappened change them through an
// EditorTakesTest reference, which protected access would not allow from a derived test.
class EditorTakesTest : public ::testing::Test {
public:
    std::shared_ptr<EditorModel> open() {
        EditorServices services(main);
        services.makePipeline = [](const ProjectContent&) { return std::make_unique<EmptyFramesPipeline>(); };
        services.displayLink = TimedDisplayLink::factory(main, [] { return 60.0; });
        services.makeTakeRecorder = [this](const ProjectBundle&) { return std::make_unique<FakeRecorder>(camera, main); };
        // Reads the flag when asked rather than copying it now, so it follows what the test sets.
        services.cameraAllowed = [this] { return cameraAllowed; };
        services.transcriber = transcriber;
        services.grabEventFrames = [this](const std::vector<TouchGesture>&, const ProjectContent&) {
            return grab(frames);
        };
        return EditorModel::open(bundle, services);
    }
    // A named coroutine that takes its Completion by value, so its frame holds what it waits on.
    // If the lambda in open() were the coroutine, its captures would live in the lambda object,
    // not in the frame.
    static Task<std::map<double, TapEffect>> grab(Completion<std::map<double, TapEffect>> frames) {
        co_return co_await frames.wait();
    }

    Folder folder;
    ManualExecutor main;
    // Built from folder.path(), so it has to be declared after folder.
    ProjectBundle bundle = makeBundle(folder.path(), 10);
    std::shared_ptr<Camera> camera = std::make_shared<Camera>();
    bool cameraAllowed = true;
    std::shared_ptr<FakeTranscriber> transcriber = std::make_shared<FakeTranscriber>();
    Completion<std::map<double, TapEffect>> frames;
};

TEST_F(EditorTakesTest, ACancelledCountdownNeverGoesOnAfterARestart) {
    auto model = open();
    model->takes().startTake();
    EXPECT_EQ(model->takes().takeState().get(), TakeState::countingDown(3));
    main.advance(Seconds(0.5));
    model->takes().startTake();  // cancel
    EXPECT_EQ(model->takes().takeState().get(), TakeState::idle());
    model->takes().startTake();  // and again, 0.5 s into the first countdown's second
    main.advance(Seconds(0.6));  // the first countdown's step falls due here
    EXPECT_EQ(model->takes().takeState().get(), TakeState::countingDown(3));
    // The clock is at 1.5 s, one second after the restart, so this is the second countdown's own
    // first step.
    main.advance(Seconds(0.4));
    EXPECT_EQ(model->takes().takeState().get(), TakeState::countingDown(2));
    // At 3.5 s the full three seconds since the restart have passed.
    main.advance(Seconds(2));
    EXPECT_EQ(model->takes().takeState().get().phase, TakeState::Phase::recording);
}

TEST_F(EditorTakesTest, ATakeIsStoredWithItsMeasuredOffset) {
    auto model = open();
    model->setPlayhead(9.6);  // in the last half second: the take starts at 0
    model->takes().startTake();
    main.advance(Seconds(3));
    ASSERT_EQ(model->takes().takeState().get().phase, TakeState::Phase::recording);
    EXPECT_TRUE(model->playback().isPlaying().get());
    model->takes().moveTakeBubble({0.2, 0.3}, false);
    model->takes().resizeTakeBubble(0.9, 1, false);
    // The size of 0.9 asked for is held at 0.5.
    EXPECT_EQ(model->takes().takeBubble().get()->size, 0.5);
    main.advance(Seconds(11));  // playback reaches the end; the take ends within 0.1 s
    ASSERT_EQ(model->takes().takeState().get(), TakeState::idle());
    ASSERT_EQ(model->edits().cameraTakes.size(), 1u);
    // A copy, because retaking replaces the stored take and its id is needed for the comparisons
    // after that.
    const CameraTake take = model->edits().cameraTakes[0];
    EXPECT_EQ(take.start, 0);
    // The camera's warm-up and the wait for the first frame lie before the take's picture.
    EXPECT_GT(take.offset, camera->warmUp);
    // With a warm-up of 0.25 the offset must lie between 0.25 and 0.30, which leaves less than
    // 0.05 s for the wait.
    EXPECT_LT(take.offset, camera->warmUp + 0.05);
    EXPECT_LE(take.length, 10);
    // The part that is shown has to end within the recorded file; the 1e-9 only allows for
    // rounding.
    EXPECT_LE(take.offset + take.length, take.duration + 1e-9);
    ASSERT_EQ(take.moves.size(), 2u);
    // Moves are timed from the start of the file, not of the picture, so even the first one can't
    // come before the offset.
    EXPECT_GE(take.moves[0].time, take.offset);
    EXPECT_TRUE(model->edits().webcam.isVisible);
    EXPECT_EQ(model->selection().get(), EditorSelection::take(take.id));
    // Retaking replaces it in one step; undo brings it back.
    model->takes().retake(take.id);
    // Three seconds of countdown and half a second of recording.
    main.advance(Seconds(3.5));
    model->takes().startTake();  // end early, after 0.5 s of picture
    main.runUntilIdle();
    ASSERT_EQ(model->edits().cameraTakes.size(), 1u);
    EXPECT_NE(model->edits().cameraTakes[0].id, take.id);
    model->undo();
    EXPECT_EQ(model->edits().cameraTakes[0].id, take.id);
}

TEST_F(EditorTakesTest, FailuresSayWhatHappened) {
    struct Case {
        const char* name;
        std::function<void(EditorTakesTest&)> arrange;
        // Includes the countdown: 5 s goes well past it, while 3.2 s leaves only 0.2 s of
        // recording.
        double runFor;
        std::string error;
    };
    const std::vector<Case> cases{
        {"camera refused", [](EditorTakesTest& t) { t.cameraAllowed = false; }, 5,
         "Mirovan can't use the camera. Let your account open the camera (the \"video\" group) to allow it."},
        {"camera fails", [](EditorTakesTest& t) { t.camera->fails = true; }, 5,
         "The camera didn't start. The device is busy."},
        {"too short", [](EditorTakesTest& t) { t.camera->warmUp = 0; }, 3.2,
         "Nothing came from the camera, so no take was saved."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        *camera = Camera{};
        cameraAllowed = true;
        c.arrange(*this);
        auto model = open();
        model->takes().startTake();
        main.advance(Seconds(c.runFor));
        // Only a take that is still recording is ended here; after a failure the state is idle,
        // and the same call would begin a new countdown.
        if (model->takes().takeState().get().phase == TakeState::Phase::recording)
            model->takes().startTake();
        main.runUntilIdle();
        EXPECT_EQ(model->takes().takeError().get(), c.error);
        EXPECT_EQ(model->takes().takeState().get(), TakeState::idle());
        EXPECT_TRUE(model->edits().cameraTakes.empty());
        // A failed take must not leave a step to undo either.
        EXPECT_TRUE(model->history().undoStack.empty());
    }
}

TEST_F(EditorTakesTest, ClosingEndsTheTakeAndDropsLateResults) {
    auto model = open();
    model->takes().startTake();
    main.advance(Seconds(4));
    ASSERT_EQ(model->takes().takeState().get().phase, TakeState::Phase::recording);
    // This and the zoom suggestion stay unfinished, since neither result has been set yet.
    model->captions().transcribeCaptions();
    model->zooms().suggestZooms();
    const ProjectEdits before = model->edits();
    ASSERT_TRUE(model->close().closed);
    main.runUntilIdle();
    // The camera is stopped exactly once, even though its second of recording is not stored as a
    // take.
    EXPECT_EQ(camera->finished, 1);
    EXPECT_EQ(model->takes().takeState().get(), TakeState::idle());
    // Both results arrive only now, after the close, and neither may change the edits or add an
    // undo step.
    transcriber->speech.setValue(std::vector<CaptionLine>{{Uuid::random(), 1, 2, "late"}});
    frames.setValue(std::map<double, TapEffect>{});
    main.advance(Seconds(5));
    EXPECT_EQ(model->edits(), before);
    EXPECT_TRUE(model->history().undoStack.empty());
}

}  // namespace
}  // namespace mirovan
