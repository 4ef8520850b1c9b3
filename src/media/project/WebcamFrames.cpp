/*
 * Chooses where the picture for a moment comes from, then has that source decode it. frameAt turns
 * the moment into a time within the chosen video and passes it to segmentFrame, which opens a
 * source on the first request for its key and reuses it afterwards.
 */
#include "media/project/WebcamFrames.h"

namespace mirovan {

WebcamFrames::WebcamFrames(ProjectBundle bundle, std::vector<VideoSegment> recorded, bool isSequential,
                           std::optional<Size> maximumSize)
    : m_bundle(std::move(bundle)), m_recorded(std::move(recorded)), m_isSequential(isSequential),
      m_maximumSize(maximumSize) {}

WebcamFrames::~WebcamFrames() = default;

std::optional<QImage> WebcamFrames::frameAt(double outputTime, double sourceTime,
                                            const std::vector<CameraTake>& takes, Size maximumSize) {
    // The end is exclusive, and a covering take decides alone: if its video gives no image, the
    // recorded webcam is not tried. A take with start 10, length 5 and offset 2 answers output
    // time 12 from second 4 of its video; at 15 it no longer applies.
    if (auto take = CameraTake::takeAt(takes, outputTime);
        take && take->start <= outputTime && outputTime < take->start + take->length) {
        return segmentFrame(take->id.text(), take->video, outputTime - take->start + take->offset, maximumSize);
    }
    if (!m_recorded.empty())
        return segmentFrame("recorded", m_recorded, sourceTime, maximumSize);
    return std::nullopt;
}

std::optional<QImage> WebcamFrames::segmentFrame(const std::string& key, const std::vector<VideoSegment>& segments,
                                                 double time, Size maximumSize) {
    if (m_isSequential) {
        auto& reader = m_readers[key];
        if (!reader) {
            // The bound is fixed when the reader is made, so a later call's maximumSize has no
            // effect on that key. Stills pass theirs on each call.
            std::optional<Size> bound = m_maximumSize;
            if (!bound && (maximumSize.width > 0 || maximumSize.height > 0))
                bound = maximumSize;
            reader = std::make_unique<SequentialSegmentReader>(m_bundle.segmentFiles(segments), bound);
        }
        auto frame = reader->frame(time);
        if (!frame)
            return std::nullopt;
        return wrapFrameImage(frame->frame);
    }
    auto& snapshotter = m_snapshotters[key];
    if (!snapshotter)
        snapshotter = std::make_unique<SegmentSnapshotter>(m_bundle.segmentFiles(segments), 1.0 / 60);
    auto snapshot = snapshotter->image(time, maximumSize);
    if (!snapshot)
        return std::nullopt;
    return std::move(snapshot->image);
}

}  // namespace mirovan
