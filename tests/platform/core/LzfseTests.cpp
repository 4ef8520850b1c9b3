#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>

#include "fakes/PeakMemory.h"
#include "platform/core/Lzfse.h"
#include "platform/core/LzfseEntropyBlock.h"
#include "platform/core/Lzvn.h"

namespace mirovan {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

void put32(Bytes& out, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}
void put16(Bytes& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}
void put64(Bytes& out, uint64_t value) {
    put32(out, static_cast<uint32_t>(value));
    put32(out, static_cast<uint32_t>(value >> 32));
}
void append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

const Bytes kEnd = bytesOf("bvx$");
const Bytes kPackedMagic = bytesOf("bvx2");

Bytes rawBlock(std::string_view text) {
    Bytes block = bytesOf("bvx-");
    put32(block, static_cast<uint32_t>(text.size()));
    append(block, bytesOf(text));
    return block;
}

Bytes lzvnBlock(uint32_t rawBytes, const Bytes& opcodes) {
    Bytes block = bytesOf("bvxn");
    put32(block, rawBytes);
    put32(block, static_cast<uint32_t>(opcodes.size()));
    append(block, opcodes);
    return block;
}

Bytes stream(std::initializer_list<Bytes> blocks) {
    Bytes out;
    for (const Bytes& block : blocks)
        append(out, block);
    append(out, kEnd);
    return out;
}

std::string decoded(const Bytes& stream) {
    const auto out = lzfseDecode(stream, 1 << 20);
    EXPECT_TRUE(out);
    return out ? std::string(out->begin(), out->end()) : std::string();
}

// Appends `length` bytes copied from `distance` bytes back, one at a time.
void copyBack(std::string& text, size_t distance, size_t length) {
    for (size_t i = 0; i < length; ++i)
        text.push_back(text[text.size() - distance]);
}

const Bytes kEndOfStreamOp = {0x06, 0, 0, 0, 0, 0, 0, 0};

// Every LZVN opcode kind once.
Bytes everyLzvnOpcode(std::string& expected) {
    Bytes ops = {0xE0, 20 - 16};  // long literal of 20
    append(ops, bytesOf("ABCDEFGHIJKLMNOPQRST"));
    expected = "ABCDEFGHIJKLMNOPQRST";
    append(ops, {0x48, 20, 'x'});  // small distance: 1 literal, match 4 at 20
    expected += "x";
    copyBack(expected, 20, 4);
    append(ops, {0x86, 'y', 'z'});  // previous distance: 2 literals, match 3
    expected += "yz";
    copyBack(expected, 20, 3);
    append(ops, {0xA4, 10 << 2 | 1, 0});  // medium distance: match 20 at 10
    copyBack(expected, 10, 20);
    append(ops, {0x07, 5, 0});  // large distance: match 3 at 5
    copyBack(expected, 5, 3);
    append(ops, {0x0E});  // nop
    append(ops, {0xF5});  // small match of 5 at the previous distance
    copyBack(expected, 5, 5);
    append(ops, {0xF0, 20 - 16});  // large match of 20
    copyBack(expected, 5, 20);
    append(ops, {0xE2, 'e', 'n'});  // short literal
    expected += "en";
    append(ops, kEndOfStreamOp);
    return ops;
}

TEST(Lzfse, DecodesRawAndLzvnBlocksWithMatchesAcrossBlocks) {
    EXPECT_EQ(decoded(stream({rawBlock("hello")})), "hello");
    EXPECT_EQ(decoded(stream({})), "");

    std::string expected;
    const Bytes ops = everyLzvnOpcode(expected);
    EXPECT_EQ(decoded(stream({lzvnBlock(static_cast<uint32_t>(expected.size()), ops)})), expected);

    // A match may reach into the output of earlier blocks.
    Bytes reachBack = {0x00, 5};  // no literal, match 3 at 5
    append(reachBack, kEndOfStreamOp);
    EXPECT_EQ(decoded(stream({rawBlock("hello"), lzvnBlock(3, reachBack), rawBlock("!")})), "hellohel!");
}

// Frequency tables are packed in 2 to 14 bits a value, least significant bit first.
struct BitWriter {
    Bytes bytes;
    int used = 0;
    void put(uint32_t value, int bits) {
        for (int i = 0; i < bits; ++i) {
            if (used % 8 == 0)
                bytes.push_back(0);
            bytes.back() |= static_cast<uint8_t>((value >> i & 1) << (used % 8));
            ++used;
        }
    }
    void putFrequency(int v) {
        static constexpr uint32_t kFiveBit[4] = {3, 11, 19, 27};
        if (v == 0)
            put(0, 2);
        else if (v == 1)
            put(2, 2);
        else if (v == 2)
            put(1, 3);
        else if (v == 3)
            put(5, 3);
        else if (v < 8)
            put(kFiveBit[v - 4], 5);
        else if (v < 24)
            put(7 | (v - 8) << 4, 8);
        else
            put(15 | (v - 24) << 4, 14);
    }
};

// An entropy-coded block of 8 literals "abbaabab" and one triple (L 8, M 6, D 4): output
// "abbaabab" then "ababab". Literals 'a' and 'b' own 512 states each and every decode takes
// one bit; L, M and D have one symbol each, so only D's extra bit is read.
struct EntropyBlockParts {
    std::vector<uint16_t> frequencies = std::vector<uint16_t>(20 + 20 + 64 + 256, 0);
    std::array<uint16_t, 4> literalStates{0, 768, 512, 256};
    Bytes literalPayload;
    int literalBits = 0;
    Bytes lmdPayload = Bytes(7, 0);

