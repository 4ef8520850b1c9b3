/*
 * Walks a decoder forward through the segments with one picture of lookahead: m_current is the
 * picture showing and m_upcoming the one after it. Both public requests choose a segment and go
 * through decodeTo, which seeks or reopens only when needsReopen says so. deliver then converts a
 * picture once and remembers the result. Requests with a tolerance also fill and search m_kept, a
 * queue of smaller copies that exact requests empty.
 */
#include "media/project/SequentialSegmentReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "media/scene/paint/ShrinkPicture.h"

#include "platform/core/Log.h"
#include "platform/core/Numeric.h"

namespace mirovan {

namespace {

const LogCategory kSequentialSegmentReaderLog("SequentialSegmentReader");

// Seconds of forward movement that are decoded through; a longer step seeks.
constexpr double kLongestDecodedStep = 1.0;
constexpr double kSeekLeadIn = 0.05;
// Pictures kept for a scrubbed playhead: one per 0.2 s (so every time lies within 0.1 s
// of one), halved while longer than 1280 pixels, at most 96 MB of them.
constexpr double kKeptSpacing = 0.2;
constexpr int kLongestKeptSide = 1280;
constexpr std::size_t kMostKeptBytes = 96u << 20;

std::size_t bytesOf(const VideoFrameRef& frame) {
    return std::size_t(frame->bytesPerRow()) * std::size_t(frame->height());
}

}  // namespace

SequentialSegmentReader::SequentialSegmentReader(std::vector<SegmentFile> segments, std::optional<Size> maximumSize,
                                                 DecoderThreads threads)
    : m_segments(std::move(segments)),
      m_maximumSize(maximumSize),
      m_threads(threads),
      m_converter(threads == DecoderThreads::one ? 1 : PictureConverter::kMostThreads) {}

SequentialSegmentReader::~SequentialSegmentReader() = default;

std::pair<int, int> SequentialSegmentReader::scaledSize(int width, int height, Size maximum) {
    // The tighter side decides and 1.0 forbids enlarging: 1920 x 1080 under 1280 x 1280 gives 1280
    // x 720. A zero length counts as 1 in the division.
    const double scale = std::min({1.0, maximum.width / std::max(width, 1), maximum.height / std::max(height, 1)});
    auto side = [&](int length) {
        // Clearing the lowest bit rounds down to even, also at scale 1: 1919 becomes 1918.
        int rounded = saturatingInt(std::round(length * scale)) & ~1;
        return std::max(rounded, 2);
    };
    return {side(width), side(height)};
}

bool SequentialSegmentReader::needsReopen(size_t index, double time) const {
    if (!m_index || *m_index != index || !m_reading)
        return true;
    // The decoder only goes forward, so a time before the current picture needs a seek. With a
    // picture at 10.0, time 9.9 seeks, 10.8 decodes on and 11.1 seeks.
    if (m_current)
        return time < m_current->time || time > m_current->time + kLongestDecodedStep;
    // With no current picture, a time before the upcoming one is answered by that picture, so it
    // needs no seek. With neither picture the reading gave nothing, and seeking again for each
    // request is avoided.
    return m_upcoming && time > m_upcoming->time + kLongestDecodedStep;
}

void SequentialSegmentReader::open(size_t index, double time) {
    // Worked out before m_index changes. A cancelled reading still belongs to another file, so it
    // must not be sought for this one.
    const bool sameFile = m_index == index && m_reading && !m_readingCancelled;
    m_index = index;
    m_current.reset();
    m_upcoming.reset();
    const SegmentFile& segment = m_segments[index];
    // The open file seeks: opening it again would read its header and index once more.
    if (sameFile) {
        m_reading->seek(std::max(0.0, time - segment.start - kSeekLeadIn));
        return;
    }
    try {
        // Opened and positioned in a local first, so that a throw from either step leaves
        // m_reading untouched.
        auto reading = std::make_unique<SegmentDecoder>(segment.path, PictureMemory::recycled, m_threads);
        reading->seek(std::max(0.0, time - segment.start - kSeekLeadIn));
        m_reading = std::move(reading);
        m_readingCancelled = false;
    } catch (const std::exception& error) {
        // An older reading stays, cancelled: it yields nothing until another segment is asked for.
        m_readingCancelled = true;
        kSequentialSegmentReaderLog.debug("cannot read {}: {}", segment.path.string(), error.what());
    }
}

std::optional<TimedFrame> SequentialSegmentReader::frame(double time, double tolerance) {
    const auto index = segmentIndexAt(m_segments, time);
    if (!index)
        return std::nullopt;
    if (tolerance <= 0) {
        // The drag is over: its pictures go.
        m_kept.clear();
        m_keptBytes = 0;
    } else {
        if (isNear(m_current, *index, time, tolerance))
            return deliver(*m_current);
        // The kept picture must also come from the segment showing at this time; otherwise a
        // request just after a cut could get a picture from before it.
        if (auto kept = keptNear(time, tolerance); kept && segmentIndexAt(m_segments, kept->time) == index)
            return kept;
    }
    Pending* shown = decodeTo(*index, time, tolerance);
    return shown ? deliver(*shown) : std::nullopt;
}

std::optional<DecodedFrame> SequentialSegmentReader::decoded(double time) {
    const auto index = segmentIndexAt(m_segments, time);
    if (!index)
        return std::nullopt;
    m_kept.clear();
    m_keptBytes = 0;
    const Pending* shown = decodeTo(*index, time, 0);
    if (!shown || !shown->picture)
        return std::nullopt;
    return DecodedFrame{shown->time, shown->picture, shown->quarterTurns, nullptr, {}};
}

bool SequentialSegmentReader::isNear(const std::optional<Pending>& pending, size_t index, double time,
                                     double tolerance) const {
    return pending && m_index == index && std::abs(pending->time - time) <= tolerance;
}

// A picture is known to be the one showing only once a later one has been decoded. With pictures
// at 0, 0.04 and 0.08, a request for 0.05 makes 0.04 current and leaves 0.08 upcoming, ready for
// the next request. The returned pointer refers to a member and holds until the next request.
SequentialSegmentReader::Pending* SequentialSegmentReader::decodeTo(size_t index, double time, double tolerance) {
    if (needsReopen(index, time))
        open(index, time);

    const double start = m_segments[index].start;
    for (;;) {
        if (!m_upcoming && m_reading && !m_readingCancelled) {
            if (auto picture = m_reading->next())
                m_upcoming = Pending{picture->time + start, std::move(picture->frame), nullptr, m_reading->quarterTurns()};
        }
        // With a tolerance the walk ends early, as soon as the current picture is close enough and
        // not after the requested time.
        if (!m_upcoming || m_upcoming->time > time ||
            (tolerance > 0 && isNear(m_current, index, time, tolerance) && m_current->time <= time))
            break;
        m_current = std::move(m_upcoming);
        // Moving from an optional leaves it engaged, so without the reset the loop would never
        // fetch another picture.
        m_upcoming.reset();
        // Spacing is measured from the picture kept last, not from the nearest one.
        if (tolerance > 0 && (m_kept.empty() || std::abs(m_current->time - m_kept.back().time) >= kKeptSpacing)) {
            if (auto shown = deliver(*m_current))
                keep(*shown);
        }
    }
    // At the end of the file nothing is upcoming any more, and the last picture goes on showing.
    if (m_current)
        return &*m_current;
    if (m_upcoming)
        return &*m_upcoming;
    return nullptr;
}

std::optional<TimedFrame> SequentialSegmentReader::keptNear(double time, double tolerance) const {
    const TimedFrame* best = nullptr;
    // Of several pictures within the tolerance the closest wins; on a tie, the one kept earlier.
    for (const TimedFrame& kept : m_kept)
        if (std::abs(kept.time - time) <= tolerance && (!best || std::abs(kept.time - time) < std::abs(best->time - time)))
            best = &kept;
    return best ? std::optional(*best) : std::nullopt;
}

void SequentialSegmentReader::keep(const TimedFrame& frame) {
    VideoFrameRef picture = frame.frame;
    // Halves as often as needed: 3840 goes to 1920 and then 960. A picture already small enough is
    // shared, not copied.
    while (std::max(picture->width(), picture->height()) > kLongestKeptSide) {
        const QImage half = halvedPicture(wrapFrameImage(picture));
        // The pixels are copied out because the new frame owns its bytes, while the halved image
        // dies with this round.
        std::vector<uint8_t> bytes(std::size_t(half.sizeInBytes()));
        std::memcpy(bytes.data(), half.constBits(), bytes.size());
        picture = std::make_shared<VideoFrame>(half.width(), half.height(), int(half.bytesPerLine()), std::move(bytes));
    }
    m_kept.push_back({frame.time, picture});
    m_keptBytes += bytesOf(picture);
    // The oldest go first, but the newest stays even if it alone exceeds the limit. At 1280 x 720
    // with 4 bytes a pixel and no row padding, 27 pictures fit.
    while (m_keptBytes > kMostKeptBytes && m_kept.size() > 1) {
        m_keptBytes -= bytesOf(m_kept.front().frame);
        m_kept.pop_front();
    }
}

std::optional<TimedFrame> SequentialSegmentReader::deliver(Pending& pending) {
    // Converted at most once per picture; after a failed conversion the decoded picture is still
    // held, so a later request can try again.
    if (!pending.converted) {
        const bool sideways = pending.quarterTurns % 2 == 1;
        int width = 0, height = 0;
        if (m_maximumSize) {
            const SegmentFile& segment = m_segments[*m_index];
            // The document's size decides, the way up the picture stands; a segment
            // without one uses the decoded size.
            int uprightWidth = sideways ? pending.picture->height : pending.picture->width;
            int uprightHeight = sideways ? pending.picture->width : pending.picture->height;
            if (segment.width > 0 && segment.height > 0) {
                // The segment's size may be noted for the other orientation: 1920 x 1080 for a
                // picture standing 1080 x 1920 is swapped, so the fit uses the picture's own way
                // up.
                const bool sameWay = (segment.width > segment.height) == (uprightWidth > uprightHeight);
                uprightWidth = sameWay ? segment.width : segment.height;
                uprightHeight = sameWay ? segment.height : segment.width;
            }
            std::tie(width, height) = scaledSize(uprightWidth, uprightHeight, *m_maximumSize);
            // Converted as stored, then turned.
            if (sideways)
                std::swap(width, height);
        }
        pending.converted = turnedClockwise(m_converter.convert(*pending.picture, width, height), pending.quarterTurns);
        if (!pending.converted)
            return std::nullopt;
        // Converted, the decoder's picture goes back to it at once rather than when the
        // next one comes: the decoder then needs one picture fewer of its own.
        pending.picture.reset();
    }
    return TimedFrame{pending.time, pending.converted};
}

}  // namespace mirovan
