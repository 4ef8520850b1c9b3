/*
 * Keeps the latest parameter sets, opens a libavcodec decoder from them and runs the packets that
 * follow through it under the lock. Configuration payloads go to handleConfig, which drains and
 * replaces the decoder; picture payloads are copied into a packet and sent, and the frames that
 * come out are converted at once. Results and a thrown error gather in an Output, which report
 * hands on after the lock is released. A null m_context means no decoder: pictures are then
 * refused until a configuration opens one.
 */
#include "video/VideoDecoder.h"

#include <cstring>

#include <fmt/format.h>

#include "video/RecycledPictureMemory.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace mirovan {

VideoDecoderError::VideoDecoderError(Kind kind, int32_t status)
    : std::runtime_error(description(kind, status)), m_kind(kind), m_status(status) {}

std::string VideoDecoderError::description(Kind kind, int32_t status) {
    switch (kind) {
    case Kind::sessionCreationFailed: return fmt::format("The H.264 decoder could not be created ({}).", status);
    case Kind::decodeFailed: return fmt::format("The H.264 decoder failed to decode a frame ({}).", status);
    case Kind::missingParameterSets: return "The H.264 stream did not provide SPS and PPS data.";
    }
    return {};
}

VideoDecoder::VideoDecoder(FrameHandler frameHandler, ErrorHandler errorHandler)
    : m_frameHandler(std::move(frameHandler)), m_errorHandler(std::move(errorHandler)) {}

VideoDecoder::~VideoDecoder() {
    std::lock_guard lock(m_lock);
    closeDecoder();
}

namespace {

// Takes both 00 00 01 and 00 00 00 01. It reads b[p + 2] unchecked, so at least three bytes must
// remain from p on.
bool isStartCode(std::span<const uint8_t> b, size_t p) {
    if (b[p] != 0 || b[p + 1] != 0)
        return false;
    return b[p + 2] == 1 || (b[p + 2] == 0 && p + 3 < b.size() && b[p + 3] == 1);
}

size_t startCodeLength(std::span<const uint8_t> b, size_t p) {
    return b[p + 2] == 1 ? 3 : 4;
}

}  // namespace

std::vector<VideoDecoder::NALUnit> VideoDecoder::splitNALUnits(std::span<const uint8_t> bytes) {
    std::vector<NALUnit> units;
    if (bytes.size() < 3)
        return units;
    const size_t last = bytes.size() - 3;
    size_t p = 0;
    while (p <= last && !isStartCode(bytes, p))
        ++p;
    // 00 00 01 67 AA 00 00 00 01 68 gives {67 AA} and {68}: the scan meets the longer code at its
    // first zero, so that zero does not end up in the unit before.
    while (p <= last) {
        const size_t begin = p + startCodeLength(bytes, p);
        size_t next = begin;
        while (next <= last && !isStartCode(bytes, next))
            ++next;
        const size_t end = next <= last ? next : bytes.size();
        // Start codes back to back yield no empty unit, so handleConfig can read unit[0].
        if (end > begin)
            units.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(begin),
                               bytes.begin() + static_cast<std::ptrdiff_t>(end));
        p = next;
    }
    return units;
}

bool VideoDecoder::isReady() const {
    std::lock_guard lock(m_lock);
    return m_context != nullptr;
}

void VideoDecoder::decode(std::span<const uint8_t> payload, bool isConfig, int64_t presentationTime) {
    Output output;
    {
        std::lock_guard lock(m_lock);
        try {
            decodeLocked(payload, isConfig, presentationTime, output);
        } catch (const VideoDecoderError& error) {
            // Frames that came out before the failure stay in `output` and are delivered ahead of
            // the error.
            output.error = error;
        }
    }
    report(output);
}

void VideoDecoder::decodeLocked(std::span<const uint8_t> payload, bool isConfig, int64_t presentationTime,
                                Output& output) {
    if (isConfig) {
        handleConfig(payload, output);
        return;
    }
    if (!m_context)
        throw VideoDecoderError(VideoDecoderError::Kind::missingParameterSets);
    av_packet_unref(m_packet);
    if (const int status = av_new_packet(m_packet, static_cast<int>(payload.size())); status < 0)
        throw VideoDecoderError(VideoDecoderError::Kind::decodeFailed, status);
    std::memcpy(m_packet->data, payload.data(), payload.size());
    m_packet->pts = presentationTime;
    if (const int status = sendAndReceive(m_packet, output); status < 0)
        throw VideoDecoderError(VideoDecoderError::Kind::decodeFailed, status);
}

