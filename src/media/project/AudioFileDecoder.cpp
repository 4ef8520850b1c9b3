#include "media/project/AudioFileDecoder.h"

#include <cmath>

extern "C" {
#include <libavutil/channel_layout.h>
}

#include "media/project/FFmpegPointers.h"
#include "media/project/MediaInput.h"
#include "platform/core/Log.h"
#include "platform/core/Numeric.h"

namespace mirovan {

namespace {

const LogCategory kLog("AudioFileDecoder");

// Feeds decoded frames through one resampler into the growing channel lists.
class ChannelCollector {
public:
    ChannelCollector(int channels, int rate, AudioFileDecoder::Channels& out)
        : m_channels(channels), m_rate(rate), m_out(out) {}

    bool add(const AVFrame* frame) {
        if (!m_resampler && !open(frame))
            return false;
        return convert(frame->extended_data, frame->nb_samples);
    }

    // Drains what the resampler still holds.
    bool flush() { return !m_resampler || convert(nullptr, 0); }

private:
    bool open(const AVFrame* frame) {
        AVChannelLayout inputLayout{};
        if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
            av_channel_layout_default(&inputLayout, frame->ch_layout.nb_channels);
        else
            av_channel_layout_copy(&inputLayout, &frame->ch_layout);
        AVChannelLayout outputLayout{};
        av_channel_layout_default(&outputLayout, m_channels);
        SwrContext* resampler = nullptr;
        int result = swr_alloc_set_opts2(&resampler, &outputLayout, AV_SAMPLE_FMT_FLTP, m_rate,
                                         &inputLayout, static_cast<AVSampleFormat>(frame->format),
                                         frame->sample_rate, 0, nullptr);
        av_channel_layout_uninit(&inputLayout);
        av_channel_layout_uninit(&outputLayout);
        m_resampler.reset(resampler);
        if (result < 0 || swr_init(resampler) < 0) {
            m_resampler.reset();
            return false;
        }
        return true;
    }

    bool convert(uint8_t* const* input, int count) {
        int capacity = swr_get_out_samples(m_resampler.get(), count);
        if (capacity < 0)
            return false;
        if (capacity == 0)
            return true;
        std::vector<std::vector<float>> chunk(static_cast<size_t>(m_channels),
                                              std::vector<float>(static_cast<size_t>(capacity)));
        std::vector<uint8_t*> planes;
        for (auto& channel : chunk)
            planes.push_back(reinterpret_cast<uint8_t*>(channel.data()));
        int produced = swr_convert(m_resampler.get(), planes.data(), capacity,
                                   const_cast<const uint8_t**>(input), count);
        if (produced < 0)
            return false;
        for (int c = 0; c < m_channels; ++c)
            m_out[c].insert(m_out[c].end(), chunk[c].begin(), chunk[c].begin() + produced);
        return true;
    }

    int m_channels;
    int m_rate;
    AudioFileDecoder::Channels& m_out;
    ResamplerPtr m_resampler;
};

}  // namespace

std::optional<AudioFileDecoder::Channels> AudioFileDecoder::decode(const ConfinedPath& file,
                                                                   bool stereo, double sampleRate) {
    const int rate = saturatingInt(std::round(sampleRate));
    if (rate <= 0)
        return std::nullopt;
    try {
        MediaInput input(file, kFileSizeLimit);
        const int streamIndex = input.firstStream(AVMEDIA_TYPE_AUDIO);
        if (streamIndex < 0)
            return std::nullopt;
        CodecContextPtr decoder = input.openDecoder(streamIndex);
        const int channels = stereo && decoder->ch_layout.nb_channels > 1 ? 2 : 1;

        Channels result(static_cast<size_t>(channels));
        const AVStream* stream = input.stream(streamIndex);
        if (stream->duration > 0) {
            double seconds = static_cast<double>(stream->duration) * av_q2d(stream->time_base);
            for (auto& channel : result)
                channel.reserve(static_cast<size_t>(saturatingCast<int64_t>(seconds * rate) + 1));
        }

        ChannelCollector collector(channels, rate, result);
        PacketPtr packet = makePacket();
        FramePtr frame = makeFrame();
        bool failed = false;
        auto drainFrames = [&] {
            while (!failed) {
                int received = avcodec_receive_frame(decoder.get(), frame.get());
                if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
                    return;
                if (received < 0 || !collector.add(frame.get()))
                    failed = true;
                av_frame_unref(frame.get());
            }
        };
        while (!failed) {
            int read = av_read_frame(input.context(), packet.get());
            if (read < 0)
                break;  // end of file, or a read error that ends the file early
            if (packet->stream_index == streamIndex) {
                int sent = avcodec_send_packet(decoder.get(), packet.get());
                if (sent < 0 && sent != AVERROR(EAGAIN) && sent != AVERROR_INVALIDDATA)
                    failed = true;
            }
            av_packet_unref(packet.get());
            drainFrames();
        }
        if (!failed) {
            avcodec_send_packet(decoder.get(), nullptr);
            drainFrames();
        }
        if (!failed)
            collector.flush();
        // Keep the channels equal in length even if a conversion stopped midway.
        size_t shortest = result[0].size();
        for (const auto& channel : result)
            shortest = std::min(shortest, channel.size());
        for (auto& channel : result)
            channel.resize(shortest);
        return result;
    } catch (const std::exception& error) {
        kLog.debug("cannot decode {}: {}", file.string(), error.what());
        return std::nullopt;
    }
}

std::optional<std::pair<std::vector<float>, std::vector<float>>> AudioFileDecoder::decodeStereo(
    const ConfinedPath& file, double sampleRate) {
    auto channels = decode(file, true, sampleRate);
    if (!channels || channels->empty())
        return std::nullopt;
    if (channels->size() == 1)
        return std::pair{(*channels)[0], (*channels)[0]};
    return std::pair{std::move((*channels)[0]), std::move((*channels)[1])};
}

}  // namespace mirovan
