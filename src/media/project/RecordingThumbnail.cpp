#include "media/project/RecordingThumbnail.h"

#include "media/project/SegmentSnapshotter.h"
#include "platform/core/JsonCoding.h"
#include "platform/core/Log.h"
#include "platform/core/RegularFile.h"

namespace mirovan {
namespace {

const LogCategory kRecordingThumbnailLog("RecordingThumbnail");

}  // namespace

std::optional<QImage> recordingThumbnail(const ProjectBundle& bundle, Size maximumSize) {
    std::vector<VideoSegment> segments;
    try {
        const ConfinedPath list = bundle.recordingFile("segments.json");
        segments = decodeJsonDocument<std::vector<VideoSegment>>(
            "segments.json", readRegularFile(list, DocumentSizeLimits::segments));
    } catch (const std::exception& error) {
        kRecordingThumbnailLog.info("no thumbnail for {}: {}", bundle.url().string(), error.what());
        return std::nullopt;
    }
    if (segments.empty())
        return std::nullopt;
    const VideoSegment& first = segments.front();
    // The snapshotter keeps the time inside the segment's stored times; a movie shorter
    // than they say has no picture there, and then gives its first one.
    SegmentSnapshotter snapshotter(bundle.segmentFiles({first}), 0.5);
    auto snapshot = snapshotter.image(first.start + (first.end - first.start) / 2, maximumSize);
    if (!snapshot)
        snapshot = snapshotter.image(first.start, maximumSize);
    if (!snapshot)
        return std::nullopt;
    return snapshot->image;
}

}  // namespace mirovan
