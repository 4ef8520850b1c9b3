/*
 * Records camera takes from fake devices on a hand-driven clock and checks the files and times
 * that come out. A test makes a recorder, starts it, sends pictures and sound stamped with host
 * time, advances the clock and finishes the take. The result gives times counted from the start of
 * the take, with files named after its id. Further tests cover a missing voice, a missing
 * microphone, a missing camera and two takes in one bundle.
 */
#include "editor/model/CameraTakeRecorder.h"

#include <gtest/gtest.h>

#include <regex>

#include "editor/model/EditorTestSupport.h"
#include "fakes/PictureHashes.h"
#include "media/recording/RecordingFakes.h"
#include "media/recording/RecordingTestSupport.h"

namespace mirovan {
namespace {

using editortest::Folder;

// A picture of 64 by 48 pixels at four bytes each, with every byte set to the shade, so that two
// shades give different pictures.
VideoFrameRef cameraFrame(uint8_t shade) {
    return std::make_shared<VideoFrame>(64, 48, 64 * 4, std::vector<uint8_t>(64 * 48 * 4, shade));
}

struct CameraTakeRecorderTest : ::testing::Test {
    // Seconds on the manual clock. The recorder is given the same function as its clock, so the
    // stamps on the test's pictures and the take's start share one time base.
    double host() const { return Seconds(main.now().time_since_epoch()).count(); }
    std::unique_ptr<CameraTakeRecorder> makeTake() {
        return std::make_unique<CameraTakeRecorder>(bundle, devices, [this] { return host(); });
    }
    TakeRecorder::Recording finish(CameraTakeRecorder& take) { return test::awaitTask(main, take.finish()); }
    std::filesystem::path recording() const { return bundle.recordingFolder(); }

