#include <gtest/gtest.h>

#include <cstring>

#include "fakes/PeakMemory.h"
#include "model/mask/SmartMaskFrames.h"
#include "platform/core/Lzfse.h"

namespace mirovan {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes payloadOf(const SmartMaskFrames& frames) { return *lzfseDecode(frames.encodedData(), SIZE_MAX); }

SmartMaskFrames decodePayload(const Bytes& payload) { return SmartMaskFrames::decode(lzfseEncode(payload)); }

template <class T>
void put(Bytes& out, T value) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof value);
}

Bytes header(uint32_t magic, uint32_t frames, uint32_t side) {
    Bytes out;
    put(out, magic);
    put(out, frames);
    put(out, side);
    return out;
}

SmartMaskFrames sample(int frameCount, int side) {
    SmartMaskFrames frames;
    frames.side = side;
    for (int f = 0; f < frameCount; ++f) {
        frames.times.push_back(f / 30.0 + 1e-9);
        for (int r = 0; r < side; ++r) {
            for (int c = 0; c < side; ++c) {
                const int dx = c - side / 3 - f % 50, dy = r - side / 2;
                frames.pixels.push_back(dx * dx + dy * dy < side * side / 16 ? 255 : (f + r + c) % 3);
            }
        }
        frames.outlines.push_back(f % 3 == 0 ? std::nullopt
                                             : std::optional(SmartMaskOutline{{{0.25, 0.125}, {0.5, 0.375}}, f / 1024.0}));
        frames.regions.push_back(f % 2 == 0 ? Rect{{0, 0}, {1, 1}} : Rect{{0.125, 0.25}, {0.5, 0.625}});
    }
    return frames;
}

TEST(SmartMaskFrames, RoundTripsThreeHundredFrames) {
    const SmartMaskFrames frames = sample(300, 64);
    const Bytes file = frames.encodedData();
    EXPECT_EQ(SmartMaskFrames::decode(file), frames);
    EXPECT_LT(file.size(), frames.pixels.size() / 2);
    EXPECT_EQ(payloadOf(frames).size(), 12 + 8 * 300 + 300 * 64 * 64 + 37 * 300);
}

TEST(SmartMaskFrames, WritesTheHeaderAloneForNoFrames) {
    SmartMaskFrames empty;
    empty.side = 256;
    const Bytes payload = payloadOf(empty);
    EXPECT_EQ(payload, header(0x544D5332, 0, 256));
    EXPECT_EQ(Bytes(payload.begin(), payload.begin() + 4), (Bytes{'2', 'S', 'M', 'T'}));
    EXPECT_EQ(SmartMaskFrames::decode(empty.encodedData()), empty);
}

TEST(SmartMaskFrames, PadsShortArraysAndEmptiesAllDefaultOnes) {
    SmartMaskFrames frames = sample(3, 4);
    frames.outlines = {std::nullopt, SmartMaskOutline{{{0.1, 0.2}, {0.3, 0.4}}, 0.05}};
    frames.regions = {Rect{{0.1, 0.2}, {0.5, 0.5}}};
    const SmartMaskFrames back = SmartMaskFrames::decode(frames.encodedData());
    ASSERT_EQ(back.outlines.size(), 3u);
    EXPECT_FALSE(back.outlines[0]);
    EXPECT_TRUE(back.outlines[1]);
    EXPECT_FALSE(back.outlines[2]);
    ASSERT_EQ(back.regions.size(), 3u);
    EXPECT_EQ(back.regions[0], (Rect{{double(0.1f), double(0.2f)}, {0.5, 0.5}}));
    EXPECT_EQ(back.regions[2], (Rect{{0, 0}, {1, 1}}));
    EXPECT_EQ(back.times, frames.times);

    frames.outlines = {std::nullopt};
    frames.regions = {Rect{{0, 0}, {1, 1}}, Rect{{0, 0}, {1, 1}}};
    const SmartMaskFrames defaults = SmartMaskFrames::decode(frames.encodedData());
    EXPECT_TRUE(defaults.outlines.empty());
    EXPECT_TRUE(defaults.regions.empty());
}

