#include "analysis/smartmask/GrayFrames.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include <emmintrin.h>

#include "media/scene/paint/SrgbGray.h"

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

GrayFrame grayFrameOf(const GrayLevels& gray, std::vector<float> cells) {
    const std::size_t count = gray.levels.size();
    cells.resize(count);
    const uint8_t* levels = gray.levels.data();
    float* values = cells.data();
    // Sixteen levels at a time; a division rounds as the scalar one below does.
    const __m128i zero = _mm_setzero_si128();
    const __m128 white = _mm_set1_ps(255.0f);
    std::size_t done = 0;
    for (; done + 16 <= count; done += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(levels + done));
        const __m128i low = _mm_unpacklo_epi8(bytes, zero), high = _mm_unpackhi_epi8(bytes, zero);
        const __m128i words[4] = {_mm_unpacklo_epi16(low, zero), _mm_unpackhi_epi16(low, zero),
                                  _mm_unpacklo_epi16(high, zero), _mm_unpackhi_epi16(high, zero)};
        for (int i = 0; i < 4; ++i)
            _mm_storeu_ps(values + done + 4 * i, _mm_div_ps(_mm_cvtepi32_ps(words[i]), white));
    }
    for (; done < count; ++done)
        values[done] = float(levels[done]) / 255.0f;
    return GrayFrame{gray.width, gray.height, std::move(cells)};
}

std::optional<GrayFrame> makeGrayFrame(const QImage& picture, int width) {
    const std::optional<GrayLevels> gray = makeGrayLevels(picture, width);
    if (!gray)
        return std::nullopt;
    return grayFrameOf(*gray);
}

GrayingThread::GrayingThread(int width) : m_width(width) {
    for (int i = 0; i < kWorkers; ++i)
        m_workers.emplace_back([this](std::stop_token stop) { run(stop); });
}

void GrayingThread::reuse(std::vector<std::vector<uint8_t>> cells) {
    std::lock_guard lock(m_mutex);
    std::move(cells.begin(), cells.end(), std::back_inserter(m_spare));
}

void GrayingThread::add(double key, QImage picture, double frameTime) {
    {
        std::lock_guard lock(m_mutex);
        // Known now, while the workers may finish pictures in any order.
        const bool repeat = m_lastAdded && m_lastAdded->frameTime == frameTime;
        if (repeat)
            m_repeats.push_back({key, std::move(picture), frameTime, m_lastAdded->key});
        else
            m_queue.push_back({key, std::move(picture), frameTime, key});
        m_lastAdded = Added{key, frameTime};
    }
    m_changed.notify_one();
}

std::map<double, GrayPicture> GrayingThread::takeBatch() {
    std::unique_lock lock(m_mutex);
    m_converted.wait(lock, [this] { return m_queue.empty() && m_converting == 0; });
    // In the order added, so that a repeat of a repeat finds its frame.
    for (Queued& repeat : m_repeats) {
        if (const auto made = m_done.find(repeat.sameAs); made != m_done.end())
            m_done.insert_or_assign(repeat.key, GrayPicture(made->second));
        else if (auto gray = makeGrayLevels(repeat.picture, m_width))
            m_done.insert_or_assign(repeat.key, GrayPicture{std::move(*gray), repeat.frameTime});
    }
    m_repeats.clear();
    m_lastAdded.reset();
    return std::exchange(m_done, {});
}

void GrayingThread::run(std::stop_token stop) {
    for (;;) {
        Queued next;
        std::vector<uint8_t> cells;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, stop, [this] { return !m_queue.empty(); });
            if (stop.stop_requested())
                return;
            next = std::move(m_queue.front());
            m_queue.pop_front();
            ++m_converting;
            if (!m_spare.empty()) {
                cells = std::move(m_spare.back());
                m_spare.pop_back();
            }
        }
        std::optional<GrayLevels> gray = makeGrayLevels(next.picture, m_width, std::move(cells));
        // The decoded picture goes back to its decoder before the batch is handed over.
        next.picture = QImage();
        {
            std::lock_guard lock(m_mutex);
            if (gray)
                m_done.insert_or_assign(next.key, GrayPicture{std::move(*gray), next.frameTime});
            --m_converting;
        }
        m_converted.notify_all();
    }
}

}  // namespace mirovan
