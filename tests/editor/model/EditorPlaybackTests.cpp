// The playback clock and the editor's sound, with a drawing and a sound card of our own.
#include <gtest/gtest.h>

#include "editor/model/EditorModel.h"
#include "editor/model/EditorTestSupport.h"

namespace mirovan {
namespace {

using namespace editortest;

struct PlayerLog {
    std::vector<double> frames;  // edited times asked for, across players
    int players = 0;
};

class FakePlayer final : public FramePlayer {
public:
    explicit FakePlayer(std::shared_ptr<PlayerLog> log) : m_log(std::move(log)) {}
    Task<void> prime(double) override { co_return; }
    Task<PlaybackFrame> frame(double t, double) override {
        m_log->frames.push_back(t);
        co_return PlaybackFrame{};
    }

private:
    std::shared_ptr<PlayerLog> m_log;
};

class FakePipeline final : public FramePipeline {
public:
    explicit FakePipeline(std::shared_ptr<PlayerLog> log) : m_log(std::move(log)) {}
    void rebuild(const ProjectEdits&, double, bool) override { ++rebuilds; }
    bool hasRenderer() const override { return true; }
    std::shared_ptr<FramePlayer> makePlayer() override {
        ++m_log->players;
        return std::make_shared<FakePlayer>(m_log);
    }
    int rebuilds = 0;

private:
    std::shared_ptr<PlayerLog> m_log;
};

struct SoundCard {
    bool available = true;
    bool playing = false;
    std::optional<double> heard;
    std::size_t startedAt = 0;
};

class FakeOutput final : public AudioOutput {
public:
    explicit FakeOutput(std::shared_ptr<SoundCard> card) : m_card(std::move(card)) {}
    bool start(std::shared_ptr<const std::vector<float>>, std::size_t first, double) override {
        m_card->playing = m_card->available;
        m_card->startedAt = first;
        m_card->heard = 0.0;
        return m_card->available;
    }
    void stop() override { m_card->playing = false; }
    std::optional<double> position() const override { return m_card->playing ? m_card->heard : std::nullopt; }

private:
    std::shared_ptr<SoundCard> m_card;
};

class EditorPlaybackTest : public ::testing::Test {
protected:
    std::shared_ptr<EditorModel> open() {
        EditorServices services(main);
        services.workers = &main;
        services.mixer = [this](const ProjectContent&, const ProjectEdits& edits, double rate) {
            mixed.push_back(edits);
            const std::size_t count = static_cast<std::size_t>(EditTimeline{edits.slices}.outputDuration() * rate);
            return std::optional<ProjectAudioMixer::Stereo>({std::vector<float>(count, 0.5f), std::vector<float>(count, 0.5f)});
        };
        services.makeAudioOutput = [this] { return std::make_unique<FakeOutput>(card); };
        services.makePipeline = [this](const ProjectContent&) { return std::make_unique<FakePipeline>(log); };
        services.displayLink = TimedDisplayLink::factory(main, [] { return 60.0; });
        return EditorModel::open(bundle, services);
    }
    // Moves time on in display frames, letting the sound card report `rate` × the time.
    void run(EditorModel&, double seconds, std::optional<double> soundRate) {
        for (double t = 0; t < seconds; t += 1.0 / 120) {
            main.advance(Seconds(1.0 / 120));
            if (soundRate && card->heard)
                *card->heard += *soundRate / 120;
        }
    }

