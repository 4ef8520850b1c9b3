/*
 * Lists key picture times by walking the file's packets in stored order, so the cost is reading
 * and not decoding.
 */
#include "media/project/SegmentKeyFrames.h"

#include "media/project/MediaError.h"
#include "media/project/MediaInput.h"

namespace mirovan {

std::vector<double> segmentKeyFrameTimes(const ConfinedPath& file, double until) {
    MediaInput input(file);
    int stream = input.firstStream(AVMEDIA_TYPE_VIDEO);
    if (stream < 0)
        throw MediaError("The movie has no video", AVERROR_STREAM_NOT_FOUND);
    const double timeBase = av_q2d(input.stream(stream)->time_base);
    std::vector<double> times;
    PacketPtr packet = makePacket();
    while (av_read_frame(input.context(), packet.get()) >= 0) {
        bool ours = packet->stream_index == stream;
        int64_t pts = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
        bool key = (packet->flags & AV_PKT_FLAG_KEY) != 0;
        // The fields are copied out above because the unref resets the packet; doing it here
        // covers the continue and the break too.
        av_packet_unref(packet.get());
        if (!ours || pts == AV_NOPTS_VALUE)
            continue;
        // Ticks become seconds: 45000 at a time base of 1/90000 is 0.5.
        double time = double(pts) * timeBase;
        if (time > until)
            break;
        if (key)
            times.push_back(time);
    }
    return times;
}

}  // namespace mirovan
