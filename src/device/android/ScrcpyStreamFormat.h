#pragma once

#include <cstdint>
#include <string>

#include "device/android/ScrcpyControlClient.h"

namespace mirovan {

// The byte formats of the scrcpy video and audio sockets (big-endian).
namespace scrcpy_stream {

constexpr size_t deviceNameLength = 64;
constexpr size_t headerLength = 12;
constexpr uint32_t h264CodecID = 0x68323634;   // "h264"
constexpr uint32_t rawAudioCodecID = 0x00726177;  // "\0raw"
constexpr uint32_t maxPacketSize = 32 * 1024 * 1024;

// The text before the first zero byte, with invalid UTF-8 replaced.
std::string deviceName(const Bytes& bytes);
uint32_t readUInt32(const uint8_t* bytes);
uint64_t readUInt64(const uint8_t* bytes);

// Bit 7 of the first byte marks a session header (a video size).
bool isSessionHeader(const Bytes& header);
// Throws ScrcpySessionError(invalidSessionHeader).
AndroidScreenSize parseSessionHeader(const Bytes& header);

struct PacketHeader {
    bool isConfig = false;
    uint64_t presentationTime = 0;  // microseconds
    uint32_t payloadSize = 0;
};
PacketHeader parsePacketHeader(const Bytes& header);

}  // namespace scrcpy_stream

}  // namespace mirovan
