/*
 * Encodes planar stereo samples to AAC packets through a FIFO that absorbs the difference between
 * the caller's chunk lengths and the encoder's frame length. write and writeSilence fill the FIFO
 * and encode every full frame at once; finish encodes the remainder and flushes. Packets can reach
 * the sink during any write that completes a frame, so it has to be set before the first one.
 * After finish, further samples are ignored.
 */
#include "media/project/AacAudioEncoder.h"

#include <algorithm>
#include <cerrno>
#include <vector>

extern "C" {
#include <libavutil/channel_layout.h>
}

#include "media/project/MediaError.h"
#include "media/project/VideoEncoding.h"

namespace mirovan {

AacAudioEncoder::AacAudioEncoder(int64_t bitRate, bool globalHeader) {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!codec)
        throw MediaError("No AAC encoder", AVERROR_ENCODER_NOT_FOUND);
    m_encoder.reset(avcodec_alloc_context3(codec));
    if (!m_encoder)
        throw MediaError("Cannot create the audio encoder", AVERROR(ENOMEM));
    m_encoder->sample_fmt = AV_SAMPLE_FMT_FLTP;
    m_encoder->sample_rate = kSampleRate;
    m_encoder->time_base = {1, kSampleRate};
    m_encoder->bit_rate = bitRate;
    av_channel_layout_default(&m_encoder->ch_layout, 2);
    // Puts the codec configuration in the context's extradata instead of the stream, as containers
    // such as MP4 require.
    if (globalHeader)
        m_encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    checkFFmpeg(avcodec_open2(m_encoder.get(), codec, nullptr), "Cannot open the audio encoder");

    // Room for four frames to begin with; av_audio_fifo_write enlarges the FIFO when a chunk needs
    // more.
    m_fifo.reset(av_audio_fifo_alloc(AV_SAMPLE_FMT_FLTP, 2, std::max(m_encoder->frame_size, 1) * 4));
    m_frame = makeFrame();
    m_packet = makePacket();
    if (!m_fifo || !m_frame || !m_packet)
        throw MediaError("Cannot create the audio encoder", AVERROR(ENOMEM));
}

void AacAudioEncoder::write(const float* left, const float* right, int64_t count) {
    if (count <= 0 || m_finished)
        return;
    // Keeps each part within int and the FIFO small: 100000 samples go in as 65536 and then 34464.
    constexpr int64_t kChunk = 1 << 16;
    for (int64_t done = 0; done < count; done += kChunk) {
        int part = static_cast<int>(std::min(kChunk, count - done));
        // FFmpeg's signature takes non-const planes, but the write only reads from them.
        void* planes[2] = {const_cast<float*>(left + done), const_cast<float*>(right + done)};
        if (av_audio_fifo_write(m_fifo.get(), planes, part) < part)
            throw MediaError("Cannot buffer audio", AVERROR(ENOMEM));
        m_written += part;
        encodeFullFrames(false);
    }
}

void AacAudioEncoder::writeSilence(int64_t count) {
    if (count <= 0)
        return;
    // One block of at most 65536 zeros serves both channels and is reused until the count is
    // reached.
    std::vector<float> zeros(static_cast<size_t>(std::min<int64_t>(count, 1 << 16)), 0.0f);
    for (int64_t done = 0; done < count;) {
        int64_t part = std::min<int64_t>(count - done, static_cast<int64_t>(zeros.size()));
        write(zeros.data(), zeros.data(), part);
        done += part;
    }
}

void AacAudioEncoder::finish() {
    if (m_finished)
        return;
    encodeFullFrames(true);
    // Set only after the remainder is encoded, and before the flush, so a flush that throws is not
    // started again by a second call.
    m_finished = true;
    // A null frame tells the encoder that the input has ended, which releases the packets it still
    // holds.
    encodeAndDrain(m_encoder.get(), nullptr, m_packet.get(), m_sink);
}

void AacAudioEncoder::encodeFullFrames(bool includePartial) {
    const int frameSize = m_encoder->frame_size > 0 ? m_encoder->frame_size : 1024;
    for (;;) {
        int available = av_audio_fifo_size(m_fifo.get());
        // With frames of 1024 and 2500 samples buffered, two frames go out and 452 samples wait
        // for the next write, or leave as the short last frame when includePartial is set.
        if (available == 0 || (available < frameSize && !includePartial))
            return;
        int count = std::min(available, frameSize);
        // The encoder may still hold a reference to the previous buffer, so each round drops ours
        // and allocates a new one. Unref also clears the fields, which av_frame_get_buffer needs
        // set again.
        av_frame_unref(m_frame.get());
        m_frame->nb_samples = count;
        m_frame->format = AV_SAMPLE_FMT_FLTP;
        m_frame->sample_rate = kSampleRate;
        av_channel_layout_copy(&m_frame->ch_layout, &m_encoder->ch_layout);
        checkFFmpeg(av_frame_get_buffer(m_frame.get(), 0), "Cannot buffer audio");
        if (av_audio_fifo_read(m_fifo.get(), reinterpret_cast<void**>(m_frame->data), count) < count)
            throw MediaError("Cannot buffer audio", AVERROR(EIO));
        // The time base is 1 / 48000, so a timestamp is simply the count of samples encoded
        // before: 0, 1024, 2048 for frames of 1024.
        m_frame->pts = m_encoded;
        m_encoded += count;
        encodeAndDrain(m_encoder.get(), m_frame.get(), m_packet.get(), m_sink);
    }
}

}  // namespace mirovan
