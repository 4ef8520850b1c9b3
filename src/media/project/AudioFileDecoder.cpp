/*
 * Decodes the first audio stream of a file with FFmpeg and serves it as float channels, one piece
 * at a time or whole. Demand drives the work: read() asks fill() for enough samples, fill() moves
 * packets through the decoder and the converter into m_waiting, and read() then copies them out
 * from m_waitingFrom on. Skipping and whole decodes are loops over read(), ended by a read that
 * yields 0. Once m_ended is set nothing more is decoded, but samples that already wait are still
 * handed out.
 */
#include "media/project/AudioFileDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "media/project/AudioFrameConverter.h"
#include "media/project/FFmpegPointers.h"
#include "media/project/MediaInput.h"
#include "platform/core/Log.h"
#include "platform/core/Numeric.h"

namespace mirovan {

namespace {

const LogCategory kAudioFileDecoderLog("AudioFileDecoder");

// Frames read at a time by a whole decode.
constexpr int64_t kReadFrames = 16384;

}  // namespace

struct AudioFileReader::Decoding {
    explicit Decoding(const ConfinedPath& file) : input(file, kFileSizeLimit) {}

    MediaInput input;
    // Stays negative until open() has found an audio stream; packets of other streams are dropped
    // by comparing with it.
    int streamIndex = -1;
    CodecContextPtr decoder;
    std::optional<AudioFrameConverter> converter;
    PacketPtr packet = makePacket();
    FramePtr frame = makeFrame();
    // Set once the decoder has been told that no more packets come. From then on an answer without
    // a frame means the end rather than a need for input.
    bool sentEnd = false;
};

AudioFileReader::AudioFileReader(std::unique_ptr<Decoding> decoding, int channels)
    : m_decoding(std::move(decoding)), m_channels(channels), m_waiting(static_cast<size_t>(channels)) {}

// Defined here, where Decoding is a complete type, as its unique_ptr needs that to delete it.
AudioFileReader::~AudioFileReader() = default;

std::unique_ptr<AudioFileReader> AudioFileReader::open(const ConfinedPath& file, bool stereo, int sampleRate) {
    if (sampleRate <= 0)
        return nullptr;
    try {
        auto decoding = std::make_unique<Decoding>(file);
        decoding->streamIndex = decoding->input.firstStream(AVMEDIA_TYPE_AUDIO);
        if (decoding->streamIndex < 0)
            return nullptr;
        decoding->decoder = decoding->input.openDecoder(decoding->streamIndex);
        // A 6-channel file asked for in stereo gives 2 channels, a mono file asked for in stereo
        // gives 1.
        const int channels = stereo && decoding->decoder->ch_layout.nb_channels > 1 ? 2 : 1;
        decoding->converter.emplace(channels, AV_SAMPLE_FMT_FLTP, sampleRate);
        return std::unique_ptr<AudioFileReader>(new AudioFileReader(std::move(decoding), channels));
    } catch (const std::bad_alloc&) {
        // Caught ahead of std::exception, its base class, so that running out of memory is not
        // reported as an undecodable file.
        throw;
    } catch (const std::exception& error) {
        kAudioFileDecoderLog.debug("cannot decode {}: {}", file.string(), error.what());
        return nullptr;
    }
}

void AudioFileReader::fill(int64_t frames) {
    Decoding& d = *m_decoding;
    // The converter was set up for AV_SAMPLE_FMT_FLTP, so there is one plane of floats per
    // channel. The samples are copied, as the planes belong to the converter.
    const auto take = [this](const uint8_t* const* planes, int count) {
        for (int c = 0; c < m_channels; ++c) {
            const auto* samples = reinterpret_cast<const float*>(planes[c]);
            m_waiting[static_cast<size_t>(c)].insert(m_waiting[static_cast<size_t>(c)].end(), samples, samples + count);
        }
    };
    // Every channel receives the same count in each step, so the first one speaks for all.
    auto waiting = [&] { return static_cast<int64_t>(m_waiting[0].size() - m_waitingFrom); };
    while (!m_ended && waiting() < frames) {
        // Frames are fetched before another packet is sent, because one packet may yield several
        // frames.
        const int received = avcodec_receive_frame(d.decoder.get(), d.frame.get());
        if (received == 0) {
            const bool converted = d.converter->convert(*d.frame, take);
            av_frame_unref(d.frame.get());
            if (!converted)
                m_ended = true;
            continue;
        }
        if (received != AVERROR(EAGAIN) || d.sentEnd) {
            // The end of the stream, or a decoding error that ends the file early.
            d.converter->flush(take);
            m_ended = true;
            continue;
        }
        const int read = av_read_frame(d.input.context(), d.packet.get());
        if (read < 0) {
            // A null packet starts draining: the following receives return the frames the decoder
            // still held back. A read error is handled like the end of the file.
            avcodec_send_packet(d.decoder.get(), nullptr);
            d.sentEnd = true;
            continue;
        }
        if (d.packet->stream_index == d.streamIndex) {
            const int sent = avcodec_send_packet(d.decoder.get(), d.packet.get());
            // A packet with damaged data is passed over and decoding goes on with the next; other
            // errors end the file.
            if (sent < 0 && sent != AVERROR(EAGAIN) && sent != AVERROR_INVALIDDATA)
                m_ended = true;
        }
        // Every packet read holds a reference that must be released, also when it belongs to
        // another stream.
        av_packet_unref(d.packet.get());
    }
}

int64_t AudioFileReader::read(int64_t frames, Channels& out) {
    fill(frames);
    const auto available = static_cast<int64_t>(m_waiting[0].size() - m_waitingFrom);
    // With 100 frames asked for and 60 left in the file, 60 are given. A negative request gives 0.
    const int64_t count = std::clamp<int64_t>(frames, 0, available);
    for (int c = 0; c < m_channels; ++c) {
        const auto& waiting = m_waiting[static_cast<size_t>(c)];
        const auto begin = waiting.begin() + static_cast<std::ptrdiff_t>(m_waitingFrom);
        out[static_cast<size_t>(c)].insert(out[static_cast<size_t>(c)].end(), begin, begin + count);
    }
    m_waitingFrom += static_cast<size_t>(count);
    // What was handed out goes once it outweighs what still waits.
    if (m_waitingFrom > 0 && m_waitingFrom >= m_waiting[0].size() - m_waitingFrom) {
        // Waiting for this point keeps the moving cheap, as an erase never shifts more samples
        // than were handed out. With 20000 stored and reads of 4096, the third read triggers it:
        // 12288 are dropped and 7712 moved.
        for (auto& waiting : m_waiting)
            waiting.erase(waiting.begin(), waiting.begin() + static_cast<std::ptrdiff_t>(m_waitingFrom));
        m_waitingFrom = 0;
    }
    return count;
}

int64_t AudioFileReader::skip(int64_t frames) {
    Channels dropped(static_cast<size_t>(m_channels));
    int64_t done = 0;
    while (done < frames) {
        // Clearing before each round keeps a long skip from piling up more than kReadFrames frames
        // per channel.
        for (auto& channel : dropped)
            channel.clear();
        const int64_t got = read(std::min(kReadFrames, frames - done), dropped);
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

std::optional<AudioFileDecoder::Channels> AudioFileDecoder::decode(const ConfinedPath& file, bool stereo,
                                                                   double sampleRate, int64_t mostFrames) {
    // A rate that rounds to 0 or less makes open() give nothing.
    const int rate = saturatingInt(std::round(sampleRate));
    auto reader = AudioFileReader::open(file, stereo, rate);
    if (!reader)
        return std::nullopt;
    Channels result(static_cast<size_t>(reader->channels()));
    for (int64_t done = 0; done < mostFrames;) {
        // A bound of 40000 frames is read as 16384, 16384 and 7232. A bound of 0 or less never
        // gets here and leaves the channels empty.
        const int64_t got = reader->read(std::min(kReadFrames, mostFrames - done), result);
        if (got == 0)
            break;
        done += got;
    }
    return result;
}

std::optional<std::pair<std::vector<float>, std::vector<float>>> AudioFileDecoder::decodeStereo(
    const ConfinedPath& file, double sampleRate, int64_t mostFrames) {
    auto channels = decode(file, true, sampleRate, mostFrames);
    if (!channels || channels->empty())
        return std::nullopt;
    if (channels->size() == 1)
        return std::pair{(*channels)[0], (*channels)[0]};
    return std::pair{std::move((*channels)[0]), std::move((*channels)[1])};
}

}  // namespace mirovan