    explicit EntropyBlockParts(int unusedLiteralBits) : literalBits(unusedLiteralBits) {
        frequencies[8] = 64;             // L = 8
        frequencies[20 + 6] = 64;        // M = 6
        frequencies[40 + 4] = 256;       // D = 4 plus one extra bit
        frequencies[104 + 'a'] = 512;
        frequencies[104 + 'b'] = 512;
        // The first four bits read are 0, 0, 1, 1, from the top of the stream's last word.
        if (unusedLiteralBits == 0) {
            literalPayload = {0, 0, 0, 0, 0, 0, 0x30};
        } else {
            literalPayload = {0, 0, 0, 0, 0, 0, 0, 0x03};  // four unused bits on top
        }
    }
};
const std::string kEntropyOutput = "abbaababababab";

Bytes plainEntropyBlock(const EntropyBlockParts& p) {
    Bytes block = bytesOf("bvx1");
    put32(block, static_cast<uint32_t>(kEntropyOutput.size()));
    put32(block, static_cast<uint32_t>(p.literalPayload.size() + p.lmdPayload.size()));
    put32(block, 8);  // literals
    put32(block, 1);  // matches
    put32(block, static_cast<uint32_t>(p.literalPayload.size()));
    put32(block, static_cast<uint32_t>(p.lmdPayload.size()));
    put32(block, static_cast<uint32_t>(p.literalBits));
    for (uint16_t state : p.literalStates)
        put16(block, state);
    put32(block, 0);  // LMD bits
    put16(block, 0);  // L, M and D states
    put16(block, 0);
    put16(block, 0);
    for (uint16_t f : p.frequencies)
        put16(block, f);
    put16(block, 0);  // the header structure's padding
    append(block, p.literalPayload);
    append(block, p.lmdPayload);
    return block;
}

Bytes packedEntropyBlock(const EntropyBlockParts& p) {
    BitWriter tables;
    for (uint16_t f : p.frequencies)
        tables.putFrequency(f);
    const uint64_t headerSize = 32 + tables.bytes.size();
    Bytes block = bytesOf("bvx2");
    put32(block, static_cast<uint32_t>(kEntropyOutput.size()));
    put64(block, 8 | uint64_t{p.literalPayload.size()} << 20 | uint64_t{1} << 40 | uint64_t(p.literalBits + 7) << 60);
    put64(block, p.literalStates[0] | uint64_t{p.literalStates[1]} << 10 | uint64_t{p.literalStates[2]} << 20 |
                     uint64_t{p.literalStates[3]} << 30 | uint64_t{p.lmdPayload.size()} << 40 | uint64_t{7} << 60);
    put64(block, headerSize);
    append(block, tables.bytes);
    append(block, p.literalPayload);
    append(block, p.lmdPayload);
    return block;
}

TEST(Lzfse, DecodesEntropyCodedBlocksOfBothHeaderKinds) {
    for (int unusedBits : {0, -4}) {
        const EntropyBlockParts parts(unusedBits);
        EXPECT_EQ(decoded(stream({plainEntropyBlock(parts)})), kEntropyOutput) << unusedBits;
        EXPECT_EQ(decoded(stream({packedEntropyBlock(parts)})), kEntropyOutput) << unusedBits;
    }
    EXPECT_EQ(decoded(stream({rawBlock("xy"), packedEntropyBlock(EntropyBlockParts(0)), rawBlock("z")})),
              "xy" + kEntropyOutput + "z");
}

TEST(Lzfse, RefusesDamagedEntropyBlocks) {
    auto refused = [](auto change) {
        EntropyBlockParts parts(-4);
        change(parts);
        EXPECT_THROW(lzfseDecode(stream({packedEntropyBlock(parts)}), 1 << 20), LzfseError);
    };
    refused([](EntropyBlockParts& p) { p.frequencies[104 + 'c'] = 1; });     // more states than the table has
    refused([](EntropyBlockParts& p) { p.frequencies[40 + 4] = 0; });        // no distance symbol: D stays unset
    refused([](EntropyBlockParts& p) { p.literalPayload.back() = 0xF3; });  // bits above the stream
    refused([](EntropyBlockParts& p) { p.frequencies[8] = 0, p.frequencies[9] = 64; });  // needs 9 literals
}

TEST(Lzfse, RefusesDamagedLzvnBlocks) {
    auto ended = [](Bytes ops) {
        append(ops, kEndOfStreamOp);
        return ops;
    };
    struct Case {
        const char* fault;
        uint32_t rawBytes;
        Bytes ops;
    };
    const Case cases[] = {
        {"undefined opcode", 1, ended({0x70})},
        {"match before the start", 3, ended({0x00, 1})},
        {"previous distance unset", 4, ended({0x46, 'a'})},
        {"no end of stream", 1, {0xE1, 'a'}},
        {"decodes short of its size", 2, ended({0xE1, 'a'})},
        {"decodes past its size", 1, ended({0xE2, 'a', 'b'})},
        {"bytes after end of stream", 1, [&] {
             Bytes ops = ended({0xE1, 'a'});
             ops.push_back(0);
             return ops;
         }()},
        {"literal past the payload", 4, {0xE4, 'a'}},
    };
    for (const Case& c : cases)
        EXPECT_THROW(lzfseDecode(stream({lzvnBlock(c.rawBytes, c.ops)}), 1 << 20), LzfseError) << c.fault;
}

Bytes maskLikeFrames(int frames, int side) {
    Bytes pixels(static_cast<size_t>(frames) * side * side, 0);
    for (int f = 0; f < frames; ++f) {
        const int cx = 60 + f, cy = 90 + f / 2;
        for (int r = 0; r < side; ++r) {
            for (int c = 0; c < side; ++c) {
                if ((c - cx) * (c - cx) + (r - cy) * (r - cy) <= 40 * 40)
                    pixels[(static_cast<size_t>(f) * side + r) * side + c] = 255;
            }
        }
    }
    return pixels;
}

TEST(Lzfse, EncodedStreamsDecodeToTheirInput) {
    std::mt19937 random(7);
    Bytes noise(100000);
    for (auto& byte : noise)
        byte = static_cast<uint8_t>(random());
    const std::string text =
        "The quick brown fox jumps over the lazy dog; the quick brown fox jumps over the lazy cat. ";
    Bytes repeatedText;
    for (int i = 0; i < 500; ++i)
        append(repeatedText, bytesOf(text.substr(0, 20 + i % 70)));
    const Bytes inputs[] = {Bytes{}, bytesOf("a"), bytesOf("abcabcabcabcabcabc"), noise,
                            Bytes(3 << 20, 0), maskLikeFrames(20, 256), repeatedText};
    for (const Bytes& input : inputs) {
        const Bytes encoded = lzfseEncode(input);
        const auto back = lzfseDecode(encoded, input.size());
        ASSERT_TRUE(back) << input.size();
        EXPECT_TRUE(*back == input) << input.size();
        if (input.size() > 1000 && &input != &inputs[3]) {
            EXPECT_EQ(std::string(encoded.begin(), encoded.begin() + 4), "bvx2");
            EXPECT_LT(encoded.size(), input.size() / 4) << input.size();
        }

        // The LZVN writer on its own, which short inputs use.
        Bytes lzvnBack;
        lzvnDecode(lzvnEncode(input), input.size(), lzvnBack);
        EXPECT_TRUE(lzvnBack == input) << input.size();
    }
    Bytes shortRepeats;
    for (int i = 0; i < 60; ++i)
        append(shortRepeats, bytesOf("abc"));
    const Bytes shortStream = lzfseEncode(shortRepeats);
    EXPECT_EQ(lzfseDecode(shortStream, 180), shortRepeats);
    EXPECT_EQ(std::string(shortStream.begin(), shortStream.begin() + 4), "bvxn");
    // Incompressible data is stored raw rather than grown.
    const Bytes encodedNoise = lzfseEncode(noise);
    EXPECT_EQ(std::string(encodedNoise.begin(), encodedNoise.begin() + 4), "bvx-");
    EXPECT_EQ(encodedNoise.size(), noise.size() + 12);
}

TEST(Lzfse, EntropyWriterSplitsLongRunsAndFullBlocks) {
    // Literal runs longer than a triple holds, matches longer than one, and more literals
    // than one block takes.
    std::mt19937 random(11);
    Bytes mixed;
    for (int i = 0; i < 1000; ++i)
        mixed.push_back(static_cast<uint8_t>(random()));
    for (int i = 0; i < 6000; ++i) {
        for (int j = 0; j < 20; ++j)
            mixed.push_back(static_cast<uint8_t>(random()));
        mixed.insert(mixed.end(), 100, 0);
    }
    mixed.insert(mixed.end(), 10000, 0);
    Bytes stream;
    encodeEntropyBlocks(mixed, stream);
    append(stream, kEnd);
    size_t blocks = 0;
    for (size_t at = 0; at + 4 <= stream.size(); ++at)
        blocks += std::equal(stream.begin() + at, stream.begin() + at + 4, kPackedMagic.begin());
    EXPECT_GE(blocks, 3u);
    EXPECT_EQ(lzfseDecode(stream, mixed.size()), mixed);
}

TEST(Lzfse, NeverDecodesMoreThanTheLimit) {
    // One small block that declares four gigabytes of zeros.
    Bytes ops = {0x40, 1, 0};  // a zero, then three more copied from one back
    for (int i = 0; i < 100; ++i)
        append(ops, {0xF0, 0xFF});
    append(ops, kEndOfStreamOp);
    const Bytes bomb = stream({lzvnBlock(0xFFFFFFFF, ops)});
    EXPECT_FALSE(lzfseDecode(bomb, 64 << 20));
    const Bytes prefix = lzfseDecodePrefix(bomb, 12);
    EXPECT_EQ(prefix, Bytes(12, 0));

    const Bytes small = lzfseEncode(Bytes(1000, 7));
    EXPECT_FALSE(lzfseDecode(small, 999));
    EXPECT_TRUE(lzfseDecode(small, 1000));
    EXPECT_EQ(lzfseDecodePrefix(small, 5000).size(), 1000u);
}

// A block's declared size is a claim: a stream declaring 3 GiB that holds nothing is
// refused without taking room for the claim, even where the address space is short.
TEST(Lzfse, AClaimedSizeTakesNoRoomBeyondAFirstPiece) {
    const Bytes claim = stream({lzvnBlock(3u << 30, kEndOfStreamOp)});
    const auto decodeInLittleRoom = [&claim] {
        const rlimit room{static_cast<rlim_t>(testing::statusKilobytes("VmSize:")) * 1024 + (size_t{1} << 30),
                          RLIM_INFINITY};
        ::setrlimit(RLIMIT_AS, &room);
        try {
            lzfseDecode(claim, size_t{4} << 30);
        } catch (const LzfseError&) {
            std::_Exit(0);
        } catch (const std::bad_alloc&) {
            std::_Exit(3);
        }
        std::_Exit(4);
    };
    EXPECT_EXIT(decodeInLittleRoom(), ::testing::ExitedWithCode(0), "");
}

// Output past what a first reservation would cover is written into one buffer of the
// checked total, never copied into a doubled one, and the blocks are walked rather than
// listed: an empty block costs no memory.
TEST(Lzfse, DecodingTakesTheOutputsSizeOnce) {
    Bytes ops = {0x40, 1, 0};  // four zeros
    constexpr uint32_t kLongMatches = 3869;
    for (uint32_t i = 0; i < kLongMatches; ++i)
        append(ops, {0xF0, 0xFF});  // 271 more each
    append(ops, kEndOfStreamOp);
    const Bytes block = lzvnBlock(4 + 271 * kLongMatches, ops);
    Bytes zeros;
    constexpr size_t kBlocks = 72;
    for (size_t i = 0; i < kBlocks; ++i)
        append(zeros, block);
    append(zeros, kEnd);
    const size_t total = kBlocks * (4 + 271 * kLongMatches);
    std::optional<Bytes> out;
    const double peak = testing::peakMegabytesOf([&] { out = lzfseDecode(zeros, total); });
    ASSERT_TRUE(out);
    EXPECT_EQ(out->size(), total);
    EXPECT_LT(peak, 1.15 * static_cast<double>(total) / (1 << 20));

    Bytes empties;
    for (int i = 0; i < 1 << 20; ++i)
        append(empties, rawBlock(""));
    append(empties, kEnd);
    const double walked = testing::peakMegabytesOf([&] {
        EXPECT_EQ(lzfseDecode(empties, 12), Bytes{});
        EXPECT_EQ(lzfseDecodePrefix(empties, 12), Bytes{});
    });
    EXPECT_LT(walked, 2);
}

TEST(Lzfse, EveryTruncationIsRefused) {
    std::string expected;
    const Bytes ops = everyLzvnOpcode(expected);
    const Bytes full = stream({rawBlock("raw"), lzvnBlock(static_cast<uint32_t>(expected.size()), ops),
                               packedEntropyBlock(EntropyBlockParts(0)), plainEntropyBlock(EntropyBlockParts(-4))});
    ASSERT_EQ(decoded(full), "raw" + expected + kEntropyOutput + kEntropyOutput);
    for (size_t length = 0; length < full.size(); ++length) {
        const Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_THROW(lzfseDecode(cut, 1 << 20), LzfseError) << length;
    }
    EXPECT_THROW(lzfseDecode(bytesOf("bvx?"), 10), LzfseError);
}

}  // namespace
}  // namespace mirovan
