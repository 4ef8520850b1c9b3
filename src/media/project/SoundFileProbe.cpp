/*
 * Tests a file by actually decoding: it opens the first sound stream and feeds packets to the
 * decoder until a frame comes out, the file ends or the packet budget is spent. A MediaError on
 * the way counts as a plain no.
 */
#include "media/project/SoundFileProbe.h"

#include "media/project/AudioFileDecoder.h"
#include "media/project/FFmpegPointers.h"
#include "media/project/MediaError.h"
#include "media/project/MediaInput.h"

namespace mirovan {

namespace {

// Enough for any real song's first frame, however its container interleaves other streams.
constexpr int kPacketsToTry = 256;

}  // namespace

bool holdsDecodableSound(const ConfinedPath& file) {
    try {
        MediaInput input(file, AudioFileDecoder::kFileSizeLimit);
        const int streamIndex = input.firstStream(AVMEDIA_TYPE_AUDIO);
        if (streamIndex < 0)
            return false;
        CodecContextPtr decoder = input.openDecoder(streamIndex, 1);
        PacketPtr packet = makePacket();
        FramePtr frame = makeFrame();
        // Packets of other streams use up the budget too. Send results are ignored, so one bad
        // packet does not end the search.
        for (int tried = 0; tried < kPacketsToTry; ++tried) {
            const bool ended = av_read_frame(input.context(), packet.get()) < 0;
            // The null packet starts draining, so a decoder that held back its only frame in a
            // very short file still gives it.
            if (ended)
                avcodec_send_packet(decoder.get(), nullptr);
            else if (packet->stream_index == streamIndex)
                avcodec_send_packet(decoder.get(), packet.get());
            av_packet_unref(packet.get());
            if (avcodec_receive_frame(decoder.get(), frame.get()) == 0)
                return frame->nb_samples > 0;
            if (ended)
                return false;
        }
    } catch (const MediaError&) {
    }
    return false;
}

}  // namespace mirovan
