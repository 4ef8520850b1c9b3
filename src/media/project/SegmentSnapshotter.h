#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <QImage>

#include "media/project/SegmentDecoder.h"
#include "video/PictureConverter.h"
#include "media/project/SegmentFile.h"
#include "platform/core/Geometry.h"

namespace mirovan {

// Stills at random recording times (scrubbing, thumbnails, webcam stills): one open
// decoder per segment, kept while the requested maximum size stays the same; times
// asked in increasing order decode straight on between key frames. One caller at a
// time; a failure yields no image, never an error.
class SegmentSnapshotter {
public:
    struct Snapshot {
        QImage image;  // premultiplied ARGB32
        double time = 0;  // recording time of the delivered frame
    };

    // `tolerance`: how far the delivered frame may lie from the requested time. The
    // frame showing at the requested time is always within it.
    SegmentSnapshotter(std::vector<SegmentFile> segments, double tolerance);
    ~SegmentSnapshotter();

    // The frame showing at `time` clamped into its segment, scaled down to fit
    // `maximumSize` (0 x 0: full size; never enlarged).
    std::optional<Snapshot> image(double time, Size maximumSize);

    double tolerance() const { return m_tolerance; }

private:
    struct Generator {
        Size maximumSize;
        std::unique_ptr<SegmentDecoder> decoder;
        PictureConverter converter;
    };

    std::vector<SegmentFile> m_segments;
    double m_tolerance;
    std::map<size_t, Generator> m_generators;
};

}  // namespace mirovan
