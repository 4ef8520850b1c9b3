// The frames file's compression against its peers on the same payload: lz4 (the size to
// beat) and zlib (the decoding rate to beat). The payload is 300 followed frames of side
// 256: a rounded box that moves and changes size, as a follower writes them.
#include <benchmark/benchmark.h>
#include <lz4.h>
#include <zlib.h>

#include <cmath>

#include "model/mask/SmartMaskFrames.h"
#include "platform/core/Lzfse.h"

using namespace mirovan;

namespace {

// Draws a moving rounded box into 300 mask frames, turns them into the frames file's raw payload,
// and measures how fast and how small three codecs pack and unpack it. The bytes come from
// encoding the frames and decompressing the result, so the codecs see the file's real layout.
// payload() keeps them for the whole run, and each benchmark ends in report(), which puts sizes
// and rates on the same footing.
std::vector<uint8_t> framesPayload() {
    constexpr int kSide = 256;
    constexpr int kFrames = 300;
    SmartMaskFrames frames;
    frames.side = kSide;
    for (int f = 0; f < kFrames; ++f) {
        frames.times.push_back(f / 30.0);
        // Over 300 frames x0 swings between about -20 and 100, so the box is at times cut by the
        // left edge, while y0 sinks from 70 to 129.8.
        const double x0 = 40 + 60 * std::sin(f / 40.0), y0 = 70 + f / 5.0;
        const double w = 90 + 10 * std::sin(f / 17.0), h = 60, radius = 12;
        for (int r = 0; r < kSide; ++r) {
            for (int c = 0; c < kSide; ++c) {
                const double px = c + 0.5, py = r + 0.5;
                // Clamping finds the nearest point of the box shrunk by the radius; a pixel is
                // inside if it lies within 12 of that point. In frame 0, pixel (40, 70) is 11.5
                // off both ways, 264.5 > 144, so the corner is cut; pixel (40, 100) is off by 11.5
                // in x only, 132.25, so it is kept. The box must stay at least 24 wide and high
                // for the clamp's bounds to be in order.
                const double cx = std::clamp(px, x0 + radius, x0 + w - radius);
                const double cy = std::clamp(py, y0 + radius, y0 + h - radius);
                const bool inside = px >= x0 && px < x0 + w && py >= y0 && py < y0 + h &&
                                    (px - cx) * (px - cx) + (py - cy) * (py - cy) <= radius * radius;
                frames.pixels.push_back(inside ? 255 : 0);
            }
        }
        // Outlines are stored as fractions of the side: in frame 0 x is 40 / 256 = 0.15625.
        frames.outlines.push_back(SmartMaskOutline{{{x0 / kSide, y0 / kSide}, {w / kSide, h / kSide}}, radius / kSide});
    }
    // SIZE_MAX lifts the output limit, as the payload's size isn't known yet.
    return *lzfseDecode(frames.encodedData(), SIZE_MAX);
}

const std::vector<uint8_t>& payload() {
    // Built on the first call only, so that call bears the whole cost.
    static const std::vector<uint8_t> bytes = framesPayload();
    return bytes;
}

std::vector<uint8_t> lz4Compressed() {
    const auto& in = payload();
    // The bound is LZ4's worst case, so the output always fits; the buffer is then cut to the size
    // returned. Allocating it is part of the encoding time.
    std::vector<uint8_t> out(LZ4_compressBound(static_cast<int>(in.size())));
    const int size = LZ4_compress_default(reinterpret_cast<const char*>(in.data()), reinterpret_cast<char*>(out.data()),
                                          static_cast<int>(in.size()), static_cast<int>(out.size()));
    out.resize(size);
    return out;
}

std::vector<uint8_t> zlibCompressed() {
    const auto& in = payload();
    // Goes in as the buffer's capacity and comes back as the compressed length.
    uLongf size = compressBound(in.size());
    std::vector<uint8_t> out(size);
    compress2(out.data(), &size, in.data(), in.size(), Z_DEFAULT_COMPRESSION);
    out.resize(size);
    return out;
}

void report(benchmark::State& state, size_t compressed) {
    // Rates count uncompressed bytes for encoders and decoders alike, so they compare directly.
    // Call this after the loop, when the iteration count is final.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * payload().size()));
    state.counters["compressed_bytes"] = static_cast<double>(compressed);
    state.counters["payload_bytes"] = static_cast<double>(payload().size());
}

void BM_EncodeLzfse(benchmark::State& state) {
    payload();  // made before the clock starts
    size_t size = 0;
    for (auto _ : state)
        size = lzfseEncode(payload()).size();
    report(state, size);
}

void BM_EncodeLz4(benchmark::State& state) {
    payload();  // made before the clock starts
    size_t size = 0;
    for (auto _ : state)
        size = lz4Compressed().size();
    report(state, size);
}

void BM_EncodeZlib(benchmark::State& state) {
    payload();  // made before the clock starts
    size_t size = 0;
    for (auto _ : state)
        size = zlibCompressed().size();
    report(state, size);
}

void BM_DecodeLzfse(benchmark::State& state) {
    const auto compressed = lzfseEncode(payload());
    for (auto _ : state)
        benchmark::DoNotOptimize(lzfseDecode(compressed, payload().size()));
    report(state, compressed.size());
}

void BM_DecodeLz4(benchmark::State& state) {
    const auto compressed = lz4Compressed();
    // One output buffer serves all iterations, which keeps allocation out of the decoding time.
    std::vector<uint8_t> out(payload().size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(LZ4_decompress_safe(reinterpret_cast<const char*>(compressed.data()),
                                                     reinterpret_cast<char*>(out.data()),
                                                     static_cast<int>(compressed.size()), static_cast<int>(out.size())));
    }
    report(state, compressed.size());
}

void BM_DecodeZlib(benchmark::State& state) {
    const auto compressed = zlibCompressed();
    std::vector<uint8_t> out(payload().size());
    for (auto _ : state) {
        // Set anew each time, because uncompress() overwrites it with the decoded length.
        uLongf size = out.size();
        benchmark::DoNotOptimize(uncompress(out.data(), &size, compressed.data(), compressed.size()));
    }
    report(state, compressed.size());
}

// The whole reader: decompression plus the payload's parse.
void BM_DecodeFramesFile(benchmark::State& state) {
    // Compressing the payload again gives a valid frames file, since the payload is what such a
    // file unpacks to.
    const auto file = lzfseEncode(payload());
    for (auto _ : state)
        benchmark::DoNotOptimize(SmartMaskFrames::decode(file));
    report(state, file.size());
}

}  // namespace

BENCHMARK(BM_EncodeLzfse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeLz4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeZlib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeLzfse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeLz4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeZlib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeFramesFile)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
