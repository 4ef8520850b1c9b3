/*
 * Turns a recording time into a still image. The time picks a segment, the segment's index finds
 * or opens a decoder in the map, and the picture is moved to, scaled, turned upright and wrapped
 * as an image. Decoders stay open between calls, so a second request in the same segment at the
 * same maximum size skips the opening.
 */
#include "media/project/SegmentSnapshotter.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Numeric.h"

namespace mirovan {

namespace {

const LogCategory kSegmentSnapshotterLog("SegmentSnapshotter");

// Fits width x height inside the maximum (a zero side is unbounded), never enlarging.
std::pair<int, int> fittedSize(int width, int height, Size maximum) {
    // The tighter side decides: 1920 x 1080 under 640 x 640 gives factors 0.333 and 0.593, so 640
    // x 360. The floor of 1 keeps a very thin picture from losing a side.
    double scale = 1.0;
    if (maximum.width > 0)
        scale = std::min(scale, maximum.width / width);
    if (maximum.height > 0)
        scale = std::min(scale, maximum.height / height);
    return {std::max(1, saturatingInt(std::round(width * scale))),
            std::max(1, saturatingInt(std::round(height * scale)))};
}

}  // namespace

SegmentSnapshotter::SegmentSnapshotter(std::vector<SegmentFile> segments, double tolerance)
    : m_segments(std::move(segments)), m_tolerance(tolerance) {}

SegmentSnapshotter::~SegmentSnapshotter() = default;

std::optional<SegmentSnapshotter::Snapshot> SegmentSnapshotter::image(double time, Size maximumSize) {
    const auto index = segmentIndexAt(m_segments, time);
    if (!index)
        return std::nullopt;
    const SegmentFile& segment = m_segments[*index];

    auto found = m_generators.find(*index);
    if (found == m_generators.end() || found->second.maximumSize != maximumSize) {
        Generator generator;
        generator.maximumSize = maximumSize;
        try {
            generator.decoder = std::make_unique<SegmentDecoder>(segment.path);
        } catch (const std::exception& error) {
            kSegmentSnapshotterLog.debug("cannot read {}: {}", segment.path.string(), error.what());
            return std::nullopt;
        }
        // Replaces an entry made for another maximum size; when opening fails above, that older
        // entry stays.
        found = m_generators.insert_or_assign(*index, std::move(generator)).first;
    }
    Generator& generator = found->second;

    // Clamped to the segment and counted from its start: for a segment from 10 to 20, time 25
    // gives 10 and time 5 gives 0.
    const double within = std::min(std::max(0.0, segment.end - segment.start), std::max(0.0, time - segment.start));
    generator.decoder->moveTo(within);
    auto picture = generator.decoder->next(true);
    if (!picture)
        return std::nullopt;
    // Fitted the way up the picture stands, converted as stored, then turned.
    const int turns = generator.decoder->quarterTurns();
    const bool sideways = turns % 2 == 1;
    auto [width, height] = fittedSize(sideways ? picture->frame->height : picture->frame->width,
                                      sideways ? picture->frame->width : picture->frame->height, maximumSize);
    // Back to the stored orientation for the converter: 1920 x 1080 stored on its side under 540 x
    // 960 is fitted as 540 x 960 and converted at 960 x 540.
    if (sideways)
        std::swap(width, height);
    VideoFrameRef frame = turnedClockwise(generator.converter.convert(*picture->frame, width, height), turns);
    if (!frame)
        return std::nullopt;
    return Snapshot{wrapFrameImage(frame), picture->time + segment.start};
}

}  // namespace mirovan
