#pragma once
#include <filesystem>
#include <memory>
#include <optional>

#include <QImage>

#include "video/VideoFrame.h"
#include "media/project/FFmpegPointers.h"
#include "media/project/MediaInput.h"

namespace mirovan {

// A decoded picture of a movie file with the time it is shown, in seconds of the file.
struct DecodedPicture {
    std::shared_ptr<AVFrame> frame;
    double time = 0;
    double duration = 0;
};

// How a decoder spreads its work: over threads of FFmpeg's choosing, or on the caller's
// thread alone, which takes a fifth less processor time per picture and suits a caller
// that already decodes on a thread of its own.
enum class DecoderThreads { several, one };

// Decodes the first video track of one movie file forward from a position. Pictures
// come out as stored; `quarterTurns` says how far the track's display matrix turns them.
class SegmentDecoder {
public:
    // Throws MediaError when the file cannot be opened or has no decodable video.
    explicit SegmentDecoder(const ConfinedPath& file, PictureMemory memory = PictureMemory::recycled,
                            DecoderThreads threads = DecoderThreads::several);

    // Positions the decoder so that the next pictures are the one showing at `seconds`
    // and those after it (pictures that end before it are skipped).
    void seek(double seconds);
    // The same as `seek`, but when no key frame lies between the pictures already read
    // and `seconds`, decoding goes straight on from where it is: a seek would decode the
    // same pictures again from an earlier key frame. The picture last handed out counts
    // again when it still shows at `seconds`.
    void moveTo(double seconds);
    // The next picture, or none at the end of the file or after a read error. With
    // `lastWhenPastEnd`, a position beyond the last picture gives that last picture.
    std::optional<DecodedPicture> next(bool lastWhenPastEnd = false);
    // Clockwise quarter turns (0…3) that stand the pictures upright: the display matrix's
    // rotation to the nearest quarter.
    int quarterTurns() const { return m_quarterTurns; }
    // The same for any video stream.
    static int displayQuarterTurns(const AVStream* stream);

private:
    std::optional<DecodedPicture> decodeOne();
    bool decodesStraightOnTo(double seconds) const;

    MediaInput m_input;
    int m_stream;
    AVRational m_timeBase;
    double m_frameDuration;
    CodecContextPtr m_decoder;
    PacketPtr m_packet;
    double m_skipBefore = 0;
    bool m_draining = false;
    bool m_ended = false;
    int m_quarterTurns = 0;
    // The decode timestamp of the last packet sent to the decoder.
    int64_t m_lastSentDts = AV_NOPTS_VALUE;
    std::optional<DecodedPicture> m_lastDelivered;
    // Set by a `moveTo` that went straight on, until the next picture is asked for.
    bool m_resumed = false;
};

// The frame turned clockwise by `quarterTurns` quarters (a copy; the frame itself when 0).
VideoFrameRef turnedClockwise(const VideoFrameRef& frame, int quarterTurns);

// The frame as a premultiplied ARGB32 image over its own pixels (no copy); the image
// keeps the frame alive. Null for a null frame.
QImage wrapFrameImage(const VideoFrameRef& frame);

}  // namespace mirovan
