/*
 * Writes a smaller HEVC and AAC copy of a movie beside its source. compress reads the source's
 * facts, plan turns them and the target into a picture size and bit rate, and encodePass decodes,
 * scales and encodes the whole movie. For a size limit the pass is repeated at a lower rate into
 * the same emptied file until it fits or the attempts run out. Stop requests are looked at before
 * each packet is read, and end the work with CancelledError.
 */
#include "media/project/VideoCompressor.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/display.h>
}

#include "media/project/AacAudioEncoder.h"
#include "media/project/FFmpegPointers.h"
#include "media/project/MediaError.h"
#include "media/project/MediaFileIO.h"
#include "media/project/MediaInput.h"
#include "media/project/MovieOutput.h"
#include "media/project/VideoEncoding.h"
#include "media/scene/RecordingError.h"
#include "platform/core/Log.h"
#include "platform/core/Numeric.h"
#include "platform/core/Task.h"

namespace mirovan {

namespace {

const LogCategory kVideoCompressorLog("VideoCompressor");

constexpr int64_t kCompressedAudioBitRate = 160000;

// Rounds to a whole number and then down to even, as Main 10's half-size chroma needs: 1919
// becomes 1918. Lengths that round below 3 give 2, so a side is never zero.
int evenSide(double length) {
    int side = saturatingInt(std::round(length)) & ~1;
    return side < 3 ? 2 : side;
}

VideoCompressor::SourceFacts readFacts(const MediaInput& input, int videoIndex) {
    const AVStream* stream = input.stream(videoIndex);
    VideoCompressor::SourceFacts facts;
    facts.width = stream->codecpar->width;
    facts.height = stream->codecpar->height;
    // The average rate comes first, then the stream's base rate, then 30 when neither is known.
    AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
    facts.frameRate = rate.num > 0 ? static_cast<float>(av_q2d(rate)) : 30.0f;
    // The container counts in microseconds, so 12500000 is 12.5 s; the stream counts in its own
    // time base. With neither, the field keeps its default.
    if (input.context()->duration > 0)
        facts.duration = static_cast<double>(input.context()->duration) / AV_TIME_BASE;
    else if (stream->duration > 0)
        facts.duration = static_cast<double>(stream->duration) * av_q2d(stream->time_base);
    // The stream's own rate is preferred because the container's covers the sound as well.
    if (stream->codecpar->bit_rate > 0)
        facts.dataRate = static_cast<float>(stream->codecpar->bit_rate);
    else if (input.context()->bit_rate > 0)
        facts.dataRate = static_cast<float>(input.context()->bit_rate);
    return facts;
}

// Converts decoded sound to the encoder's 48 kHz float stereo.
class AudioConverter {
public:
    void convert(const AVFrame* frame, AacAudioEncoder& encoder) {
        // Set up from the first frame's layout, sample format and rate, then used for the frames
        // after it so that its buffered samples carry over.
        if (!m_resampler) {
            AVChannelLayout input{};
            // Some files give only a channel count; the default layout for that count stands in,
            // such as stereo for 2.
            if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
                av_channel_layout_default(&input, frame->ch_layout.nb_channels);
            else
                av_channel_layout_copy(&input, &frame->ch_layout);
            AVChannelLayout stereo{};
            av_channel_layout_default(&stereo, 2);
            SwrContext* resampler = nullptr;
            int result = swr_alloc_set_opts2(&resampler, &stereo, AV_SAMPLE_FMT_FLTP, AacAudioEncoder::kSampleRate,
                                             &input, static_cast<AVSampleFormat>(frame->format), frame->sample_rate,
                                             0, nullptr);
            // The layout is released and the resampler owned before the results are checked, so a
            // throw leaks neither.
            av_channel_layout_uninit(&input);
            m_resampler.reset(resampler);
            checkFFmpeg(result, "Cannot convert the sound");
            checkFFmpeg(swr_init(resampler), "Cannot convert the sound");
        }
        run(frame ? frame->extended_data : nullptr, frame ? frame->nb_samples : 0, encoder);
    }

