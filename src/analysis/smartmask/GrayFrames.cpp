#include "analysis/smartmask/GrayFrames.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <iterator>
#include <mutex>
#include <utility>

#include "media/scene/paint/SrgbGray.h"
#include "platform/core/pixels/PixelKernels.h"

namespace mirovan {

std::optional<GrayLevels> makeGrayLevels(const QImage& picture, int width, std::vector<uint8_t> cells) {
    if (picture.isNull() || width <= 0)
        return std::nullopt;
    const double exact = double(picture.height()) * width / std::max(1, picture.width());
    const int height = int(std::max(1.0, std::min(std::round(exact), double(1 << 20))));
    const QImage scaled = picture.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (scaled.isNull())
        return std::nullopt;
    // Every cell is written below: cells of the right size need no clearing first.
    cells.resize(std::size_t(width) * std::size_t(height));
    GrayLevels gray{width, height, std::move(cells)};
    const auto row = [&](int y) { return gray.levels.data() + std::ptrdiff_t(y) * width; };
    // A translucent pixel, found as the rows are converted, sends the picture to Qt.
    bool converted = isSrgbRgb32(scaled);
    for (int y = 0; converted && y < height; ++y)
        converted = opaqueSrgbGrayRow(reinterpret_cast<const QRgb*>(scaled.constScanLine(y)), width, row(y));
    if (!converted) {
        const QImage converted = scaled.convertToFormat(QImage::Format_Grayscale8);
        if (converted.isNull())
            return std::nullopt;
        for (int y = 0; y < height; ++y)
            std::copy_n(converted.constScanLine(y), width, row(y));
    }
    return gray;
}

namespace {

// The gray frame of the levels (each level / 255).
GrayFrame grayFrameOf(const GrayLevels& gray) {
    const std::size_t count = gray.levels.size();
    std::vector<float> cells(count);
    pixelKernels().grayValues(gray.levels.data(), cells.data(), count);
    return GrayFrame{gray.width, gray.height, std::move(cells)};
}

}  // namespace

std::optional<GrayFrame> makeGrayFrame(const QImage& picture, int width) {
    const std::optional<GrayLevels> gray = makeGrayLevels(picture, width);
    if (!gray)
        return std::nullopt;
    return grayFrameOf(*gray);
}

struct GrayingQueue::Pictures {
    struct Queued {
        double key;
        QImage picture;
        double frameTime;
        double sameAs;  // for a repeat, the key of the picture before it
    };
    struct Added {
        double key;
        double frameTime;
    };

    Pictures(int width, bool keepsFullSize) : width(width), keepsFullSize(keepsFullSize) {}

    // The picture's gray levels, and its full-size ones when they are kept; none when it gives none.
    std::optional<GrayPicture> convert(const QImage& picture, double frameTime, std::vector<uint8_t> cells,
                                       std::vector<uint8_t> fullSizeCells) const {
        std::optional<GrayLevels> gray = makeGrayLevels(picture, width, std::move(cells));
        if (!gray)
            return std::nullopt;
        GrayPicture made{std::move(*gray), frameTime, {}};
        if (keepsFullSize) {
            std::optional<GrayLevels> full = makeGrayLevels(picture, picture.width(), std::move(fullSizeCells));
            if (!full)
                return std::nullopt;
            made.fullSize = std::move(*full);
        }
        return made;
    }

    // The spare cells that hold `count` levels with the least room to spare, else the
    // largest: full-size levels and small ones share the spares.
    std::vector<uint8_t> spareCells(std::size_t count) {
        if (spare.empty())
            return {};
        const auto fits = [count](const std::vector<uint8_t>& cells) { return cells.capacity() >= count; };
        auto chosen = std::min_element(spare.begin(), spare.end(), [&](const auto& a, const auto& b) {
            if (fits(a) != fits(b))
                return fits(a);
            return fits(a) ? a.capacity() < b.capacity() : a.capacity() > b.capacity();
        });
        std::vector<uint8_t> cells = std::move(*chosen);
        spare.erase(chosen);
        return cells;
    }

