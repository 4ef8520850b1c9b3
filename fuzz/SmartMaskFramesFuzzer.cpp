// Smart-mask frames files and the LZFSE streams under them. Whatever decodes must encode,
// and decode again to a record that encodes to the same bytes.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "model/mask/SmartMaskFrames.h"
#include "platform/core/Lzfse.h"

using namespace mirovan;

namespace {

[[noreturn]] void unstable(const char* what) {
    std::fprintf(stderr, "round trip broken: %s\n", what);
    std::abort();
}

// Headers may honestly declare gigabytes of cells; those are for the size checks, not for
// the fuzzer's memory.
bool declaresHugeFrames(std::span<const uint8_t> file) {
    try {
        const auto head = lzfseDecodePrefix(file, 12);
        if (head.size() < 12)
            return false;
        uint32_t frames, side;
        std::memcpy(&frames, head.data() + 4, 4);
        std::memcpy(&side, head.data() + 8, 4);
        return uint64_t{side} * side * frames > (1u << 24);
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> input(data, size);

    std::optional<std::vector<uint8_t>> plain;
    try {
        plain = lzfseDecode(input, 1 << 24);
    } catch (const LzfseError&) {
    }
    if (plain && lzfseDecode(lzfseEncode(*plain), plain->size()) != plain)
        unstable("an LZFSE stream does not decode to what was encoded");

    if (declaresHugeFrames(input))
        return 0;
    SmartMaskFrames frames;
    try {
        frames = SmartMaskFrames::decode(input);
    } catch (const std::exception&) {
        return 0;  // refused: fine
    }
    const auto written = frames.encodedData();
    std::vector<uint8_t> rewritten;
    try {
        rewritten = SmartMaskFrames::decode(written).encodedData();
    } catch (const std::exception&) {
        unstable("an encoded frames file does not decode");
    }
    if (rewritten != written)
        unstable("a second round trip changes the frames file");
    return 0;
}
