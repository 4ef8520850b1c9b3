#pragma once

#include <functional>
#include <span>
#include <utility>
#include <vector>

#include <QImage>
#include <QPoint>
#include <QRect>

class QPainter;

namespace mirovan {

// Pictures a lane copies one after another, drawn a run at a time: the copies of a run
// are put together once into one picture, which later paints copy for as long as the
// run holds the same copies. A long project seen whole stacks a thousand narrow blocks
// in a lane, each copied over the ones before it; copying their run once costs a
// fraction of that. A run is made of the same copies in the same order, so it shows
// what copying them one by one shows.
class PictureRuns {
public:
    // The picture of a queued item, asked only for runs a paint shows.
    using PictureOf = std::function<const QImage&(std::size_t item)>;

    // Queues the picture of `item`, which covers `rect` (whole points), after the pictures
    // queued before it.
    void add(const QRect& rect, std::size_t item) { m_queue.push_back({rect, item}); }
    // Draws the queued pictures, in order, where they meet `exposed`, and empties the
    // queue. A lane flushes before drawing anything else over them, and at the same
    // places in every paint, so that a partial paint draws what a full one draws.
    void flush(QPainter& painter, const QRect& exposed, const PictureOf& pictureOf);

private:
    struct Queued {
        QRect rect;
        std::size_t item = 0;
    };
    using CopyKey = std::pair<QPoint, qint64>;
    struct Run {
        std::vector<CopyKey> copies;
        double opacity = 1;
        QImage picture;
    };

    void draw(QPainter& painter, std::span<const Queued> run, const QRect& bounds, const QRect& exposed,
              const PictureOf& pictureOf);
    const QImage& runPicture(std::span<const Queued> run, const QRect& bounds, double opacity, double pixelRatio,
                             const PictureOf& pictureOf);

    std::vector<Queued> m_queue;
    std::vector<Run> m_runs;  // least recently drawn first
};

}  // namespace mirovan
