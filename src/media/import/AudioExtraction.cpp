/*
 * Decodes the first audio stream of a video and writes it to a new file as raw 16-bit stereo at 48
 * kHz, with no header. Packets go to the decoder, its frames through the converter, and the
 * converted blocks to the file, whose byte count finally gives the length. Undecodable sound is
 * thrown as `VideoImportError`, a failed write as `MediaError`, and a source without sound gives
 * none.
 */
#include "media/import/AudioExtraction.h"

#include <cerrno>
#include <unistd.h>
#include <vector>

#include "media/import/VideoImportError.h"
#include "media/project/AudioFrameConverter.h"
#include "media/project/FFmpegPointers.h"
#include "media/project/MediaError.h"
#include "media/project/MediaFileIO.h"
#include "media/project/MediaInput.h"

namespace mirovan {

namespace {

constexpr int kRate = 48000;
constexpr int kBytesPerFrame = 4;  // two 16-bit channels

[[noreturn]] void unreadable() { throw VideoImportError(VideoImportError::Kind::unreadable); }

// Appends interleaved 16-bit stereo at 48 kHz to a file, counting the bytes. Every frame
// is converted as it is, so a sound that changes its channels or rate midway keeps them all.
class PcmWriter {
public:
    explicit PcmWriter(UniqueFd file) : m_file(std::move(file)) {}

    void add(const AVFrame* frame) {
        if (!m_converter.convert(*frame, take()))
            unreadable();
    }
    // Call it once, after the last frame, to write what the converter still holds.
    void flush() {
        if (!m_converter.flush(take()))
            unreadable();
    }
    int64_t bytes() const { return m_bytes; }

private:
    AudioFrameConverter::Take take() {
        return [this](const uint8_t* const* planes, int frames) {
            // Interleaved samples have both channels in plane 0, so one block is the frame count
            // times 4 bytes.
            write(planes[0], static_cast<size_t>(frames) * kBytesPerFrame);
        };
    }

    void write(const uint8_t* data, size_t length) {
        size_t done = 0;
        while (done < length) {
            const ssize_t written = ::write(m_file.get(), data + done, length - done);
            if (written < 0 && errno == EINTR)
                continue;
            // `errno` means something only after a negative result; a write of 0 bytes is reported
            // as EIO, as retrying it could loop forever.
            if (written <= 0)
                throw MediaError("Cannot write the sound of the recording", AVERROR(written < 0 ? errno : EIO));
            done += static_cast<size_t>(written);
        }
        // Counted only once the whole block is written, however many partial writes that took.
        m_bytes += static_cast<int64_t>(length);
    }

    UniqueFd m_file;
    AudioFrameConverter m_converter{2, AV_SAMPLE_FMT_S16, kRate};
    int64_t m_bytes = 0;
};

}  // namespace

std::optional<AudioTrackInfo> extractAudio(const std::filesystem::path& source, const ConfinedPath& destination,
                                           const std::string& fileName) {
    MediaInput input(ConfinedPath{source.parent_path(), source.filename()});
    const int stream = input.firstStream(AVMEDIA_TYPE_AUDIO);
    if (stream < 0)
        return std::nullopt;
    CodecContextPtr decoder;
    try {
        decoder = input.openDecoder(stream);
    } catch (const MediaError&) {
        unreadable();
    }
    // Created only after a stream and its decoder were found, so a silent or undecodable source
    // leaves no file.
    PcmWriter writer(createNewFile(destination));
    PacketPtr packet = makePacket();
    FramePtr frame = makeFrame();
    // Takes out every frame that is ready: EAGAIN means the decoder wants another packet, EOF that
    // it is empty for good. Running it after each packet makes room for the next one.
    auto drain = [&] {
        for (;;) {
            const int received = avcodec_receive_frame(decoder.get(), frame.get());
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
                return;
            if (received < 0)
                unreadable();
            writer.add(frame.get());
            av_frame_unref(frame.get());
        }
    };
    for (;;) {
        const int read = av_read_frame(input.context(), packet.get());
        if (read == AVERROR_EOF)
            break;
        // A read error midway would leave the project with part of its sound.
        if (read < 0)
            unreadable();
        if (packet->stream_index == stream) {
            const int sent = avcodec_send_packet(decoder.get(), packet.get());
            if (sent < 0 && sent != AVERROR(EAGAIN))
                unreadable();
        }
        // Done for packets of other streams too, since each read fills the same packet again.
        av_packet_unref(packet.get());
        drain();
    }
    // A null packet tells the decoder that the input has ended, so the drain below also gets the
    // frames it was holding back. The converter is flushed after that, or these frames would come
    // too late.
    avcodec_send_packet(decoder.get(), nullptr);
    drain();
    writer.flush();
    if (writer.bytes() == 0)
        return std::nullopt;
    // Length in frames: 288,000 bytes make 72,000 frames, which is 1.5 seconds.
    return AudioTrackInfo{fileName, 0, kRate, 2, writer.bytes() / kBytesPerFrame};
}

}  // namespace mirovan