TEST(SmartMaskFrames, WritesRegionsStandardised) {
    SmartMaskFrames frames = sample(1, 2);
    frames.regions = {Rect{{0.75, 0.5}, {-0.5, -0.25}}};
    EXPECT_EQ(SmartMaskFrames::decode(frames.encodedData()).regions, (std::vector{Rect{{0.25, 0.25}, {0.5, 0.25}}}));
}

// A version-2 payload of one frame of side 2, with `flag` as its outline flag.
Bytes oneFramePayload(uint8_t flag) {
    Bytes payload = header(0x544D5332, 1, 2);
    put(payload, 2.5);
    payload.insert(payload.end(), {0, 255, 128, 0});
    for (float v : {0.f, 0.f, 1.f, 1.f})
        put(payload, v);
    payload.push_back(flag);
    for (float v : {0.25f, 0.25f, 0.5f, 0.5f, 0.125f})
        put(payload, v);
    return payload;
}

TEST(SmartMaskFrames, ReadsAnOutlineOnlyForFlagOne) {
    const auto withOutline = decodePayload(oneFramePayload(1));
    ASSERT_EQ(withOutline.outlines.size(), 1u);
    EXPECT_EQ(withOutline.outlines[0], (SmartMaskOutline{{{0.25, 0.25}, {0.5, 0.5}}, 0.125}));
    EXPECT_EQ(withOutline.times, std::vector{2.5});
    EXPECT_EQ(withOutline.pixels, (Bytes{0, 255, 128, 0}));
    EXPECT_TRUE(decodePayload(oneFramePayload(2)).outlines.empty());
}

TEST(SmartMaskFrames, RefusesCutLongAndMislabelledPayloads) {
    const Bytes payload = oneFramePayload(1);
    for (size_t length = 0; length < payload.size(); ++length)
        EXPECT_THROW(decodePayload(Bytes(payload.begin(), payload.begin() + length)), SmartMaskFileCorrupt) << length;
    Bytes longer = payload;
    longer.push_back(0);
    EXPECT_THROW(decodePayload(longer), SmartMaskFileCorrupt);
    for (size_t i = 0; i < 4; ++i) {
        Bytes mislabelled = payload;
        mislabelled[i] ^= 0x40;
        EXPECT_THROW(decodePayload(mislabelled), SmartMaskFileCorrupt) << i;
    }
    // A damaged stream is the decompressor's error, not the payload's.
    Bytes damaged = lzfseEncode(payload);
    damaged[0] = 'x';
    EXPECT_THROW(SmartMaskFrames::decode(damaged), LzfseError);
}

TEST(SmartMaskFrames, ReadsVersionOneWithAndWithoutOutlines) {
    Bytes payload = header(0x544D5331, 2, 1);
    put(payload, 0.0);
    put(payload, 0.5);
    payload.insert(payload.end(), {255, 0});
    const auto bare = decodePayload(payload);
    EXPECT_EQ(bare.times, (std::vector{0.0, 0.5}));
    EXPECT_TRUE(bare.outlines.empty());
    EXPECT_TRUE(bare.regions.empty());

    for (uint8_t flag : {0, 1}) {
        payload.push_back(flag);
        for (float v : {0.f, 0.f, 0.5f, 0.5f, 0.25f})
            put(payload, v);
    }
    const auto outlined = decodePayload(payload);
    ASSERT_EQ(outlined.outlines.size(), 2u);
    EXPECT_FALSE(outlined.outlines[0]);
    EXPECT_EQ(outlined.outlines[1], (SmartMaskOutline{{{0, 0}, {0.5, 0.5}}, 0.25}));
    EXPECT_TRUE(outlined.regions.empty());
}