void VideoDecoder::report(Output& output) const {
    if (m_frameHandler)
        for (auto& [frame, time] : output.frames)
            m_frameHandler(std::move(frame), time);
    if (output.error && m_errorHandler)
        m_errorHandler(*output.error);
}

void VideoDecoder::handleConfig(std::span<const uint8_t> payload, Output& output) {
    for (auto& unit : splitNALUnits(payload)) {
        // The low five bits are the unit type: 0x67 gives 7 (SPS), 0x68 gives 8 (PPS). The sets
        // outlast the call, so the two may come in separate payloads; a repeated one replaces the
        // earlier.
        const int type = unit[0] & 0x1F;
        if (type == 7)
            m_sps = std::move(unit);
        else if (type == 8)
            m_pps = std::move(unit);
    }
    if (!m_sps || !m_pps)
        return;
    // Every configuration rebuilds the decoder: the stream may have changed size.
    if (m_context) {
        // Drained first, since closing would discard the pictures still inside.
        sendAndReceive(nullptr, output);
        closeDecoder();
    }
    openDecoder();
}

void VideoDecoder::openDecoder() {
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
    if (!codec)
        throw VideoDecoderError(VideoDecoderError::Kind::sessionCreationFailed, AVERROR_DECODER_NOT_FOUND);
    m_context = avcodec_alloc_context3(codec);
    m_frame = av_frame_alloc();
    m_packet = av_packet_alloc();
    if (!m_context || !m_frame || !m_packet) {
        // The free calls accept null, so this cleans up whichever of the three were made.
        closeDecoder();
        throw VideoDecoderError(VideoDecoderError::Kind::sessionCreationFailed, AVERROR(ENOMEM));
    }
    static constexpr uint8_t startCode[] = {0, 0, 0, 1};
    std::vector<uint8_t> extradata;
    for (const auto* unit : {&*m_sps, &*m_pps}) {
        extradata.insert(extradata.end(), std::begin(startCode), std::end(startCode));
        extradata.insert(extradata.end(), unit->begin(), unit->end());
    }
    // avcodec_free_context frees the extradata, so it must come from FFmpeg's allocator; the
    // zeroed padding is there because bitstream readers may read past the end.
    m_context->extradata = static_cast<uint8_t*>(av_mallocz(extradata.size() + AV_INPUT_BUFFER_PADDING_SIZE));
    std::memcpy(m_context->extradata, extradata.data(), extradata.size());
    m_context->extradata_size = static_cast<int>(extradata.size());
    // Each packet is one whole picture: show it at once, without reordering delay.
    m_context->flags |= AV_CODEC_FLAG_LOW_DELAY;
    // Slice threads share the work within one picture; frame threads would add a picture of delay
    // per extra thread.
    m_context->thread_type = FF_THREAD_SLICE;
    m_context->thread_count = 0;
    // Each phone session decodes on a new thread, where FFmpeg's own zeroed pictures would
    // cost a page fault per 4 KB while the first frames come in.
    useRecycledPictureMemory(*m_context);
    if (const int status = avcodec_open2(m_context, codec, nullptr); status < 0) {
        closeDecoder();
        throw VideoDecoderError(VideoDecoderError::Kind::sessionCreationFailed, status);
    }
}

// Each free also nulls its pointer, so closing twice does nothing more and isReady turns false.
void VideoDecoder::closeDecoder() {
    avcodec_free_context(&m_context);
    av_frame_free(&m_frame);
    av_packet_free(&m_packet);
}

int VideoDecoder::sendAndReceive(AVPacket* packet, Output& output) {
    const int sent = avcodec_send_packet(m_context, packet);
    // AVERROR_EOF means the decoder is already draining; what it still holds is collected below.
    if (sent < 0 && sent != AVERROR_EOF)
        return sent;
    for (;;) {
        const int received = avcodec_receive_frame(m_context, m_frame);
        // EAGAIN asks for more input and EOF ends a drain; both are the normal way out.
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
            return 0;
        if (received < 0)
            return received;
        // A picture that fails to convert is skipped without an error.
        if (auto picture = m_converter.convert(*m_frame)) {
            const bool timed = m_frame->best_effort_timestamp != AV_NOPTS_VALUE;
            output.frames.emplace_back(std::move(picture), timed ? m_frame->best_effort_timestamp : m_frame->pts);
        }
        av_frame_unref(m_frame);
    }
}

void VideoDecoder::invalidate() {
    Output output;
    {
        std::lock_guard lock(m_lock);
        // With no decoder there is nothing to drain, so neither handler is called.
        if (!m_context)
            return;
        sendAndReceive(nullptr, output);
        closeDecoder();
    }
    report(output);
}

}  // namespace mirovan
