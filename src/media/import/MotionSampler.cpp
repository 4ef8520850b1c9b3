/*
 * Measures screen motion by shrinking frames of a video to small grey grids and comparing each
 * grid with the one read before it. sampleMotion walks the duration in even steps, has greyGrid
 * reduce every frame it gets, and turns each neighbouring pair into a sample through compare. The
 * grid height comes from motionGridRows, so all grids of one run have the same size and can be
 * compared cell by cell.
 */
#include "media/import/MotionSampler.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include <QImage>

#include "media/project/SegmentSnapshotter.h"
#include "platform/core/Numeric.h"

namespace mirovan {

namespace {

constexpr int kColumns = 48;
constexpr double kStep = 0.2;
// The frames read at most: ten minutes at the usual step. A longer video spreads them
// evenly over its duration, so the work stays bounded whatever length a file claims.
constexpr int64_t kMostFrames = 3000;
// In grey levels from 0 to 255: a cell that differs by 24 counts as still, one that differs by 25
// as changed.
constexpr int kChangedLevel = 25;
constexpr double kStatusBarShare = 0.06;

std::optional<std::vector<uint8_t>> greyGrid(const QImage& frame, int rows) {
    const QImage grey = frame.scaled(kColumns, rows, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                            .convertToFormat(QImage::Format_Grayscale8);
    if (grey.isNull())
        return std::nullopt;
    std::vector<uint8_t> cells(static_cast<size_t>(kColumns) * static_cast<size_t>(rows));
    // Copied row by row because QImage may pad its scan lines, while the grid is packed without
    // gaps.
    for (int y = 0; y < rows; ++y)
        std::copy_n(grey.constScanLine(y), kColumns, cells.begin() + static_cast<ptrdiff_t>(y) * kColumns);
    return cells;
}

MotionSample compare(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after, int rows, double time) {
    // Rounded up, so a grid of 104 rows skips ceil(6.24) = 7. A grid of one row is skipped whole
    // and reports no change; the max(1, …) below then avoids a division by zero.
    const int skipped = static_cast<int>(std::ceil(kStatusBarShare * rows));
    int changed = 0, minX = kColumns, maxX = -1, minY = rows, maxY = -1;
    for (int y = skipped; y < rows; ++y)
        for (int x = 0; x < kColumns; ++x) {
            const size_t i = static_cast<size_t>(y) * kColumns + static_cast<size_t>(x);
            if (std::abs(int(before[i]) - int(after[i])) < kChangedLevel)
                continue;
            ++changed;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    MotionSample sample;
    sample.time = time;
    sample.share = changed / double(std::max(1, (rows - skipped) * kColumns));
    // Fractions of the whole picture, skipped rows included. The bounds are inclusive, hence the +
    // 1: columns 12 to 23 give x = 0.25 and width 12 / 48 = 0.25.
    if (changed > 0)
        sample.region = Rect{{minX / double(kColumns), minY / double(rows)},
                             {(maxX - minX + 1) / double(kColumns), (maxY - minY + 1) / double(rows)}};
    return sample;
}

}  // namespace

int motionGridRows(double width, double height) {
    // Keeps cells about square: 1179 x 2556 gives 2556 * 48 / 1179 = 104 rows. A width below 1
    // counts as 1, and the result is at least 1.
    const int rows = saturatingInt(std::round(height * kColumns / std::max(1.0, width)));
    return rows < 2 ? 1 : rows;
}

std::vector<MotionSample> sampleMotion(const std::filesystem::path& url, double width, double height,
                                       double duration, std::stop_token stop) {
    std::vector<MotionSample> samples;
    if (!(duration > 0))
        return samples;
    const int rows = motionGridRows(width, height);
    SegmentSnapshotter frames({SegmentFile{{url.parent_path(), url.filename()}, 0, duration,
                               saturatingInt(width), saturatingInt(height)}},
                              0.05);
    // Up to 600 s the step stays 0.2 s; 1200 s gives 1200 / 3000 = 0.4 s.
    const double step = std::max(kStep, duration / static_cast<double>(kMostFrames));
    std::optional<std::vector<uint8_t>> previous;
    for (int64_t k = 0; k < kMostFrames && static_cast<double>(k) * step < duration && !stop.stop_requested(); ++k) {
        const double time = static_cast<double>(k) * step;
        // Asks for four pixels per cell each way (48 * 4 = 192), which greyGrid then averages
        // down.
        auto frame = frames.image(time, Size{192, rows * 4.0});
        if (!frame)
            continue;
        auto grid = greyGrid(frame->image, rows);
        if (!grid)
            continue;
        // After unreadable frames this is still the last readable grid, so the comparison spans
        // the gap and carries the later time.
        if (previous)
            samples.push_back(compare(*previous, *grid, rows, time));
        previous = std::move(grid);
    }
    return samples;
}

}  // namespace mirovan