TEST(SmartMaskFrames, WritesAWrongPixelCountThatThenReadsAsCorrupt) {
    SmartMaskFrames frames = sample(2, 4);
    frames.pixels.pop_back();
    EXPECT_EQ(payloadOf(frames).size(), 12 + 16 + 31 + 74u);
    EXPECT_THROW(SmartMaskFrames::decode(frames.encodedData()), SmartMaskFileCorrupt);

    frames.side = int64_t{1} << 32;
    EXPECT_THROW(frames.encodedData(), std::invalid_argument);
}

TEST(SmartMaskFrames, RefusesHugeHeadersAndBombsBeforeDecompressing) {
    // Headers whose payload could not exist, or is far longer than the stream holds.
    EXPECT_THROW(decodePayload(header(0x544D5332, 0xFFFFFFFF, 0xFFFFFFFF)), SmartMaskFileCorrupt);
    EXPECT_THROW(decodePayload(header(0x544D5332, 100000, 65535)), SmartMaskFileCorrupt);
    // Frames of no cells at all still cost their times: none are allocated before they are read.
    EXPECT_THROW(decodePayload(header(0x544D5332, 0xFFFFFFFF, 0)), SmartMaskFileCorrupt);

    // A valid header followed by a block that would expand to four gigabytes.
    Bytes bomb = {'b', 'v', 'x', '-'};
    put(bomb, uint32_t{12});
    const Bytes head = header(0x544D5332, 1, 4);
    bomb.insert(bomb.end(), head.begin(), head.end());
    bomb.insert(bomb.end(), {'b', 'v', 'x', 'n'});
    put(bomb, uint32_t{0xFFFFFFFF});
    const Bytes ops = {0x40, 1, 0, 0xF0, 0xFF, 0xF0, 0xFF, 0x06, 0, 0, 0, 0, 0, 0, 0};
    put(bomb, static_cast<uint32_t>(ops.size()));
    bomb.insert(bomb.end(), ops.begin(), ops.end());
    bomb.insert(bomb.end(), {'b', 'v', 'x', '$'});
    EXPECT_THROW(SmartMaskFrames::decode(bomb), SmartMaskFileCorrupt);

    // The same expansion inside a block that declares an honest size is caught too.
    const Bytes expanding = lzfseEncode([&] {
        Bytes payload = header(0x544D5332, 1, 4);
        payload.resize(1 << 20, 0);
        return payload;
    }());
    EXPECT_THROW(SmartMaskFrames::decode(expanding), SmartMaskFileCorrupt);
}

// A frame's grid is at most four times the followers' side on each axis: a header that
// claims wider grids describes no file this program writes, and would let a small file
// decode to any size its header names.
TEST(SmartMaskFrames, RefusesGridsWiderThanAFrameCanHold) {
    SmartMaskFrames wide;
    wide.side = SmartMaskFrames::kLargestSide + 1;
    wide.times = {0};
    wide.pixels.assign(wide.cellsPerFrame(), 0);
    EXPECT_THROW(SmartMaskFrames::decode(wide.encodedData()), SmartMaskFileCorrupt);

    wide.side = SmartMaskFrames::kLargestSide;
    wide.pixels.assign(wide.cellsPerFrame(), 255);
    EXPECT_EQ(SmartMaskFrames::decode(wide.encodedData()), wide);
}

// The payload is decoded once and its cells become the record's own, not copied out.
TEST(SmartMaskFrames, DecodingHoldsTheCellsOnce) {
    SmartMaskFrames frames;
    frames.side = 256;
    for (int f = 0; f < 300; ++f)
        frames.times.push_back(f / 30.0);
    frames.pixels.assign(frames.times.size() * frames.cellsPerFrame(), 0);
    const Bytes file = frames.encodedData();
    const double cellMegabytes = static_cast<double>(frames.pixels.size()) / (1 << 20);
    std::optional<SmartMaskFrames> decoded;
    const double peak = testing::peakMegabytesOf([&] { decoded = SmartMaskFrames::decode(file); });
    EXPECT_EQ(decoded, frames);
    EXPECT_LT(peak, 1.25 * cellMegabytes);
}

}  // namespace
}  // namespace mirovan