    Folder folder;
    ManualExecutor main;
    ProjectBundle bundle = makeBundle(folder.path(), 10);
    std::shared_ptr<PlayerLog> log = std::make_shared<PlayerLog>();
    std::shared_ptr<SoundCard> card = std::make_shared<SoundCard>();
    std::vector<ProjectEdits> mixed;
};

TEST_F(EditorPlaybackTest, ThePictureFollowsTheSoundAndTheSteadyClockWhenTheSoundStalls) {
    auto model = open();
    main.advance(Seconds(0.2));  // the first mix
    ASSERT_FALSE(model->audio()->samples()->empty());
    model->play();
    main.runUntilIdle();
    ASSERT_TRUE(card->playing);
    // The sound card runs at half speed: the picture stays with what is heard.
    run(*model, 1.0, 0.5);
    EXPECT_NEAR(model->playhead().get(), 0.5, 0.03);
    // The sound stalls: after a moment the picture goes on at the steady pace.
    run(*model, 1.0, 0.0);
    EXPECT_NEAR(model->playhead().get(), 0.5 + 1.0, 0.03);
    EXPECT_TRUE(model->isPlaying().get());
}

TEST_F(EditorPlaybackTest, WithoutSoundThePictureRunsOnTheSteadyClockToTheEnd) {
    card->available = false;  // no sound server
    auto model = open();
    main.advance(Seconds(0.2));
    model->setPlayhead(8.5);
    model->play();
    run(*model, 1.0, std::nullopt);
    EXPECT_NEAR(model->playhead().get(), 9.5, 0.03);
    run(*model, 1.0, std::nullopt);
    EXPECT_FALSE(model->isPlaying().get());
    EXPECT_DOUBLE_EQ(model->playhead().get(), 10);
    EXPECT_DOUBLE_EQ(log->frames.back(), 10);
    // At the very end, play starts again from the beginning.
    model->play();
    EXPECT_DOUBLE_EQ(model->playhead().get(), 0);
}

TEST_F(EditorPlaybackTest, PlayEndsALoopStillRunning) {
    auto model = open();
    main.advance(Seconds(0.2));
    model->play();
    run(*model, 0.5, std::nullopt);
    model->setPlayhead(5);  // a play without a stop, as a stale caller might do
    model->play();
    const std::size_t before = log->frames.size();
    run(*model, 0.5, 1.0);
    // Only the new loop draws: every frame since is at or after 5 s.
    ASSERT_GT(log->frames.size(), before);
    for (std::size_t i = before; i < log->frames.size(); ++i)
        EXPECT_GE(log->frames[i], 5.0);
    EXPECT_EQ(log->players, 2 + 1);  // two playbacks and the first still preview
}

TEST_F(EditorPlaybackTest, StopAndRangePlay) {
    auto model = open();
    main.advance(Seconds(0.2));
    const ZoomBlock zoom{Uuid::random(), 2, 3};
    model->edit(std::nullopt, [&](ProjectEdits& e) { e.zooms = {zoom}; });
    model->setSelection(EditorSelection::zoom(zoom.id));
    model->playSelection();
    run(*model, 2.0, std::nullopt);
    EXPECT_FALSE(model->isPlaying().get());
    EXPECT_DOUBLE_EQ(model->playhead().get(), 3);
    model->stepFrames(-60 * 10);
    EXPECT_DOUBLE_EQ(model->playhead().get(), 0);
    model->play();
    run(*model, 0.3, std::nullopt);
    model->stop();
    const double stopped = model->playhead().get();
    run(*model, 0.5, std::nullopt);
    EXPECT_DOUBLE_EQ(model->playhead().get(), stopped);
    EXPECT_FALSE(card->playing);
}

TEST_F(EditorPlaybackTest, BurstsOfEditsAreMixedOnceAndAnOvertakenMixIsDropped) {
    auto model = open();
    main.advance(Seconds(0.2));
    mixed.clear();
    model->editAudioLaneVolume(std::nullopt, AudioSource::phone, 0.3);
    main.advance(Seconds(0.1));
    model->editAudioLaneVolume(std::nullopt, AudioSource::phone, 0.4);
    main.advance(Seconds(0.2));
    ASSERT_EQ(mixed.size(), 1u);
    EXPECT_EQ(mixed[0].audio.phone.volume, 0.4);
    // Changes that do not touch the sound mix nothing.
    model->editMotionBlur(true);
    main.advance(Seconds(1));
    EXPECT_EQ(mixed.size(), 1u);
}

TEST_F(EditorPlaybackTest, ClosingStopsPlaybackAndSound) {
    auto model = open();
    main.advance(Seconds(0.2));
    model->play();
    run(*model, 0.2, 1.0);
    ASSERT_TRUE(card->playing);
    ASSERT_TRUE(model->close().closed);
    EXPECT_FALSE(model->isPlaying().get());
    EXPECT_FALSE(card->playing);
    model->play();
    EXPECT_FALSE(model->isPlaying().get());
}

}  // namespace
}  // namespace mirovan

namespace mirovan {
namespace {

TEST_F(EditorPlaybackTest, ThePhoneGlidesToANewPlaceWhileTheDocumentHoldsIt) {
    auto model = open();
    Appearance look = model->edits().look;
    look.stagePhoneScale = 1.0;
    model->editLook(std::nullopt, look);
    main.advance(Seconds(3));
    look.stagePhoneScale = 1.2;
    model->editLook(std::nullopt, look);
    EXPECT_EQ(model->edits().look.stagePhoneScale, 1.2);
    EXPECT_EQ(model->renderedEdits().look.stagePhoneScale, 1.0);
    main.advance(Seconds(0.2));
    const double partWay = model->renderedEdits().look.stagePhoneScale;
    EXPECT_GT(partWay, 1.0);
    EXPECT_LT(partWay, 1.2);
    main.advance(Seconds(3));
    EXPECT_FALSE(model->phoneSpring());
    EXPECT_EQ(model->renderedEdits().look.stagePhoneScale, 1.2);
    // During playback the phone jumps.
    model->play();
    main.advance(Seconds(0.1));
    look.stagePhoneScale = 0.8;
    model->editLook(std::nullopt, look);
    EXPECT_FALSE(model->phoneSpring());
}

}  // namespace
}  // namespace mirovan