    // A null input makes the resampler give out the samples it still holds; without this the end
    // of the sound would be cut. Does nothing when no sound was converted.
    void flush(AacAudioEncoder& encoder) {
        if (m_resampler)
            run(nullptr, 0, encoder);
    }

private:
    void run(uint8_t* const* input, int count, AacAudioEncoder& encoder) {
        // An upper bound that includes samples buffered from earlier calls. The real count comes
        // from swr_convert, and only that many are written.
        int capacity = swr_get_out_samples(m_resampler.get(), count);
        if (capacity <= 0)
            return;
        m_left.resize(static_cast<size_t>(capacity));
        m_right.resize(static_cast<size_t>(capacity));
        // Taken after the resizes, which may move the buffers.
        uint8_t* planes[2] = {reinterpret_cast<uint8_t*>(m_left.data()), reinterpret_cast<uint8_t*>(m_right.data())};
        int produced = checkFFmpeg(swr_convert(m_resampler.get(), planes, capacity,
                                               const_cast<const uint8_t**>(input), count),
                                   "Cannot convert the sound");
        encoder.write(m_left.data(), m_right.data(), produced);
    }

    ResamplerPtr m_resampler;
    std::vector<float> m_left, m_right;
};

void throwIfCancelled(const std::stop_token& stop) {
    if (stop.stop_requested())
        throw CancelledError();
}

// One pass from the source into the (already created, empty) output file.
void encodePass(const std::filesystem::path& source, UniqueFd output, const std::filesystem::path& outputPath,
                const VideoCompressor::Plan& plan, const std::stop_token& stop) {
    MediaInput input(source);
    const int videoIndex = input.firstStream(AVMEDIA_TYPE_VIDEO);
    if (videoIndex < 0)
        throw RecordingError(RecordingError::Kind::nothingToRecord);
    const int audioIndex = input.firstStream(AVMEDIA_TYPE_AUDIO);
    AVStream* videoIn = input.stream(videoIndex);
    // The demuxer can skip streams that are not copied. Without sound audioIndex is negative and
    // matches no stream.
    for (unsigned i = 0; i < input.context()->nb_streams; ++i)
        if (static_cast<int>(i) != videoIndex && static_cast<int>(i) != audioIndex)
            input.context()->streams[i]->discard = AVDISCARD_ALL;

    CodecContextPtr videoDecoder = input.openDecoder(videoIndex);
    CodecContextPtr audioDecoder;
    if (audioIndex >= 0)
        audioDecoder = input.openDecoder(audioIndex);

    VideoEncoderSettings settings;
    settings.codec = VideoEncoderSettings::Codec::hevcMain10;
    settings.width = plan.width;
    settings.height = plan.height;
    AVRational rate = videoIn->avg_frame_rate.num > 0 ? videoIn->avg_frame_rate : AVRational{30, 1};
    settings.frameRate = rate;
    // Sharing the source's time base lets picture timestamps pass to the encoder unscaled, which
    // also keeps an uneven frame rate as it was.
    settings.timeBase = videoIn->time_base;
    settings.averageBitRate = plan.bitRate;
    // One key frame about every 2 s: 29.97 pictures a second give 60. Very low rates still give at
    // least 1.
    settings.keyFrameInterval = std::max(1, saturatingInt(std::round(2 * av_q2d(rate))));
    CodecContextPtr videoEncoder = openVideoEncoder(settings, true);
    std::unique_ptr<AacAudioEncoder> audioEncoder;
    if (audioDecoder)
        audioEncoder = std::make_unique<AacAudioEncoder>(kCompressedAudioBitRate, true);

    MovieOutput movie(std::move(output), outputPath, "mp4", true);
    AVStream* videoOut = movie.addStream(videoEncoder.get());
    // The hvc1 tag says that the parameter sets are in the sample description, which some players
    // require of HEVC in MP4. It has to be set before the header is written.
    videoOut->codecpar->codec_tag = MKTAG('h', 'v', 'c', '1');
    videoOut->avg_frame_rate = rate;
    // The source's display matrix is the copy's preferred transform too.
    size_t matrixSize = 0;
    // Pictures are encoded as stored, so without the matrix a movie filmed upright would play on
    // its side. This too must come before the header.
    if (const uint8_t* matrix = av_stream_get_side_data(videoIn, AV_PKT_DATA_DISPLAYMATRIX, &matrixSize)) {
        if (uint8_t* copy = av_stream_new_side_data(videoOut, AV_PKT_DATA_DISPLAYMATRIX, matrixSize))
            std::memcpy(copy, matrix, matrixSize);
    }
    AVStream* audioOut = nullptr;
    if (audioEncoder) {
        audioOut = movie.addStream(audioEncoder->context());
        audioEncoder->setPacketSink([&](AVPacket* packet) {
            movie.writePacket(packet, audioOut, audioEncoder->context()->time_base);
        });
    }
    movie.writeHeader();

    PacketPtr packet = makePacket();
    PacketPtr encoded = makePacket();
    FramePtr decoded = makeFrame();
    FramePtr scaled = makeFrame();
    scaled->format = videoEncoder->pix_fmt;
    scaled->width = plan.width;
    scaled->height = plan.height;
    checkFFmpeg(av_frame_get_buffer(scaled.get(), 0), "Cannot allocate a frame");
    ScalerPtr scaler;
    AudioConverter audioConverter;
    auto writeVideo = [&](AVPacket* out) { movie.writePacket(out, videoOut, videoEncoder->time_base); };

    auto encodeVideoFrame = [&](AVFrame* frame) {
        // Built on the first decoded picture, which tells the real pixel format, range and color
        // matrix, and then reused.
        if (!scaler)
            scaler = makeRec709Scaler(frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                      frame->color_range == AVCOL_RANGE_JPEG, plan.width, plan.height,
                                      videoEncoder->pix_fmt, frame->colorspace);
        // The encoder may still refer to the buffer of an earlier picture. This gives the frame a
        // new buffer in that case; scaling straight into it would alter a picture not yet encoded.
        checkFFmpeg(av_frame_make_writable(scaled.get()), "Cannot allocate a frame");
        sws_scale(scaler.get(), frame->data, frame->linesize, 0, frame->height, scaled->data, scaled->linesize);
        scaled->pts = frame->best_effort_timestamp;
        encodeAndDrain(videoEncoder.get(), scaled.get(), encoded.get(), writeVideo);
    };
    // One packet can give no frame, one or several, so frames are taken until the decoder asks for
    // more input or has ended.
    auto drain = [&](AVCodecContext* decoder, bool video) {
        for (;;) {
            int result = avcodec_receive_frame(decoder, decoded.get());
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
                return;
            checkFFmpeg(result, "Cannot read the movie");
            if (video)
                encodeVideoFrame(decoded.get());
            else
                audioConverter.convert(decoded.get(), *audioEncoder);
            av_frame_unref(decoded.get());
        }
    };

    for (;;) {
        throwIfCancelled(stop);
        int read = av_read_frame(input.context(), packet.get());
        if (read == AVERROR_EOF)
            break;
        checkFFmpeg(read, "Cannot read the movie");
        const bool video = packet->stream_index == videoIndex;
        const bool audio = audioDecoder && packet->stream_index == audioIndex;
        if (video || audio) {
            AVCodecContext* decoder = video ? videoDecoder.get() : audioDecoder.get();
            // The packet is released before the result is checked, so both outcomes free it. The
            // decoder was emptied after the packet before, so it has room for this one.
            int sent = avcodec_send_packet(decoder, packet.get());
            av_packet_unref(packet.get());
            checkFFmpeg(sent, "Cannot read the movie");
            drain(decoder, video);
        } else {
            av_packet_unref(packet.get());
        }
    }
    throwIfCancelled(stop);
    // The order matters: the null packet frees pictures the decoder held for reordering, and only
    // when these are encoded may the null frame end the encoder. The other way round the last
    // pictures would be lost.
    avcodec_send_packet(videoDecoder.get(), nullptr);
    drain(videoDecoder.get(), true);
    encodeAndDrain(videoEncoder.get(), nullptr, encoded.get(), writeVideo);
    if (audioDecoder) {
        // The same chain for sound: decoder, then resampler, then encoder, each handing its
        // remainder to the next. The trailer follows once both tracks are complete.
        avcodec_send_packet(audioDecoder.get(), nullptr);
        drain(audioDecoder.get(), false);
        audioConverter.flush(*audioEncoder);
        audioEncoder->finish();
    }
    movie.writeTrailer();
}

// The compressed copy's name and its file, created in the same step so that two
// compressions of one movie never share a file.
std::pair<std::filesystem::path, UniqueFd> createCompressedFile(const std::filesystem::path& source) {
    const auto folder = source.parent_path();
    const std::string base = source.stem().string() + " compressed";
    // For talk.mov this tries "talk compressed.mp4", then "talk compressed 2.mp4" and so on. Only
    // an existing file leads to the next number; another error, such as a folder that cannot be
    // written, would recur for each name and is passed on.
    for (int number = 1;; ++number) {
        auto candidate = folder / (number == 1 ? base + ".mp4" : base + " " + std::to_string(number) + ".mp4");
        try {
            return {candidate, createNewFile(candidate)};
        } catch (const MediaError& error) {
            if (error.code() != AVERROR(EEXIST))
                throw;
        }
    }
}

}  // namespace

// Gives a sentence only for a limit target whose copy is still too large, and an empty string
// otherwise, also when the size cannot be read. Megabytes are decimal: with a limit of 10, a copy
// of 12340000 bytes is reported as 12.3 MB.
std::string VideoCompressor::limitNote(const std::filesystem::path& copy, CompressionTarget target) {
    if (target.kind != CompressionTarget::Kind::limit)
        return {};
    std::error_code unreadable;
    const auto bytes = std::filesystem::file_size(copy, unreadable);
    if (unreadable || bytes <= static_cast<std::uintmax_t>(target.megabytes) * 1'000'000)
        return {};
    return fmt::format("Couldn't compress the video below {} MB: this copy is {:.1f} MB.", target.megabytes,
                       static_cast<double>(bytes) / 1'000'000);
}

// 3840 x 2160 is scaled by 0.5 to 1920 x 1080. A smaller picture would be enlarged, so plan calls
// this only for short sides above 1080.
std::pair<int, int> VideoCompressor::scaledToShortSide1080(int width, int height) {
    const double scale = 1080.0 / std::max(1, std::min(width, height));
    return {evenSide(width * scale), evenSide(height * scale)};
}

VideoCompressor::Plan VideoCompressor::plan(const SourceFacts& facts, CompressionTarget target) {
    Plan plan;
    plan.width = facts.width;
    plan.height = facts.height;
    plan.frameRate = facts.frameRate;
    const double rate = facts.dataRate;
    const int shortSide = std::min(facts.width, facts.height);
    switch (target.kind) {
    case CompressionTarget::Kind::half:
        plan.bitRate = rate * 0.5;
        break;
    case CompressionTarget::Kind::sharing:
        if (shortSide > 1080)
            std::tie(plan.width, plan.height) = scaledToShortSide1080(facts.width, facts.height);
        // Allows 0.05 bits per pixel and picture, about 3.1 Mbit/s for 1920 x 1080 at 30, but
        // never more than the source had.
        plan.bitRate = std::min(rate, static_cast<double>(plan.width) * plan.height * facts.frameRate * 0.05);
        break;
    case CompressionTarget::Kind::limit: {
        // Spreads 92 percent of the limit over the duration and takes off the sound's 160000
        // bit/s: 25 MB over 60 s leaves about 2.9 Mbit/s. The floor of 0.1 s avoids dividing by
        // zero.
        const double budget =
            target.megabytes * 8'000'000.0 * 0.92 / std::max(0.1, facts.duration) - 160'000.0;
        // The lower bound wins over the budget, so a long movie can end up above its limit.
        plan.bitRate = std::max(400'000.0, std::min(rate, budget));
        const double bitsPerPixel =
            plan.bitRate / (static_cast<double>(facts.width) * facts.height * std::max(1.0f, facts.frameRate));
        // Shrinks only when the rate was really lowered and is thin for the size: 2.9 Mbit/s on
        // 3840 x 2160 at 30 is about 0.012 bits per pixel, and at 1920 x 1080 about 0.047.
        if (rate > plan.bitRate && bitsPerPixel < 0.03 && shortSide >= 1081)
            std::tie(plan.width, plan.height) = scaledToShortSide1080(facts.width, facts.height);
        break;
    }
    }
    return plan;
}

// Only looks for a free name and reserves nothing, so another program may take it meanwhile;
// compress creates its file in one step instead. Checking the link itself makes a dangling
// symbolic link count as taken.
std::filesystem::path VideoCompressor::compressedURL(const std::filesystem::path& source) {
    const auto folder = source.parent_path();
    const std::string base = source.stem().string() + " compressed";
    for (int number = 1;; ++number) {
        auto candidate = folder / (number == 1 ? base + ".mp4" : base + " " + std::to_string(number) + ".mp4");
        std::error_code error;
        if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, error)))
            return candidate;
    }
}

