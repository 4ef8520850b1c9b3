/*
 * Compares two rows of 8-bit samples and marks the blocks that differ, with one form for each
 * pixel level. The vector forms cover as much of the row as whole steps allow and pass the first
 * block left to `markFrom`, which the plain form runs over the entire row. All of them merge into
 * `marks` with |=, so a caller can pass the same array for row after row and collect the changes
 * of a whole picture.
 */
#include "platform/core/pixels/ChangedBlocks.h"

#include <algorithm>
#include <cstring>

#include <immintrin.h>

namespace mirovan {

namespace {

uint64_t word(const uint8_t* at) {
    uint64_t value;
    // Copied instead of read through a cast pointer, since `at` need not be aligned to eight
    // bytes.
    std::memcpy(&value, at, sizeof value);
    return value;
}

// The blocks from `block` on, a word at a time.
void markFrom(const uint8_t* a, const uint8_t* b, int width, int blockSamples, uint8_t* marks, int block) {
    for (int from = block * blockSamples; from < width; ++block, from += blockSamples) {
        if (marks[block])
            continue;
        // The last block may be short: with a width of 40 and blocks of 16, block 2 covers samples
        // 32 to 39 only.
        const int to = std::min(width, from + blockSamples);
        uint64_t differs = 0;
        int x = from;
        for (; x + 8 <= to; x += 8)
            differs |= word(a + x) ^ word(b + x);
        for (; x < to; ++x)
            differs |= uint64_t(a[x] ^ b[x]);
        marks[block] |= uint8_t(differs != 0);
    }
}

void markPlain(const uint8_t* a, const uint8_t* b, int width, int blockSamples, uint8_t* marks) {
    markFrom(a, b, width, blockSamples, marks, 0);
}

// Sixteen samples a compare: one block of 16 or half of one of 32.
void markSse2(const uint8_t* a, const uint8_t* b, int width, int blockSamples, uint8_t* marks) {
    const int chunksPerBlock = blockSamples / 16;
    const int wholeBlocks = width / blockSamples;
    for (int block = 0; block < wholeBlocks; ++block) {
        if (marks[block])
            continue;
        int same = 0xffff;
        for (int chunk = 0; chunk < chunksPerBlock; ++chunk) {
            const int at = block * blockSamples + 16 * chunk;
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + at));
            const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + at));
            // One bit for each equal byte; a bit stays set only if every chunk agrees there, so
            // any difference in the block leaves `same` below 0xffff.
            same &= _mm_movemask_epi8(_mm_cmpeq_epi8(x, y));
        }
        marks[block] |= uint8_t(same != 0xffff);
    }
    markFrom(a, b, width, blockSamples, marks, wholeBlocks);
}

// Thirty-two samples a compare: one block of 32 or two of 16.
__attribute__((target("avx2"))) void markAvx2(const uint8_t* a, const uint8_t* b, int width, int blockSamples,
                                              uint8_t* marks) {
    const int pairs = width / 32;
    for (int pair = 0; pair < pairs; ++pair) {
        // With blocks of 16 the compare is skipped only when both are marked; if just one is, |=
        // below keeps its mark.
        if (blockSamples == 32 ? marks[pair] : marks[2 * pair] && marks[2 * pair + 1])
            continue;
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + 32 * pair));
        const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + 32 * pair));
        const auto differs = ~uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(x, y)));
        if (blockSamples == 32) {
            marks[pair] |= uint8_t(differs != 0);
        } else {
            marks[2 * pair] |= uint8_t((differs & 0xffffu) != 0);
            marks[2 * pair + 1] |= uint8_t((differs >> 16) != 0);
        }
    }
    // Up to 31 samples are left. With a width of 56 and blocks of 16 there is one pair, so this
    // starts at block 2, sample 32.
    markFrom(a, b, width, blockSamples, marks, 32 * pairs / blockSamples);
}

}  // namespace

MarkChangedBlocksKernel markChangedBlocksAt(PixelLevel level) {
    switch (level) {
    case PixelLevel::plain: return markPlain;
    case PixelLevel::sse2: return markSse2;
    case PixelLevel::avx2: return markAvx2;
    }
    return markPlain;
}

}  // namespace mirovan
