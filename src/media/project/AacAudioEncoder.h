#pragma once

#include <cstdint>
#include <functional>

#include "media/project/FFmpegPointers.h"

namespace mirovan {

// AAC at 48 kHz stereo. Samples arrive in chunks of any length; a FIFO regroups them
// into the encoder's fixed frames, numbered by their position in the stream.
class AacAudioEncoder {
public:
    static constexpr int kSampleRate = 48000;

    // Throws MediaError when the encoder cannot be opened.
    AacAudioEncoder(int64_t bitRate, bool globalHeader);

    AVCodecContext* context() const { return m_encoder.get(); }
    // Where finished packets go (time base: context()->time_base).
    void setPacketSink(std::function<void(AVPacket*)> sink) { m_sink = std::move(sink); }

    // Planar float samples in -1...1. Throws MediaError.
    void write(const float* left, const float* right, int64_t count);
    void writeSilence(int64_t count);
    // Encodes what is left (a shorter last frame) and flushes the encoder. Once only.
    void finish();

    int64_t samplesWritten() const { return m_written; }

private:
    void encodeFullFrames(bool includePartial);

    CodecContextPtr m_encoder;
    AudioFifoPtr m_fifo;
    FramePtr m_frame;
    PacketPtr m_packet;
    std::function<void(AVPacket*)> m_sink;
    int64_t m_written = 0;
    int64_t m_encoded = 0;
    bool m_finished = false;
};

}  // namespace mirovan