std::filesystem::path VideoCompressor::compress(const std::filesystem::path& source, CompressionTarget target,
                                                std::stop_token stop) {
    Plan plan;
    {
        // The inner block closes this reading before the passes, which open the source themselves.
        MediaInput input(source);
        const int videoIndex = input.firstStream(AVMEDIA_TYPE_VIDEO);
        if (videoIndex < 0)
            throw RecordingError(RecordingError::Kind::nothingToRecord);
        SourceFacts facts = readFacts(input, videoIndex);
        if (facts.dataRate <= 0) {
            // No rate in the container: estimate it from the file's size.
            struct stat info {};
            // 75000000 bytes over 60 s give 10 Mbit/s. The figure includes the sound, so it lies
            // somewhat above the video's own rate.
            if (::stat(source.c_str(), &info) == 0 && facts.duration > 0)
                facts.dataRate = static_cast<float>(static_cast<double>(info.st_size) * 8 / facts.duration);
        }
        plan = VideoCompressor::plan(facts, target);
    }
    throwIfCancelled(stop);

    auto [output, file] = createCompressedFile(source);
    const int descriptor = file.get();
    for (;;) {
        // A pass takes ownership of its descriptor, so it gets a duplicate; the original stays
        // open for measuring and emptying the file afterwards.
        UniqueFd passFile(::dup(descriptor));
        if (!passFile)
            throw MediaError("Cannot write " + output.string(), AVERROR(errno));
        kVideoCompressorLog.info("compressing {} pass {} at {} bit/s, {}x{}", source.filename().string(), plan.attempt,
                                 plan.bitRate, plan.width, plan.height);
        encodePass(source, std::move(passFile), output, plan, stop);

        if (target.kind != CompressionTarget::Kind::limit)
            break;
        struct stat info {};
        // Measured after the pass has returned, with the trailer written. If the size cannot be
        // read, the copy is kept as it is.
        if (::fstat(descriptor, &info) != 0)
            break;
        const auto limit = static_cast<int64_t>(target.megabytes) * 1'000'000;
        if (info.st_size <= limit)
            break;
        // The third pass's file stays whatever its size; the caller says how large it is.
        if (plan.attempt >= kMaxAttempts)
            break;
        // Only the rate drops, by a fifth each time, and the picture size stays: 2.9 Mbit/s
        // becomes about 2.3 and then 1.9.
        plan.bitRate *= 0.8;
        plan.attempt += 1;
        // Emptied first, so that a shorter pass leaves no tail of the longer one behind it.
        if (::ftruncate(descriptor, 0) != 0)
            throw MediaError("Cannot write " + output.string(), AVERROR(errno));
    }
    return output;
}

}  // namespace mirovan
