#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "model/project/audio/AudioMix.h"
#include "platform/core/ConfinedPath.h"

namespace mirovan {

// Decodes the first audio track of `source` into `destination` (created, never
// replaced) as the phone-sound track of a recording: headerless interleaved signed
// 16-bit little-endian stereo at 48 kHz. Streams: each decoded piece is written as it
// comes. Returns the track's description (file `fileName`, start 0), or nothing when the
// source has no audio track (no file is made) or the track decoded to no sound (the
// empty file stays). A track that cannot be decoded, whether at the start or midway,
// fails with VideoImportError::unreadable rather than leaving a recording without its
// sound; write failures with the system's error. Blocking: run it off the main thread.
std::optional<AudioTrackInfo> extractAudio(const std::filesystem::path& source, const ConfinedPath& destination,
                                           const std::string& fileName);

}  // namespace mirovan
