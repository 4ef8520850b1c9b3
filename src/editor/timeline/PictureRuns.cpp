#include "editor/timeline/PictureRuns.h"

#include <QPainter>

#include <algorithm>

#include "editor/timeline/PaintedPicture.h"

namespace mirovan {

namespace {

// Shorter runs cost more to put together than their copies do.
constexpr std::size_t kShortestRun = 4;
// Keeps a run's picture small and lets a scrolled lane put together only what it shows.
constexpr int kColumn = 256;
// Enough for the runs of every picture a lane shows at once.
constexpr std::size_t kMostRuns = 48;

}  // namespace

void PictureRuns::flush(QPainter& painter, const QRect& exposed, const PictureOf& pictureOf) {
    // Runs end at fixed columns rather than at a length from where each began, so that a
    // block that leaves or joins a run changes only its own column's runs.
    auto column = [](const QRect& rect) { return rect.left() >= 0 ? rect.left() / kColumn : -1; };
    std::size_t begin = 0;
    QRect bounds;
    for (std::size_t i = 0; i < m_queue.size(); ++i) {
        const QRect& rect = m_queue[i].rect;
        if (i > begin && column(rect) != column(m_queue[begin].rect)) {
            draw(painter, std::span(m_queue).subspan(begin, i - begin), bounds, exposed, pictureOf);
            begin = i;
            bounds = rect;
        } else {
            bounds |= rect;
        }
    }
    if (begin < m_queue.size())
        draw(painter, std::span(m_queue).subspan(begin), bounds, exposed, pictureOf);
    m_queue.clear();
}

void PictureRuns::draw(QPainter& painter, std::span<const Queued> run, const QRect& bounds, const QRect& exposed,
                       const PictureOf& pictureOf) {
    if (!bounds.intersects(exposed))
        return;
    if (run.size() < kShortestRun) {
        for (const Queued& queued : run)
            painter.drawImage(queued.rect.topLeft(), pictureOf(queued.item));
        return;
    }
    // The copies were drawn into the run at the painter's opacity; the run goes on whole.
    const double opacity = painter.opacity();
    const QImage& picture = runPicture(run, bounds, opacity, pixelRatioOf(painter), pictureOf);
    painter.setOpacity(1);
    painter.drawImage(bounds.topLeft(), picture);
    painter.setOpacity(opacity);
}

const QImage& PictureRuns::runPicture(std::span<const Queued> run, const QRect& bounds, double opacity,
                                      double pixelRatio, const PictureOf& pictureOf) {
    std::vector<CopyKey> keys;
    keys.reserve(run.size());
    for (const Queued& queued : run)
        keys.emplace_back(queued.rect.topLeft(), pictureOf(queued.item).cacheKey());
    auto found = std::find_if(m_runs.begin(), m_runs.end(), [&](const Run& cached) {
        return cached.opacity == opacity && cached.picture.devicePixelRatio() == pixelRatio && cached.copies == keys;
    });
    if (found != m_runs.end()) {
        std::rotate(found, found + 1, m_runs.end());
        return m_runs.back().picture;
    }
    if (m_runs.size() >= kMostRuns)
        m_runs.erase(m_runs.begin());
    QImage picture = paintedPicture(bounds.size(), pixelRatio, [&](QPainter& painter) {
        painter.setOpacity(opacity);
        painter.translate(-bounds.topLeft());
        for (const Queued& queued : run)
            painter.drawImage(queued.rect.topLeft(), pictureOf(queued.item));
    });
    m_runs.push_back({std::move(keys), opacity, std::move(picture)});
    return m_runs.back().picture;
}

}  // namespace mirovan
