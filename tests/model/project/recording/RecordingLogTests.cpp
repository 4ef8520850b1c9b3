/*
 * Checks the RecordingLog's JSON forms and the LiveSamples functions that read meaning out of its
 * samples. The log has two writers and two readers, a general one and one of its own, and the
 * tests hold each pair to the same result. The LiveSamples tests then build short lists in time
 * order and check interpolation, taps and gestures, the span of activity, pauses and changes of
 * visibility.
 */
#include <gtest/gtest.h>

#include <limits>

#include "model/project/recording/LiveSamples.h"
#include "model/project/recording/RecordingLog.h"

namespace mirovan {
namespace {

// Members not given here keep the defaults of LiveSample, so a test shows only what matters to it.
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
        // All four lists are written even when empty, unlike a sample's optional members.
        EXPECT_EQ(writeJson(encodeJson(log)), R"({"flags":[],"keystrokes":[],"samples":[],"webcamMoves":[]})");
        EXPECT_EQ(writeRecordingLogText(log), writeJson(encodeJson(log)));
    }
    EXPECT_THROW(decodeJson<RecordingLog>(parseJson(R"({"samples":[{"zoom":1}]})")), JsonDecodeError);
    EXPECT_THROW(decodeJson<RecordingLog>(parseJson(R"({"flags":"none"})")), JsonDecodeError);
    // JSON text has no way to write infinity, so the value is put straight into the tree.
    Json infiniteFlag = {{"flags", {1.0, std::numeric_limits<double>::infinity()}}};
    EXPECT_THROW(decodeJson<RecordingLog>(infiniteFlag), JsonDecodeError);
}

// The streaming writer must give byte for byte what the tree writer gives, for every
// shape a sample can take.
TEST(RecordingLogCodingTest, StreamingWriterMatchesTreeWriter) {
    RecordingLog log;
    log.samples.push_back(sampleAt(0));
    // One third has no exact decimal form, so it shows whether both writers print the same digits.
    auto full = sampleAt(1.0 / 3.0, true, Point{1.2, -0.1});
    full.focus = {0.123456789, 0.5};
    full.zoom = 1.8;
    full.fingers = std::vector<Point>{{0.1, 0.2}, {3, 1e20}};
    full.showsPhone = false;
    full.isResting = true;
    log.samples.push_back(full);
    // An empty list of fingers is not the same as no list, and the difference must survive writing
    // and reading.
    auto fingersOnly = sampleAt(2);
    fingersOnly.fingers = std::vector<Point>{};
    log.samples.push_back(fingersOnly);
    log.flags = {1.5, 2};
    // Negative zero equals zero when compared as a number, so only the comparison of the texts can
    // show that one writer dropped the sign.
    log.keystrokes = {0.25, -0.0};
    log.webcamMoves.push_back({1, {0.3, 0.4}, 0.2, 1, true, WebcamStyle{}});
    log.webcamMoves.push_back({2, {0.3, 0.4}, 0.2, 1.5, false, std::nullopt});

    std::string streamed = writeRecordingLogText(log);
    EXPECT_EQ(streamed, writeJson(encodeJson(log)));
    EXPECT_EQ(decodeJson<RecordingLog>(parseJson(streamed)), log);

    // NaN can't be written as JSON, so the writer must throw rather than put out text that no
    // reader accepts.
    log.samples[1].zoom = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(writeRecordingLogText(log), JsonWriteError);
}

