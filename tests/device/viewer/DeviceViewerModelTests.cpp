/*
 * Checks the model from the outside: what it shows before any connection, the pictures it hands to
 * its frame hub, and what a recording hears through the phone feed. The streaming tests play a
 * known H.264 stream from a fake phone and compare the result with the source, or with a second
 * decoder fed the same data. Callbacks are set before the connection starts, so that nothing at
 * the beginning is missed. FeedLog collects what the feed delivers, under a lock.
 */
#include <gtest/gtest.h>

#include <map>
#include <mutex>

#include "device/viewer/DeviceViewerFixture.h"
#include "video/VideoDecoder.h"

using namespace mirovan;
using namespace mirovan::testing;
using namespace mirovan::viewertest;
using namespace std::chrono_literals;

namespace {

class DeviceViewerModelTests : public DeviceViewerFixture {};

TEST_F(DeviceViewerModelTests, AFirstStartShowsIdleWithThePhoneShapeOfTheLastOrAStandIn) {
    {
        DeviceViewerModel& fresh = makeModel();
        EXPECT_EQ(fresh.state.get(), DeviceViewerModel::State::idle());
        // With no phone remembered, a 9 to 19.5 shape stands in for a real size.
        EXPECT_EQ(fresh.videoSize.get(), (Size{9, 19.5}));
        EXPECT_FALSE(fresh.deviceModel.get());
    }
    for (const auto& [width, height, expected] : std::vector<std::tuple<double, double, Size>>{
             {1080, 2400, {1080, 2400}}, {0, 2400, {9, 19.5}}, {1080, -1, {9, 19.5}}}) {
        // Written before makeModel, because no connection follows and the new model can only take
        // the values from the settings.
        settings.setDouble("lastDevice.width", width);
        settings.setDouble("lastDevice.height", height);
        settings.setString("lastDevice.model", "Pixel 8");
        DeviceViewerModel& remembered = makeModel();
        EXPECT_EQ(remembered.videoSize.get(), expected) << width << " x " << height;
        EXPECT_EQ(remembered.deviceModel.get(), "Pixel 8");
    }
}

// The viewer's frames come from a pool that hands memory out again without clearing it:
// every byte shown, row padding included, must still be the decoder's own.
TEST_F(DeviceViewerModelTests, ThePicturesShownAreTheBareDecodersByteForByte) {
    const H264TestStream padded = H264TestStream::make(72, 96, 8);  // rows of 288 bytes in 320
    // Copies whole rows, padding included: 320 bytes by 96 rows makes 30720 bytes a picture.
    auto bytesOf = [](const VideoFrame& frame) {
        return std::vector<uint8_t>(frame.data(), frame.data() + static_cast<size_t>(frame.bytesPerRow()) * frame.height());
    };
    std::map<int64_t, std::vector<uint8_t>> decoded;
    VideoDecoder bare([&](VideoFrameRef frame, int64_t time) { decoded[time] = bytesOf(*frame); },
                      [](const VideoDecoderError& error) { ADD_FAILURE() << error.what(); });
    bare.decode(padded.config, true, 0);
    // The times are the keys for the later comparison, so they have to be the ones the viewer's
    // frames carry: 0, 16666, 33332 and so on.
    for (size_t i = 0; i < padded.frames.size(); ++i)
        bare.decode(padded.frames[i], false, static_cast<int64_t>(i) * 16666);
    // The decoder is ended before the map its callback fills is counted and read without a lock.
    bare.invalidate();
    ASSERT_EQ(decoded.size(), padded.frames.size());

    FakePhone phone(stream(padded));
    ASSERT_TRUE(server.connect(phone.device.serial()));
    DeviceViewerModel& viewer = makeModel();
    VideoFrameHub& hub = viewer.frameHub();
    std::vector<int64_t> shown;
    // Nothing here keeps the frames, so the pool recycles them, each over an older picture.
    hub.onFrame = [&](const VideoFrameRef& frame) {
        // The handler is given only the picture, so the time comes from the hub, whose last frame
        // must already be this one.
        const int64_t time = hub.lastFrame()->presentationTime;
        ASSERT_TRUE(decoded.contains(time)) << time;
        EXPECT_EQ(bytesOf(*frame), decoded[time]) << time;
        shown.push_back(time);
    };
    viewer.startConnection();
    // Waits for the last time and not for a number of pictures, since a busy main thread may skip
    // some in between.
    EXPECT_TRUE(waitFor([&] { return !shown.empty() && shown.back() == decoded.rbegin()->first; }));
    // The handler refers to locals of this test, while the hub lives on with the model until
    // TearDown.
    hub.onFrame = nullptr;
}

}  // namespace