    // Converts the next queued picture, if any; false when none was queued.
    bool convertNext() {
        Queued next;
        std::vector<uint8_t> cells, fullSizeCells;
        {
            std::lock_guard lock(mutex);
            if (queue.empty())
                return false;
            next = std::move(queue.front());
            queue.pop_front();
            ++converting;
            const std::size_t fullSize = std::size_t(next.picture.width()) * std::size_t(next.picture.height());
            if (keepsFullSize)
                fullSizeCells = spareCells(fullSize);
            cells = spareCells(std::size_t(width) * std::size_t(width) * std::size_t(next.picture.height()) /
                               std::size_t(std::max(1, next.picture.width())));
        }
        std::optional<GrayPicture> gray =
            convert(next.picture, next.frameTime, std::move(cells), std::move(fullSizeCells));
        // The decoded picture goes back to its decoder before the batch is handed over.
        next.picture = QImage();
        {
            std::lock_guard lock(mutex);
            if (gray)
                done.insert_or_assign(next.key, std::move(*gray));
            --converting;
        }
        converted.notify_all();
        return true;
    }

    const int width;
    const bool keepsFullSize;
    std::mutex mutex;
    // Told when a picture has been converted.
    std::condition_variable converted;
    std::deque<Queued> queue;
    int converting = 0;
    std::vector<Queued> repeats;
    std::optional<Added> lastAdded;
    std::map<double, GrayPicture> done;
    std::vector<std::vector<uint8_t>> spare;
};

GrayingQueue::GrayingQueue(int width, Executor& threads, bool keepsFullSize)
    : m_pictures(std::make_shared<Pictures>(width, keepsFullSize)), m_threads(&threads) {}

GrayingQueue::~GrayingQueue() {
    std::lock_guard lock(m_pictures->mutex);
    m_pictures->queue.clear();
    m_pictures->repeats.clear();
}

void GrayingQueue::reuse(std::vector<std::vector<uint8_t>> cells) {
    std::lock_guard lock(m_pictures->mutex);
    std::move(cells.begin(), cells.end(), std::back_inserter(m_pictures->spare));
}

void GrayingQueue::add(double key, QImage picture, double frameTime) {
    {
        std::lock_guard lock(m_pictures->mutex);
        // Known now, while the threads may finish pictures in any order.
        const auto& last = m_pictures->lastAdded;
        if (last && last->frameTime == frameTime) {
            m_pictures->repeats.push_back({key, std::move(picture), frameTime, last->key});
            m_pictures->lastAdded = Pictures::Added{key, frameTime};
            return;
        }
        m_pictures->queue.push_back({key, std::move(picture), frameTime, key});
        m_pictures->lastAdded = Pictures::Added{key, frameTime};
    }
    // The pictures outlive this queue while a thread converts one of them.
    m_threads->post([pictures = m_pictures] { pictures->convertNext(); });
}

std::map<double, GrayPicture> GrayingQueue::takeBatch() {
    while (m_pictures->convertNext()) {
    }
    Pictures& pictures = *m_pictures;
    std::unique_lock lock(pictures.mutex);
    pictures.converted.wait(lock, [&] { return pictures.converting == 0; });
    // In the order added, so that a repeat of a repeat finds its frame.
    for (Pictures::Queued& repeat : pictures.repeats) {
        if (const auto made = pictures.done.find(repeat.sameAs); made != pictures.done.end())
            pictures.done.insert_or_assign(repeat.key, GrayPicture(made->second));
        else if (auto gray = pictures.convert(repeat.picture, repeat.frameTime, {}, {}))
            pictures.done.insert_or_assign(repeat.key, std::move(*gray));
    }
    pictures.repeats.clear();
    pictures.lastAdded.reset();
    return std::exchange(pictures.done, {});
}

}  // namespace mirovan
