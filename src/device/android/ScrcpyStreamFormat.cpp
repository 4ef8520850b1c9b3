/*
 * Decodes the fixed-size pieces of a scrcpy stream from bytes already read, keeping no state. A
 * 12-byte header is either a session header or a packet header, told apart by its top bit, so that
 * bit has to be tested before choosing a parser.
 */
#include "device/android/ScrcpyStreamFormat.h"

#include <algorithm>
#include <string_view>

#include "device/android/ScrcpySessionError.h"
#include "model/phone/TextDecoding.h"

namespace mirovan::scrcpy_stream {

std::string deviceName(const Bytes& bytes) {
    // Without a zero byte the search ends at bytes.end() and the whole field is the name.
    const auto end = std::find(bytes.begin(), bytes.end(), uint8_t{0});
    const std::string_view raw(reinterpret_cast<const char*>(bytes.data()),
                               static_cast<size_t>(end - bytes.begin()));
    return repairedUTF8(raw);
}

uint32_t readUInt32(const uint8_t* b) {
    // Each byte is widened first, because a plain uint8_t promotes to signed int and a byte of
    // 0x80 or more would not fit after the shift by 24. Bytes 00 00 04 38 give 1080.
    return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | uint32_t(b[3]);
}

uint64_t readUInt64(const uint8_t* b) {
    return (uint64_t(readUInt32(b)) << 32) | readUInt32(b + 4);
}

bool isSessionHeader(const Bytes& header) {
    return !header.empty() && (header[0] & 0x80) != 0;
}

AndroidScreenSize parseSessionHeader(const Bytes& header) {
    if (header.size() != headerLength || !isSessionHeader(header))
        throw ScrcpySessionError(ScrcpySessionError::Kind::invalidSessionHeader);
    const uint32_t width = readUInt32(header.data() + 4);
    const uint32_t height = readUInt32(header.data() + 8);
    // The upper bound keeps the casts below lossless: 65536 would otherwise become 0.
    if (width < 1 || width > 65535 || height < 1 || height > 65535)
        throw ScrcpySessionError(ScrcpySessionError::Kind::invalidSessionHeader);
    return {static_cast<uint16_t>(width), static_cast<uint16_t>(height)};
}

PacketHeader parsePacketHeader(const Bytes& header) {
    // Needs at least 12 bytes, which is not checked here: eight for this word and four for the
    // payload size.
    const uint64_t word = readUInt64(header.data());
    // Bit 62 is the config flag and bits 0 to 60 are the time; bit 61 is masked out so it cannot
    // inflate the time.
    return {(word & (uint64_t{1} << 62)) != 0, word & ((uint64_t{1} << 61) - 1), readUInt32(header.data() + 8)};
}

}  // namespace mirovan::scrcpy_stream