// What a recording hears of the phone, gathered from the feed's threads.
struct FeedLog {
    std::mutex lock;
    std::vector<PhonePacket> packets;
    std::vector<Size> frames;
    std::vector<uint8_t> sound;

    // The handlers capture this, so the log must outlive its attachment to the feed; attaching
    // nullopt ends that.
    PhoneFeedHandlers handlers() {
        PhoneFeedHandlers handlers;
        handlers.onPacket = [this](const PhonePacket& packet, double) {
            std::lock_guard guard(lock);
            packets.push_back(packet);
        };
        handlers.onFrame = [this](const VideoFrameRef& frame, double) {
            std::lock_guard guard(lock);
            frames.push_back({double(frame->width()), double(frame->height())});
        };
        handlers.onAudio = [this](const std::vector<uint8_t>& bytes, double) {
            std::lock_guard guard(lock);
            sound.insert(sound.end(), bytes.begin(), bytes.end());
        };
        return handlers;
    }
    // Runs the callback under the lock, so several fields are seen as of one moment. The callback
    // must not call read again, because the mutex is not recursive.
    template <typename Read>
    auto read(Read read) {
        std::lock_guard guard(lock);
        return read();
    }
};

TEST_F(DeviceViewerModelTests, TheRecordingFeedGetsThePhonesPacketsPicturesAndSound) {
    FakeScrcpyServer::Script script = stream(portrait);
    // 1920 and 960 bytes make the 2880 waited for below. The different fill values show the order:
    // the first byte heard must be 7 and the last 9.
    script.audioChunks = {std::vector<uint8_t>(1920, 7), std::vector<uint8_t>(960, 9)};
    FakePhone phone(script);
    ASSERT_TRUE(server.connect(phone.device.serial()));
    DeviceViewerModel& viewer = makeModel();
    viewer.setWantsPhoneSound(true);
    PhoneFeed& feed = viewer.phoneFeed();
    EXPECT_TRUE(feed.givesPackets());
    FeedLog heard;
    feed.attach(heard.handlers());

    viewer.startConnection();
    const size_t pictures = portrait.frames.size();
    ASSERT_TRUE(waitFor([&] {
        return streaming() && heard.read([&] { return heard.frames.size() == pictures && heard.sound.size() == 2880; });
    }));
    heard.read([&] {
        // One more than the pictures, because the configuration comes first as a packet of its
        // own; picture i is therefore packet i + 1.
        ASSERT_EQ(heard.packets.size(), pictures + 1);
        EXPECT_TRUE(heard.packets[0].isConfig);
        EXPECT_EQ(std::vector(heard.packets[0].bytes.begin(), heard.packets[0].bytes.end()), portrait.config);
        for (size_t i = 0; i < pictures; ++i) {
            const SharedBytes& bytes = heard.packets[i + 1].bytes;
            EXPECT_EQ(std::vector(bytes.begin(), bytes.end()), portrait.frames[i]) << i;
            EXPECT_EQ(heard.packets[i + 1].width, 64);
            EXPECT_EQ(heard.packets[i + 1].height, 96);
        }
        EXPECT_EQ(heard.frames.back(), (Size{64, 96}));
        EXPECT_EQ(heard.sound[0], 7);
        EXPECT_EQ(heard.sound.back(), 9);
    });
    ASSERT_TRUE(feed.lastFrame());
    const PhoneFacts facts = feed.facts();
    EXPECT_EQ(facts.deviceModel, "Fake Phone");
    EXPECT_EQ(facts.videoSize, (Size{64, 96}));
    EXPECT_EQ(facts.displayRotation, ScreenRotation::natural);

    // A recording that starts mid-stream begins with the configuration and the current
    // group of pictures.
    feed.attach(std::nullopt);
    FeedLog later;
    feed.attach(later.handlers());
    // Read with no wait in between, so attach must have handed over the earlier packets before it
    // returned. The full count means the current group reaches back to the first picture.
    later.read([&] {
        ASSERT_EQ(later.packets.size(), pictures + 1);
        EXPECT_TRUE(later.packets[0].isConfig);
        EXPECT_TRUE(later.packets[1].isKeyFrame);
    });
    // Detached before the log goes out of scope.
    feed.attach(std::nullopt);
}
