#pragma once

#include <filesystem>
#include <stop_token>
#include <utility>

#include "model/project/edit/CompressionTarget.h"

namespace mirovan {

// Makes a smaller copy of a finished movie beside it ("<name> compressed.mp4"): 10-bit
// HEVC (Main 10, Rec. 709, key frames every 2 s) at a planned average bit rate, scaled
// to a short side of 1080 where the target needs it, with the first audio track as AAC
// 48 kHz stereo, in an MPEG-4 file whose index sits at the front. Blocking: run it on a
// worker (the task's stop token cancels it between packets).
class VideoCompressor {
public:
    struct SourceFacts {
        int width = 0;
        int height = 0;
        float frameRate = 0;  // nominal frames per second
        float dataRate = 0;   // estimated bits per second of the video track
        double duration = 0;  // seconds
    };

    struct Plan {
        int width = 0;
        int height = 0;
        double bitRate = 0;
        double frameRate = 0;
        int attempt = 1;
    };

    // Returns the compressed file; for a size limit, the third pass's file stays whatever
    // its size (`limitNote` tells). Throws RecordingError (no video: nothingToRecord;
    // writerFailed when FFmpeg names no error), MediaError and CancelledError.
    static std::filesystem::path compress(const std::filesystem::path& source, CompressionTarget target,
                                          std::stop_token stop = {});

    static Plan plan(const SourceFacts& facts, CompressionTarget target);
    // Short side 1080, sides rounded, made even, at least 2.
    static std::pair<int, int> scaledToShortSide1080(int width, int height);
    // The first free name of "<name> compressed.mp4", "<name> compressed 2.mp4", ...
    static std::filesystem::path compressedURL(const std::filesystem::path& source);
    // For a copy that stayed above its size limit, the sentence that tells the user its
    // real size; empty when it fits or the target is no limit.
    static std::string limitNote(const std::filesystem::path& copy, CompressionTarget target);
    static constexpr int kMaxAttempts = 3;
};

}  // namespace mirovan