    Folder folder;
    ManualExecutor main;
    // Uses folder.path(), so folder has to stay declared above it.
    ProjectBundle bundle = editortest::makeBundle(folder.path(), 10);
    test::FakeCaptureDevices devices;
};

TEST_F(CameraTakeRecorderTest, RecordsTheCameraAndTheVoiceUnderTheTakesOwnName) {
    // Moves the clock away from zero, so that times counted from the clock's zero and not from the
    // start of the take would show up as wrong.
    main.advance(Seconds(100));
    const double began = host();
    auto take = makeTake();
    EXPECT_TRUE(std::regex_match(take->id(), std::regex("take-[0-9a-f]{8}")));
    EXPECT_TRUE(take->start("front", true).empty());
    EXPECT_EQ(devices.cameraIDs, std::vector<std::string>{"front"});
    EXPECT_EQ(take->startedAt(), began);
    EXPECT_EQ(take->latestPicture(), nullptr);
    for (int i = 1; i <= 30; ++i) {
        main.advance(Seconds(1.0 / 30));
        const VideoFrameRef picture = cameraFrame(static_cast<uint8_t>(20 + i));
        ASSERT_TRUE(devices.sendFrame(picture, host()));
        // This compares shared pointers, so the latest picture has to be the very object that was
        // sent and not an equal copy.
        EXPECT_EQ(take->latestPicture(), picture) << "the live bubble shows the newest picture";
        // A chunk holds 3,200 bytes, which is 1,600 frames of two bytes on one channel. It is
        // stamped with the time it began, 1/30 s ago, so the first chunk starts at exactly 0 in
        // the take.
        ASSERT_TRUE(devices.sendVoice(std::vector<uint8_t>(3200, 1), host() - 1.0 / 30));
    }
    // Nothing arrives during this half second, yet the take and its video both last 30/30 + 0.5 =
    // 1.5 s: they run to the finish, not to the last picture.
    main.advance(Seconds(0.5));
    const TakeRecorder::Recording result = finish(*take);
    EXPECT_FALSE(devices.sendFrame(cameraFrame(99), host()));  // the camera is off

    EXPECT_NEAR(result.duration, 1.5, 1e-6);
    ASSERT_EQ(result.video.size(), 1u);
    EXPECT_EQ(result.video[0].file, take->id() + "-0.mov");
    EXPECT_NEAR(result.video[0].end, 1.5, 1e-6);
    EXPECT_EQ(result.video[0].width, 64);
    const auto decoded = testing::pictureHashes(recording() / result.video[0].file);
    EXPECT_EQ(decoded.errors, "");
    EXPECT_FALSE(decoded.hashes.empty());  // a busy encoder may drop all but one

    ASSERT_TRUE(result.voice);
    EXPECT_EQ(result.voice->file, take->id() + ".pcm");
    EXPECT_EQ(result.voice->channels, 1);
    EXPECT_EQ(result.voice->start, 0);
    // 30 chunks of 1,600 frames, each right after the one before.
    EXPECT_EQ(result.voice->frames, 30 * 1600);
    EXPECT_EQ(std::filesystem::file_size(recording() / result.voice->file), 30u * 3200);
}

TEST_F(CameraTakeRecorderTest, APictureTakenBeforeTheStartLandsAtZero) {
    auto take = makeTake();
    take->start("", false);
    // Stamped 0.1 s before the start, the picture would land at -0.1 in the take's time. It is
    // held at 0 and, as the only picture, lasts until the finish at 1 s.
    ASSERT_TRUE(devices.sendFrame(cameraFrame(10), host() - 0.1));
    main.advance(Seconds(1));
    const TakeRecorder::Recording result = finish(*take);
    ASSERT_EQ(result.video.size(), 1u);
    EXPECT_EQ(result.video[0].start, 0);
    EXPECT_NEAR(result.video[0].end, 1, 1e-6);
}

TEST_F(CameraTakeRecorderTest, WithoutTheVoiceOrAMicrophoneTheCameraRecordsAlone) {
    // Two ways to end up without a voice: not asking for it is no problem, while asking for it
    // without a microphone returns a sentence. The camera records in both.
    for (const auto& [wantsVoice, hasMicrophone, problem] :
         {std::tuple{false, true, ""}, std::tuple{true, false, "No microphone was found, so your voice isn't being recorded."}}) {
        devices.hasMicrophone = hasMicrophone;
        auto take = makeTake();
        const std::vector<std::string> problems = take->start("", wantsVoice);
        // problem is a C string, so *problem is its first character. For an empty string that is
        // the terminating zero, which counts as false and selects the empty list.
        EXPECT_EQ(problems, *problem ? std::vector<std::string>{problem} : std::vector<std::string>{}) << wantsVoice;
        // The fake device turns the chunk away, which shows that the recorder did not open the
        // microphone in either case.
        EXPECT_FALSE(devices.sendVoice(std::vector<uint8_t>(3200, 1), host()));
        ASSERT_TRUE(devices.sendFrame(cameraFrame(40), host()));
        main.advance(Seconds(1));
        const TakeRecorder::Recording result = finish(*take);
        EXPECT_EQ(result.video.size(), 1u) << wantsVoice;
        EXPECT_FALSE(result.voice) << wantsVoice;
        EXPECT_FALSE(std::filesystem::exists(recording() / (take->id() + ".pcm"))) << wantsVoice;
    }
}

TEST_F(CameraTakeRecorderTest, NoCameraFailsTheStartWithItsSentence) {
    devices.hasCamera = false;
    auto take = makeTake();
    // A missing camera makes start() throw, unlike a missing microphone, which start() reports in
    // its returned list while the take goes on.
    try {
        take->start("", true);
        FAIL() << "the take started without a camera";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "No camera was found, so your face isn't being recorded.");
    }
}

// The ids already differ before either take starts. As the video and sound files are named after
// the id, that keeps their names apart.
TEST_F(CameraTakeRecorderTest, TwoTakesInOneBundleNeverShareAFile) {
    auto first = makeTake();
    auto second = makeTake();
    EXPECT_NE(first->id(), second->id());
}

}  // namespace
}  // namespace mirovan
