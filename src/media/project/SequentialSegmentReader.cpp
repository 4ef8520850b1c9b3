#include "media/project/SequentialSegmentReader.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Numeric.h"

namespace mirovan {

namespace {

const LogCategory kLog("SequentialSegmentReader");

constexpr double kLongestDecodedStep = 1.0;
constexpr double kSeekLeadIn = 0.05;

}  // namespace

SequentialSegmentReader::SequentialSegmentReader(std::vector<SegmentFile> segments, std::optional<Size> maximumSize)
    : m_segments(std::move(segments)), m_maximumSize(maximumSize) {}

SequentialSegmentReader::~SequentialSegmentReader() = default;

std::pair<int, int> SequentialSegmentReader::scaledSize(int width, int height, Size maximum) {
    const double scale = std::min({1.0, maximum.width / std::max(width, 1), maximum.height / std::max(height, 1)});
    auto side = [&](int length) {
        int rounded = saturatingInt(std::round(length * scale)) & ~1;
        return std::max(rounded, 2);
    };
    return {side(width), side(height)};
}

bool SequentialSegmentReader::needsReopen(size_t index, double time) const {
    if (!m_index || *m_index != index || !m_reading)
        return true;
    if (m_current)
        return time < m_current->time || time > m_current->time + kLongestDecodedStep;
    return m_upcoming && time > m_upcoming->time + kLongestDecodedStep;
}

void SequentialSegmentReader::open(size_t index, double time) {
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
        auto reading = std::make_unique<SegmentDecoder>(segment.path);
        reading->seek(std::max(0.0, time - segment.start - kSeekLeadIn));
        m_reading = std::move(reading);
        m_readingCancelled = false;
    } catch (const std::exception& error) {
        // An older reading stays, cancelled: it yields nothing until another segment is asked for.
        m_readingCancelled = true;
        kLog.debug("cannot read {}: {}", segment.path.string(), error.what());
    }
}

std::optional<TimedFrame> SequentialSegmentReader::frame(double time) {
    const auto index = segmentIndexAt(m_segments, time);
    if (!index)
        return std::nullopt;
    if (needsReopen(*index, time))
        open(*index, time);

    const double start = m_segments[*index].start;
    for (;;) {
        if (!m_upcoming && m_reading && !m_readingCancelled) {
            if (auto picture = m_reading->next())
                m_upcoming = Pending{picture->time + start, std::move(picture->frame), nullptr, m_reading->quarterTurns()};
        }
        if (!m_upcoming || m_upcoming->time > time)
            break;
        m_current = std::move(m_upcoming);
        m_upcoming.reset();
    }
    if (m_current)
        return deliver(*m_current);
    if (m_upcoming)
        return deliver(*m_upcoming);
    return std::nullopt;
}

std::optional<TimedFrame> SequentialSegmentReader::deliver(Pending& pending) {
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
    }
    return TimedFrame{pending.time, pending.converted};
}

}  // namespace mirovan
