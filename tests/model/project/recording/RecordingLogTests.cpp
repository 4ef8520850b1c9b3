#include <gtest/gtest.h>

#include <limits>

#include "model/project/recording/LiveSamples.h"
#include "model/project/recording/RecordingLog.h"

namespace mirovan {
namespace {

LiveSample sampleAt(double time, bool pressed = false, std::optional<Point> pointer = std::nullopt) {
    LiveSample sample;
    sample.time = time;
    sample.isPressed = pressed;
    sample.pointer = pointer;
    return sample;
}

TEST(RecordingLogCodingTest, MissingOrNullMembersGiveEmptyListsAndAllAreWritten) {
    for (const char* text : {"{}", R"({"samples":null})"}) {
        auto log = decodeJson<RecordingLog>(parseJson(text));
        EXPECT_EQ(log, RecordingLog{}) << text;
        EXPECT_EQ(writeJson(encodeJson(log)), R"({"flags":[],"keystrokes":[],"samples":[],"webcamMoves":[]})");
        EXPECT_EQ(writeRecordingLogText(log), writeJson(encodeJson(log)));
    }
    EXPECT_THROW(decodeJson<RecordingLog>(parseJson(R"({"samples":[{"zoom":1}]})")), JsonDecodeError);
    EXPECT_THROW(decodeJson<RecordingLog>(parseJson(R"({"flags":"none"})")), JsonDecodeError);
    Json infiniteFlag = {{"flags", {1.0, std::numeric_limits<double>::infinity()}}};
    EXPECT_THROW(decodeJson<RecordingLog>(infiniteFlag), JsonDecodeError);
}

// The streaming writer must give byte for byte what the tree writer gives, for every
// shape a sample can take.
TEST(RecordingLogCodingTest, StreamingWriterMatchesTreeWriter) {
    RecordingLog log;
    log.samples.push_back(sampleAt(0));
    auto full = sampleAt(1.0 / 3.0, true, Point{1.2, -0.1});
    full.focus = {0.123456789, 0.5};
    full.zoom = 1.8;
    full.fingers = std::vector<Point>{{0.1, 0.2}, {3, 1e20}};
    full.showsPhone = false;
    full.isResting = true;
    log.samples.push_back(full);
    auto fingersOnly = sampleAt(2);
    fingersOnly.fingers = std::vector<Point>{};
    log.samples.push_back(fingersOnly);
    log.flags = {1.5, 2};
    log.keystrokes = {0.25, -0.0};
    log.webcamMoves.push_back({1, {0.3, 0.4}, 0.2, 1, true, WebcamStyle{}});
    log.webcamMoves.push_back({2, {0.3, 0.4}, 0.2, 1.5, false, std::nullopt});

    std::string streamed = writeRecordingLogText(log);
    EXPECT_EQ(streamed, writeJson(encodeJson(log)));
    EXPECT_EQ(decodeJson<RecordingLog>(parseJson(streamed)), log);

    log.samples[1].zoom = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(writeRecordingLogText(log), JsonWriteError);
}

TEST(LiveSamplesTest, InterpolationBlendsPositionsAndKeepsTheEarlierFlags) {
    auto a = sampleAt(1.0, true, Point{0.2, 0.2});
    a.zoom = 1;
    a.focus = {0.2, 0.2};
    a.showsPhone = false;
    auto b = sampleAt(2.0, false, Point{0.6, 0.6});
    b.zoom = 2;
    b.focus = {0.4, 0.6};
    b.isResting = true;
    std::vector<LiveSample> samples{a, b};

    auto mid = *LiveSamples::interpolatedAt(samples, 1.25);
    EXPECT_DOUBLE_EQ(mid.time, 1.25);
    EXPECT_DOUBLE_EQ(mid.zoom, 1.25);
    EXPECT_DOUBLE_EQ(mid.focus.x, 0.25);
    EXPECT_DOUBLE_EQ(mid.focus.y, 0.3);
    EXPECT_DOUBLE_EQ(mid.pointer->x, 0.3);
    EXPECT_FALSE(mid.showsPhone);
    EXPECT_TRUE(mid.isPressed);
    EXPECT_FALSE(mid.isResting);
    EXPECT_EQ(LiveSamples::interpolatedAt(samples, 0.5), a);
    EXPECT_EQ(LiveSamples::interpolatedAt(samples, 3.0), b);
    EXPECT_EQ(LiveSamples::interpolatedAt({}, 1), std::nullopt);

    samples[1].pointer.reset();
    EXPECT_EQ(LiveSamples::interpolatedAt(samples, 1.5)->pointer, a.pointer);
    samples[0].pointer.reset();
    samples[1].pointer = Point{1, 1};
    EXPECT_EQ(LiveSamples::interpolatedAt(samples, 1.5)->pointer, std::nullopt);

    samples[0].fingers = std::vector<Point>{{0, 0}, {1, 1}};
    samples[1].fingers = std::vector<Point>{{1, 1}, {0, 0}, {0.5, 0.5}};
    EXPECT_EQ(LiveSamples::interpolatedAt(samples, 1.5)->fingers, samples[0].fingers);
    samples[1].fingers = std::vector<Point>{{1, 1}, {0, 0}};
    EXPECT_EQ(LiveSamples::interpolatedAt(samples, 1.5)->fingers, (std::vector<Point>{{0.5, 0.5}, {0.5, 0.5}}));

    // Many samples: the bisection finds the right pair.
    std::vector<LiveSample> many;
    for (int i = 0; i < 100; ++i) {
        auto s = sampleAt(i * 0.1);
        s.zoom = i;
        many.push_back(s);
    }
    EXPECT_NEAR(LiveSamples::interpolatedAt(many, 4.25)->zoom, 42.5, 1e-9);
}

TEST(LiveSamplesTest, TapsAndGestures) {
    std::vector<LiveSample> samples{
        sampleAt(0, false, Point{0.1, 0.1}),
        sampleAt(1, true),                    // press without a pointer: no tap
        sampleAt(2, true, Point{0.2, 0.2}),   // the gesture starts here
        sampleAt(3, true, Point{0.5, 0.6}),
        sampleAt(4, false, Point{0.4, 0.4}),
        sampleAt(5, true, Point{0.9, 0.9}),   // a press held to the end
        sampleAt(6, true, Point{0.8, 0.9}),
    };
    EXPECT_EQ(LiveSamples::tapEvents(samples), (std::vector<TapEvent>{{5, {0.9, 0.9}}}));
    auto gestures = LiveSamples::touchGestures(samples);
    ASSERT_EQ(gestures.size(), 2u);
    EXPECT_EQ(gestures[0].start, 2);
    EXPECT_EQ(gestures[0].end, 4);
    EXPECT_EQ(gestures[0].from, (Point{0.2, 0.2}));
    EXPECT_EQ(gestures[0].to, (Point{0.4, 0.4}));
    EXPECT_NEAR(gestures[0].reach, 0.5, 1e-12);
    EXPECT_EQ(gestures[1].end, 6);
    EXPECT_EQ(gestures[1].to, (Point{0.8, 0.9}));

    EXPECT_EQ(LiveSamples::activitySpan({}, {}), std::nullopt);
    EXPECT_EQ(LiveSamples::activitySpan({}, {7, 3, 5}), (LiveSamples::TimeRange{3, 7}));
    EXPECT_EQ(LiveSamples::activitySpan(samples, {1}), (LiveSamples::TimeRange{1, 6}));
}

TEST(LiveSamplesTest, PausesBetweenActivity) {
    using R = LiveSamples::TimeRange;
    EXPECT_EQ(LiveSamples::idleRanges({sampleAt(4, true)}, {}, 10), (std::vector<R>{{0, 3.6}, {4.4, 10}}));
    EXPECT_EQ(LiveSamples::idleRanges({}, {5, 20}, 30), (std::vector<R>{{0, 4.6}, {5.4, 19.6}, {20.4, 30}}));
    EXPECT_EQ(LiveSamples::idleRanges({}, {}, 5), (std::vector<R>{{0, 5}}));
    EXPECT_TRUE(LiveSamples::idleRanges({}, {}, 1.5).empty());
    // Pointer movement counts, a still pointer does not; the first sample only when pressed.
    std::vector<LiveSample> hover{sampleAt(1, false, Point{0.5, 0.5}), sampleAt(2, false, Point{0.501, 0.5}),
                                  sampleAt(6, false, Point{0.6, 0.5})};
    EXPECT_EQ(LiveSamples::idleRanges(hover, {}, 7), (std::vector<R>{{0, 5.6}}));
}

TEST(LiveSamplesTest, LastVisibilityChange) {
    std::vector<LiveSample> samples{sampleAt(0), sampleAt(3), sampleAt(3.5), sampleAt(4)};
    samples[2].showsPhone = samples[3].showsPhone = false;
    EXPECT_EQ(LiveSamples::lastVisibilityChange(samples, 3.4), std::nullopt);
    EXPECT_EQ(LiveSamples::lastVisibilityChange(samples, 3.5), (LiveSamples::VisibilityChange{3.5, false}));
    EXPECT_EQ(LiveSamples::lastVisibilityChange(samples, 100), (LiveSamples::VisibilityChange{3.5, false}));
}

}  // namespace
}  // namespace mirovan