// The log's own reader of its text must give what the general decoder gives, value or
// error alike, for the form the writer gives and for every other form.
TEST(RecordingLogCodingTest, TextReaderAgreesWithTheGeneralDecoder) {
    // Holds the required members in the alphabetical order the writer uses. The cases below add to
    // it or replace it to leave that form.
    const std::string plain = R"("focus":[0.5,0.5],"isPressed":false,"isResting":false,"showsPhone":true,"time":1,"zoom":1)";
    const auto logWith = [&](const std::string& sample) { return R"({"samples":[{)" + sample + "}]}"; };
    RecordingLog written;
    written.samples = {sampleAt(0), sampleAt(0.5, true, Point{0.25, 1e-7})};
    written.samples[1].fingers = std::vector<Point>{{0.1, 0.2}, {3, 1e20}};
    written.flags = {1.5};
    written.webcamMoves.push_back({1, {0.3, 0.4}, 0.2, 1, true, std::nullopt});
    // The list begins with the writer's own form and then departs from it: an escaped key, nulls,
    // unknown members, text after the end, repeated keys, broken syntax inside an unknown member,
    // missing or mistyped values, and numbers too large or with many digits. Some of these decode
    // and some fail; what counts is that both readers agree.
    const std::string texts[] = {
        writeRecordingLogText(written),
        logWith(plain),
        logWith(R"("ti\u006de":2,"focus":[1,0],"isPressed":false,"isResting":true,"showsPhone":false,"zoom":3)"),
        logWith(plain + R"(,"pointer":null,"fingers":null)"),
        logWith(plain + R"(,"extra":{"kept":[1,2]})"),
        R"({"samples":[],"future":1,"flags":null})",
        logWith(plain) + " []",
        logWith(plain + R"(,"time":2)"),
        logWith(plain + R"(,"extra":{"a":1,"a":2})"),
        logWith(plain + R"(,"extra":[tru])"),
        logWith(R"("focus":[0.5,0.5],"isPressed":false,"isResting":false,"showsPhone":true,"time":1)"),
        logWith(R"("focus":[0.5,0.5,1],"isPressed":false,"isResting":false,"showsPhone":true,"time":1,"zoom":1)"),
        logWith(R"("focus":[0.5,0.5],"isPressed":0,"isResting":false,"showsPhone":true,"time":1,"zoom":1)"),
        logWith(plain + R"(,"fingers":[[1,2],[3]])"),
        R"({"flags":[1,2,]})",
        R"({"flags":[1],"flags":[2]})",
        R"({"webcamMoves":[{"time":"soon"}]})",
        R"({"keystrokes":[1e400]})",
        R"({"flags":[0.2222222222200000756381]})",
        "[]",
        "",
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        std::string general, fromText;
        RecordingLog generalLog, textLog;
        try {
            generalLog = decodeJson<RecordingLog>(ParsedJson(text).root());
        } catch (const std::exception& error) {
            // decodeJsonDocument puts the document's name before its message, so the same prefix
            // is added here to make the two comparable.
            general = std::string("events.json: ") + error.what();
        }
        try {
            textLog = decodeJsonDocument<RecordingLog>("events.json", text);
        } catch (const std::exception& error) {
            fromText = error.what();
        }
        // When a reader succeeds its text stays empty, and when it fails its log stays empty.
        // Comparing both pairs therefore also catches one reader accepting what the other refuses.
        EXPECT_EQ(fromText, general);
        EXPECT_EQ(textLog, generalLog);
    }
    EXPECT_EQ(decodeJsonDocument<RecordingLog>("events.json", writeRecordingLogText(written)), written);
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

    // A quarter of the way from 1.0 to 2.0: the zoom is 1 + 0.25 * 1, the focus goes from (0.2,
    // 0.2) to (0.25, 0.3), and the pointer's x from 0.2 to 0.3.
    auto mid = *LiveSamples::interpolatedAt(samples, 1.25);
    EXPECT_DOUBLE_EQ(mid.time, 1.25);
    EXPECT_DOUBLE_EQ(mid.zoom, 1.25);
    EXPECT_DOUBLE_EQ(mid.focus.x, 0.25);
    EXPECT_DOUBLE_EQ(mid.focus.y, 0.3);
    EXPECT_DOUBLE_EQ(mid.pointer->x, 0.3);
    EXPECT_FALSE(mid.showsPhone);
    EXPECT_TRUE(mid.isPressed);
    EXPECT_FALSE(mid.isResting);
    // Outside the recorded time the nearest end sample comes back whole, with its own time and not
    // the time asked for.
    EXPECT_EQ(LiveSamples::interpolatedAt(samples, 0.5), a);
    EXPECT_EQ(LiveSamples::interpolatedAt(samples, 3.0), b);
    EXPECT_EQ(LiveSamples::interpolatedAt({}, 1), std::nullopt);

    // With a pointer on one side only there is nothing to blend, so the earlier sample decides:
    // its pointer stays, or there is none even though the later sample has one.
    samples[1].pointer.reset();
    EXPECT_EQ(LiveSamples::interpolatedAt(samples, 1.5)->pointer, a.pointer);
    samples[0].pointer.reset();
    samples[1].pointer = Point{1, 1};
    EXPECT_EQ(LiveSamples::interpolatedAt(samples, 1.5)->pointer, std::nullopt);

    samples[0].fingers = std::vector<Point>{{0, 0}, {1, 1}};
    samples[1].fingers = std::vector<Point>{{1, 1}, {0, 0}, {0.5, 0.5}};
    // Two fingers can't be paired with three, so the earlier ones are kept unblended.
    EXPECT_EQ(LiveSamples::interpolatedAt(samples, 1.5)->fingers, samples[0].fingers);
    // With equal counts, fingers are paired by their place in the list: (0, 0) with (1, 1) and (1,
    // 1) with (0, 0), which puts both at the middle.
    samples[1].fingers = std::vector<Point>{{1, 1}, {0, 0}};
    EXPECT_EQ(LiveSamples::interpolatedAt(samples, 1.5)->fingers, (std::vector<Point>{{0.5, 0.5}, {0.5, 0.5}}));

    // Many samples: the bisection finds the right pair.
    std::vector<LiveSample> many;
    for (int i = 0; i < 100; ++i) {
        auto s = sampleAt(i * 0.1);
        // The zoom equals the index, so the result tells which pair was used: 4.25 lies halfway
        // between samples 42 and 43.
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
    // A tap needs a change from not pressed to pressed with a pointer in that sample. The press
    // that began at 1 had none, and the pointer that turns up at 2 comes too late to count as a
    // tap.
    EXPECT_EQ(LiveSamples::tapEvents(samples), (std::vector<TapEvent>{{5, {0.9, 0.9}}}));
    auto gestures = LiveSamples::touchGestures(samples);
    ASSERT_EQ(gestures.size(), 2u);
    EXPECT_EQ(gestures[0].start, 2);
    // The release sample at 4 ends the gesture and still gives its last position.
    EXPECT_EQ(gestures[0].end, 4);
    EXPECT_EQ(gestures[0].from, (Point{0.2, 0.2}));
    EXPECT_EQ(gestures[0].to, (Point{0.4, 0.4}));
    // The reach is the greatest distance from the start, not that of the end: (0.5, 0.6) is 0.3
    // and 0.4 away from (0.2, 0.2), which makes 0.5, while the release point is only about 0.28
    // away.
    EXPECT_NEAR(gestures[0].reach, 0.5, 1e-12);
    // A press never released ends at the last sample.
    EXPECT_EQ(gestures[1].end, 6);
    EXPECT_EQ(gestures[1].to, (Point{0.8, 0.9}));

    EXPECT_EQ(LiveSamples::activitySpan({}, {}), std::nullopt);
    // The flags need not be in order.
    EXPECT_EQ(LiveSamples::activitySpan({}, {7, 3, 5}), (LiveSamples::TimeRange{3, 7}));
    // The sample at 0 is not pressed and so doesn't start the span; the first activity is at 1.
    EXPECT_EQ(LiveSamples::activitySpan(samples, {1}), (LiveSamples::TimeRange{1, 6}));
}

TEST(LiveSamplesTest, PausesBetweenActivity) {
    using R = LiveSamples::TimeRange;
    // Activity keeps 0.4 seconds free on either side, so a press at 4 leaves 0 to 3.6 and 4.4 to
    // 10.
    EXPECT_EQ(LiveSamples::idleRanges({sampleAt(4, true)}, {}, 10), (std::vector<R>{{0, 3.6}, {4.4, 10}}));
    EXPECT_EQ(LiveSamples::idleRanges({}, {5, 20}, 30), (std::vector<R>{{0, 4.6}, {5.4, 19.6}, {20.4, 30}}));
    EXPECT_EQ(LiveSamples::idleRanges({}, {}, 5), (std::vector<R>{{0, 5}}));
    // A pause must have a minimum length, and 1.5 seconds without activity falls short of it.
    EXPECT_TRUE(LiveSamples::idleRanges({}, {}, 1.5).empty());
    // Pointer movement counts, a still pointer does not; the first sample only when pressed.
    std::vector<LiveSample> hover{sampleAt(1, false, Point{0.5, 0.5}), sampleAt(2, false, Point{0.501, 0.5}),
                                  sampleAt(6, false, Point{0.6, 0.5})};
    // The step of 0.001 at 2 is too small to count, while the move at 6 ends the pause at 5.6.
    // What remains from 6.4 to 7 is too short.
    EXPECT_EQ(LiveSamples::idleRanges(hover, {}, 7), (std::vector<R>{{0, 5.6}}));
}

TEST(LiveSamplesTest, LastVisibilityChange) {
    std::vector<LiveSample> samples{sampleAt(0), sampleAt(3), sampleAt(3.5), sampleAt(4)};
    samples[2].showsPhone = samples[3].showsPhone = false;
    // The first sample sets the starting state and is not itself a change.
    EXPECT_EQ(LiveSamples::lastVisibilityChange(samples, 3.4), std::nullopt);
    EXPECT_EQ(LiveSamples::lastVisibilityChange(samples, 3.5), (LiveSamples::VisibilityChange{3.5, false}));
    // The sample at 4 repeats the hidden state, so the change stays at 3.5.
    EXPECT_EQ(LiveSamples::lastVisibilityChange(samples, 100), (LiveSamples::VisibilityChange{3.5, false}));
}

}  // namespace
}  // namespace mirovan
