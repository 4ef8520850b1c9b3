/*
 * Drives the H.264 decoder with small generated streams and checks what reaches its two handlers.
 * Bytes are split at their start codes, a configuration packet readies the decoder, and later
 * packets come out as pictures through the frame handler or as errors through the error handler.
 * Results are examined straight after decode() returns, so a picture must have been delivered by
 * then. Two tests call back into the decoder while a handler is running, under a time limit that
 * turns a deadlock into a failure. The last test covers the averaging of a frame into a colour
 * grid.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "video/RecycledPictureMemory.h"
#include "video/VideoDecoder.h"
#include "fakes/H264TestStream.h"

using namespace mirovan;
using mirovan::testing::H264TestStream;

namespace {

// The handlers capture `this`, so a Collected must stay where it was built. The decoder is
// declared last and therefore destroyed first, while the vectors its handlers write to still
// exist.
struct Collected {
    std::vector<std::pair<VideoFrameRef, int64_t>> frames;
    std::vector<VideoDecoderError::Kind> errors;
    VideoDecoder decoder{[this](VideoFrameRef f, int64_t pts) { frames.emplace_back(std::move(f), pts); },
                         [this](const VideoDecoderError& e) { errors.push_back(e.kind()); }};
};

// Runs `work` on a thread of its own and tells whether it finished within a second. A
// thread that did not (a deadlock) is left behind with what it shares.
bool finishesPromptly(std::function<void()> work) {
    // The future of a packaged_task does not block when destroyed, unlike one from std::async, so
    // the timeout below can really return while the work is stuck.
    std::packaged_task<void()> task(std::move(work));
    auto finished = task.get_future();
    std::thread thread(std::move(task));
    if (finished.wait_for(std::chrono::seconds(1)) != std::future_status::ready) {
        // Destroying a thread that is still joinable would end the whole test program.
        thread.detach();
        return false;
    }
    thread.join();
    // Rethrows in the test whatever exception the work threw.
    finished.get();
    return true;
}

// Takes ints so that tests can list plain literals; each is narrowed to a byte, so values belong
// in 0 to 255.
std::vector<uint8_t> bytes(std::initializer_list<int> values) {
    return std::vector<uint8_t>(values.begin(), values.end());
}

}  // namespace

TEST(VideoDecoder, SplitsAnnexBStreams) {
    using Units = std::vector<VideoDecoder::NALUnit>;
    // Four-byte and three-byte start codes both separate units, and neither ends up in the result.
    EXPECT_EQ(VideoDecoder::splitNALUnits(bytes({0, 0, 0, 1, 0x67, 0xAA, 0, 0, 1, 0x68, 0xBB})),
              (Units{bytes({0x67, 0xAA}), bytes({0x68, 0xBB})}));
    // A start code with nothing after it yields no empty unit, and bytes without a start code
    // yield nothing.
    EXPECT_TRUE(VideoDecoder::splitNALUnits(bytes({0, 0, 1})).empty());
    EXPECT_TRUE(VideoDecoder::splitNALUnits(bytes({0x65, 0x88, 0x84})).empty());
    // The first zero of the four-byte code must not be left on the unit before it: 65 11, not 65
    // 11 00.
    EXPECT_EQ(VideoDecoder::splitNALUnits(bytes({0, 0, 1, 0x65, 0x11, 0, 0, 0, 1, 0x41, 0x22})),
              (Units{bytes({0x65, 0x11}), bytes({0x41, 0x22})}));
}

TEST(VideoDecoder, DecodesBGRAFramesWithTheirTimes) {
    const auto stream = H264TestStream::make(64, 48, 3);
    Collected c;
    c.decoder.decode(stream.config, true, 0);
    // Times one apart (1500000 to 1500002) show that each picture keeps its own time.
    for (size_t i = 0; i < stream.frames.size(); ++i)
        c.decoder.decode(stream.frames[i], false, 1500000 + static_cast<int64_t>(i));
    EXPECT_TRUE(c.errors.empty());
    ASSERT_EQ(c.frames.size(), 3u);
    EXPECT_EQ(c.frames[0].second, 1500000);
    EXPECT_EQ(c.frames[2].second, 1500002);
    EXPECT_EQ(c.frames[0].first->width(), 64);
    EXPECT_EQ(c.frames[0].first->height(), 48);
    // Bytes run blue, green, red, alpha, so index 3 is alpha and 0 and 2 are the pair compared for
    // grey.
    const uint8_t* pixel = c.frames[0].first->data();
    EXPECT_EQ(pixel[3], 255);            // opaque
    EXPECT_NEAR(pixel[0], pixel[2], 6);  // grey: blue close to red
}

// Each phone session makes a decoder on a new thread: its pictures come from the shared
// recycled memory, so the next session's decoder reuses them instead of fresh memory.
TEST(VideoDecoder, PicturesLiveInRecycledMemoryThatTheNextDecoderReuses) {
    // A size no other test decodes, so no other decoder's memory is on the shelf.
    const auto stream = H264TestStream::make(208, 112, 4);
    // The frames die with `c` when the lambda returns, so the counts read after it see memory that
    // nobody holds any longer.
    auto decodeAll = [&stream] {
        Collected c;
        c.decoder.decode(stream.config, true, 0);
        for (size_t i = 0; i < stream.frames.size(); ++i)
            c.decoder.decode(stream.frames[i], false, static_cast<int64_t>(i));
        c.decoder.invalidate();
        EXPECT_TRUE(c.errors.empty());
        EXPECT_EQ(c.frames.size(), stream.frames.size());
    };
    // Other tests in the same process may have left memory behind, so only the change from this
    // value means anything.
    const std::size_t before = recycledPictureBytesKept();
    decodeAll();
    const std::size_t afterFirst = recycledPictureBytesKept();
    EXPECT_GT(afterFirst, before);
    decodeAll();
    // An unchanged total shows the second run took the kept memory and gave it back; fresh memory
    // would have added to it.
    EXPECT_EQ(recycledPictureBytesKept(), afterFirst);
}

TEST(VideoDecoder, NeedsBothParameterSetsWhichMayArriveApart) {
    const auto stream = H264TestStream::make(32, 32, 1);
    const auto units = VideoDecoder::splitNALUnits(stream.config);
    ASSERT_EQ(units.size(), 2u);
    Collected c;
    // Without parameter sets the picture is reported as an error and dropped, not queued: only one
    // frame exists after the later decode with time 7.
    c.decoder.decode(stream.frames[0], false, 0);
    EXPECT_EQ(c.errors, std::vector{VideoDecoderError::Kind::missingParameterSets});
    EXPECT_STREQ(VideoDecoderError(VideoDecoderError::Kind::missingParameterSets).what(),
                 "The H.264 stream did not provide SPS and PPS data.");
    // Splitting removed the start codes, and decode() expects them, so they are put back.
    auto withStartCode = [](const VideoDecoder::NALUnit& unit) {
        std::vector<uint8_t> out{0, 0, 0, 1};
        out.insert(out.end(), unit.begin(), unit.end());
        return out;
    };
    c.decoder.decode(withStartCode(units[0]), true, 0);
    EXPECT_FALSE(c.decoder.isReady());
    c.decoder.decode(withStartCode(units[1]), true, 0);
    EXPECT_TRUE(c.decoder.isReady());
    c.decoder.decode(stream.frames[0], false, 7);
    ASSERT_EQ(c.frames.size(), 1u);
    c.decoder.invalidate();
    EXPECT_FALSE(c.decoder.isReady());
}

TEST(VideoDecoder, AConfigurationRebuildsForANewSize) {
    const auto small = H264TestStream::make(32, 32, 1);
    const auto large = H264TestStream::make(96, 64, 1);
    Collected c;
    c.decoder.decode(small.config, true, 0);
    c.decoder.decode(small.frames[0], false, 1);
    // No invalidate() comes in between: the new configuration alone must replace the 32 x 32
    // setup.
    c.decoder.decode(large.config, true, 0);
    c.decoder.decode(large.frames[0], false, 2);
    ASSERT_EQ(c.frames.size(), 2u);
    EXPECT_EQ(c.frames[1].first->width(), 96);
    EXPECT_TRUE(c.errors.empty());
}

TEST(VideoDecoder, HandlersMayInvalidateTheDecoder) {
    const auto stream = H264TestStream::make(64, 48, 3);
    // The handlers need a decoder that does not exist yet when they are written, so they reach it
    // through this struct. They capture a raw pointer, since a shared one would make a cycle:
    // scenario, decoder, handler, scenario.
    struct Scenario {
        std::unique_ptr<VideoDecoder> decoder;
        int frames = 0;
        std::vector<VideoDecoderError::Kind> errors;
    };

    // From the error handler: a picture before any parameter sets.
    auto failing = std::make_shared<Scenario>();
    failing->decoder = std::make_unique<VideoDecoder>([](VideoFrameRef, int64_t) {},
                                                      [s = failing.get()](const VideoDecoderError& error) {
                                                          s->errors.push_back(error.kind());
                                                          s->decoder->invalidate();
                                                          EXPECT_FALSE(s->decoder->isReady());
                                                      });
    // If decode() held a plain lock while calling the handler, invalidate() would wait on its own
    // thread forever and this would be false.
    EXPECT_TRUE(finishesPromptly([failing, &stream] { failing->decoder->decode(stream.frames[0], false, 0); }));
    EXPECT_EQ(failing->errors, std::vector{VideoDecoderError::Kind::missingParameterSets});

    // From the frame handler: the first frame ends the stream, later pictures are refused.
    auto stopping = std::make_shared<Scenario>();
    stopping->decoder = std::make_unique<VideoDecoder>(
        [s = stopping.get()](VideoFrameRef, int64_t) {
            ++s->frames;
            s->decoder->invalidate();
        },
        [s = stopping.get()](const VideoDecoderError& error) { s->errors.push_back(error.kind()); });
    EXPECT_TRUE(finishesPromptly([stopping, &stream] {
        stopping->decoder->decode(stream.config, true, 0);
        for (const auto& packet : stream.frames)
            stopping->decoder->decode(packet, false, 0);
    }));
    EXPECT_EQ(stopping->frames, 1);
    EXPECT_FALSE(stopping->decoder->isReady());
    // Three pictures go in: the first is delivered and invalidates, and the other two each report
    // an error. The parentheses make a vector of two equal kinds.
    EXPECT_EQ(stopping->errors, std::vector(2, VideoDecoderError::Kind::missingParameterSets));
}

TEST(VideoDecoder, AnotherThreadMayInvalidateWhileAHandlerRuns) {
    const auto stream = H264TestStream::make(64, 48, 2);
    struct Scenario {
        std::unique_ptr<VideoDecoder> decoder;
        // Kept outside the handler so that the test can join it once decoding has returned.
        std::thread other;
    };
    auto scenario = std::make_shared<Scenario>();
    // The frame handler waits for an invalidate() made on another thread meanwhile.
    scenario->decoder = std::make_unique<VideoDecoder>(
        [s = scenario.get()](VideoFrameRef, int64_t) {
            std::promise<void> invalidated;
            auto done = invalidated.get_future();
            s->other = std::thread([s, &invalidated] {
                s->decoder->invalidate();
                invalidated.set_value();
            });
            // A recursive lock held around the handler would pass the previous test but block
            // here, because invalidate() comes from another thread.
            done.wait();
        },
        [](const VideoDecoderError&) {});
    // Stops the test on a timeout, as the join below might then never return.
    ASSERT_TRUE(finishesPromptly([scenario, &stream] {
        scenario->decoder->decode(stream.config, true, 0);
        // One picture only: a second handler call would assign over a thread not yet joined, which
        // terminates the program.
        scenario->decoder->decode(stream.frames[0], false, 0);
    }));
    scenario->other.join();
    EXPECT_FALSE(scenario->decoder->isReady());
}

TEST(AverageColorGrid, AveragesSampledPixelsAndDefaultsForEmptyFrames) {
    const auto empty = averageColorGrid(VideoFrame(0, 0, 0, {}), 4, 4);
    ASSERT_TRUE(empty);
    ASSERT_EQ(empty->size(), 16u);
    EXPECT_EQ(empty->front(), (RGBAColor{0.04, 0.04, 0.05, 1}));

    // Alpha stays 0 in every pixel, yet the expected colour has alpha 1, so the grid does not take
    // it from the frame.
    std::vector<uint8_t> pixels(24 * 24 * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = 0;
        pixels[i + 1] = 128;
        pixels[i + 2] = 255;
    }
    // Byte 4 is the blue of the pixel at column 1, row 0; if it counted, the expected blue of
    // exactly 0 would fail.
    pixels[4 * 1] = 255;  // an unsampled pixel does not count
    const auto grid = averageColorGrid(VideoFrame(24, 24, 96, pixels), 1, 1);
    ASSERT_EQ(grid->size(), 1u);
    EXPECT_EQ(grid->front(), (RGBAColor{1.0, 128 / 255.0, 0, 1}));
}
