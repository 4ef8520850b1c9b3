// The playback clock and the editor's sound, with a drawing and a sound card of our own.
#include <gtest/gtest.h>

#include "editor/model/EditorModel.h"
#include "editor/model/EditorTestSupport.h"
#include "fakes/FakeAudioOutput.h"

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

class EditorPlaybackTest : public ::testing::Test {
protected:
    std::shared_ptr<EditorModel> open() {
        EditorServices services(main);
        services.workers = &main;
        services.mixer = [this](const ProjectContent&, const ProjectEdits& edits, double rate) {
            mixed.push_back(edits);
            const std::size_t count = static_cast<std::size_t>(EditTimeline{edits.slices}.outputDuration() * rate);
            // Each sample says when it sounds, so a test can tell which part of the programme played.
            std::vector<float> times(count);
            for (std::size_t i = 0; i < count; ++i)
                times[i] = static_cast<float>(i / rate);
            return std::optional<ProjectAudioMixer::Stereo>({times, times});
        };
        services.makeAudioOutput = [this] { return std::make_unique<FakeAudioOutput>(card); };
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
    model->playback().play();
    main.runUntilIdle();
    ASSERT_TRUE(card->playing);
    // The sound card runs at half speed: the picture stays with what is heard.
    run(*model, 1.0, 0.5);
    EXPECT_NEAR(model->playhead().get(), 0.5, 0.03);
    // The sound stalls: after a moment the picture goes on at the steady pace.
    run(*model, 1.0, 0.0);
    EXPECT_NEAR(model->playhead().get(), 0.5 + 1.0, 0.03);
    EXPECT_TRUE(model->playback().isPlaying().get());
    // The sound moves again, a second behind: the picture waits for it, then follows it.
    run(*model, 0.5, 1.0);
    EXPECT_NEAR(model->playhead().get(), 1.5, 0.03);
    run(*model, 1.0, 1.0);
    EXPECT_NEAR(model->playhead().get(), *card->heard, 0.03);
    EXPECT_NEAR(model->playhead().get(), 2.0, 0.03);
}

// A sound server can take over a second to start a new stream: the picture holds its
// first frame until the sound moves, and goes by the steady clock only when it never does.
TEST_F(EditorPlaybackTest, ThePictureHoldsItsFirstFrameUntilTheSoundStarts) {
    auto model = open();
    main.advance(Seconds(0.2));
    model->setPlayhead(2);
    model->playback().play();
    run(*model, 1.5, 0.0);
    EXPECT_TRUE(model->playback().isPlaying().get());
    EXPECT_DOUBLE_EQ(model->playhead().get(), 2);
    ASSERT_FALSE(log->frames.empty());
    EXPECT_DOUBLE_EQ(log->frames.back(), 2);
    // The sound starts: the picture follows it from the first frame on.
    run(*model, 0.5, 1.0);
    EXPECT_NEAR(model->playhead().get(), 2 + *card->heard, 0.03);
    EXPECT_NEAR(model->playhead().get(), 2.5, 0.03);

    // A sound that never starts: after three seconds held, the steady clock.
    model->playback().stop();
    model->setPlayhead(0);
    model->playback().play();
    run(*model, 2.9, 0.0);
    EXPECT_DOUBLE_EQ(model->playhead().get(), 0);
    run(*model, 1.1, 0.0);
    EXPECT_NEAR(model->playhead().get(), 1.0, 0.03);
}

TEST_F(EditorPlaybackTest, WithoutSoundThePictureRunsOnTheSteadyClockToTheEnd) {
    card->available = false;  // no sound server
    auto model = open();
    main.advance(Seconds(0.2));
    model->setPlayhead(8.5);
    model->playback().play();
    run(*model, 1.0, std::nullopt);
    EXPECT_NEAR(model->playhead().get(), 9.5, 0.03);
    run(*model, 1.0, std::nullopt);
    EXPECT_FALSE(model->playback().isPlaying().get());
    EXPECT_DOUBLE_EQ(model->playhead().get(), 10);
    EXPECT_DOUBLE_EQ(log->frames.back(), 10);
    // At the very end, play starts again from the beginning.
    model->playback().play();
    EXPECT_DOUBLE_EQ(model->playhead().get(), 0);
}

TEST_F(EditorPlaybackTest, PlayEndsALoopStillRunning) {
    auto model = open();
    main.advance(Seconds(0.2));
    model->playback().play();
    run(*model, 0.5, std::nullopt);
    model->setPlayhead(5);  // a play without a stop, as a stale caller might do
    model->playback().play();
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
    model->playback().playSelection();
    run(*model, 2.0, 1.0);
    EXPECT_FALSE(model->playback().isPlaying().get());
    EXPECT_DOUBLE_EQ(model->playhead().get(), 3);
    model->playback().stepFrames(-60 * 10);
    EXPECT_DOUBLE_EQ(model->playhead().get(), 0);
    model->playback().play();
    run(*model, 0.3, 1.0);
    model->playback().stop();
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

// Scrubs the playhead from `from` at `speed` edited seconds per second for `seconds`,
// a move every display frame, the card hearing the snippet at the speed it was given.
double scrubFor(EditorModel& model, ManualExecutor& main, SoundCard& card, double from, double speed, double seconds) {
    double t = from;
    for (double elapsed = 0; elapsed < seconds; elapsed += 1.0 / 60) {
        main.advance(Seconds(1.0 / 60));
        if (card.heard)
            *card.heard += card.speed / 60;
        t += speed / 60;
        model.playback().scrubTo(t);
    }
    return t;
}

TEST_F(EditorPlaybackTest, ScrubbingPlaysSnippetsThatFollowThePlayheadAndFadeOnceItRests) {
    auto model = open();
    main.advance(Seconds(0.2));
    model->playback().scrubTo(2);
    EXPECT_TRUE(model->playback().isScrubbing().get());
    ASSERT_EQ(card->snippetStarts, 1);
    ASSERT_EQ(card->snippets[0].size(), 24000u);  // a second from the playhead
    EXPECT_EQ(card->snippets[0][0], 0.0f);         // faded in over 288 samples
    EXPECT_NEAR(card->snippets[0][144], 0.5 * (2 + 144 / 24000.0), 1e-4);
    EXPECT_NEAR(card->snippets[0][1000], 2 + 1000 / 24000.0, 1e-4);
    EXPECT_EQ(card->speed, 1);

    // Dragged at the normal pace: the snippet plays on, and the next second is queued
    // once less than half a second is left.
    const double t = scrubFor(*model, main, *card, 2, 1, 0.7);
    EXPECT_EQ(card->snippetStarts, 1);
    ASSERT_EQ(card->snippets.size(), 2u);
    EXPECT_NEAR(card->snippets[1][0], 3.0, 1e-4);
    EXPECT_NEAR(model->playhead().get(), t, 1e-9);

    // The playhead rests: 0.15 s later the sound fades out in six steps and stops.
    main.advance(Seconds(0.14));
    EXPECT_TRUE(card->playing);
    main.advance(Seconds(0.1));
    EXPECT_FALSE(card->playing);
    ASSERT_GE(card->volumes.size(), 6u);
    const std::vector<double> fade(card->volumes.end() - 6, card->volumes.end());
    for (int k = 1; k <= 6; ++k)
        EXPECT_NEAR(fade[k - 1], 1 - k / 6.0, 1e-9);
    EXPECT_FALSE(model->audio()->isScrubSounding());

    // The next move starts afresh; the end of the gesture fades at once.
    model->playback().scrubTo(4);
    EXPECT_EQ(card->snippetStarts, 2);
    model->playback().endScrub();
    EXPECT_FALSE(model->playback().isScrubbing().get());
    main.advance(Seconds(0.08));
    EXPECT_FALSE(card->playing);
}

TEST_F(EditorPlaybackTest, ABackwardScrubPlaysTheProgrammeReversedAndAFastOneFaster) {
    auto model = open();
    main.advance(Seconds(0.2));
    model->playback().scrubTo(8);
    scrubFor(*model, main, *card, 8, -2.5, 1.0);
    // The direction turned: a snippet from the playhead back toward the start, and the
    // seconds before it queued behind.
    ASSERT_GE(card->snippets.size(), 2u);
    EXPECT_NEAR(card->snippets[1][0], card->snippets[0].back() - 1 / 24000.0, 1e-4);
    ASSERT_GE(card->snippetStarts, 2);
    const std::vector<float>& reversed = card->snippets[0];
    EXPECT_GT(reversed[300], reversed[5000]);
    EXPECT_NEAR(reversed[300] - reversed[5000], 4700 / 24000.0, 1e-4);
    EXPECT_GT(card->speed, 2.0);
    EXPECT_LE(card->speed, 3.0);

    // Playing ends the scrub sound at once; without a sound card scrubbing is silent.
    model->playback().endScrub();
    model->playback().play();
    main.advance(Seconds(0.02));
    EXPECT_TRUE(card->playing);
    EXPECT_FALSE(model->audio()->isScrubSounding());
    model->playback().stop();
    card->available = false;
    model->playback().scrubTo(3);
    EXPECT_FALSE(model->audio()->isScrubSounding());
}

TEST_F(EditorPlaybackTest, ClosingStopsPlaybackAndSound) {
    auto model = open();
    main.advance(Seconds(0.2));
    model->playback().play();
    run(*model, 0.2, 1.0);
    ASSERT_TRUE(card->playing);
    ASSERT_TRUE(model->close().closed);
    EXPECT_FALSE(model->playback().isPlaying().get());
    EXPECT_FALSE(card->playing);
    model->playback().play();
    EXPECT_FALSE(model->playback().isPlaying().get());
}

}  // namespace
}  // namespace mirovan
