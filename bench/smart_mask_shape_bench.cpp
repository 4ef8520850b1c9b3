// The refined shape of a followed mask over a 1080 x 2400 frame, against the peer it
// replaces: a guided filter over the whole frame at full size; and a whole frame of a
// blur with a soft edge following that shape. Run it on one core:
//   taskset -c 0 build/release/bench/smart_mask_shape_bench
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/ximgproc/edge_filter.hpp>

#include "media/scene/SmartMaskShape.h"
#include "media/scene/paint/MaskPainter.h"

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 2400;

QImage phoneFrame() {
    QImage frame(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    frame.fill(QColor(30, 30, 40));
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(240, 240, 250));
    painter.drawRoundedRect(QRectF(200, 700, 680, 900), 60, 60);
    return frame;
}

// A mask of the card above, a little off its edges, over the whole frame.
mirovan::SmartMaskFrames cardMask() {
    mirovan::SmartMaskFrames frames;
    frames.side = 256;
    frames.times = {0};
    frames.pixels.assign(256 * 256, 0);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            double px = (x + 0.5) * kWidth / 256, py = (y + 0.5) * kHeight / 256;
            if (px > 205 && px < 885 && py > 690 && py < 1595)
                frames.pixels[size_t(y) * 256 + size_t(x)] = 255;
        }
    return frames;
}

void SmartMaskShapeOfAFrame(benchmark::State& state) {
    cv::setNumThreads(1);
    QImage frame = phoneFrame();
    mirovan::SmartMaskFrames frames = cardMask();
    for (auto _ : state)
        benchmark::DoNotOptimize(mirovan::smartMaskShape(frames, 0, frame, 0).mask.constBits());
}
BENCHMARK(SmartMaskShapeOfAFrame)->Unit(benchmark::kMillisecond);

void FullFrameGuidedFilterPeer(benchmark::State& state) {
    cv::setNumThreads(1);
    QImage frame = phoneFrame();
    mirovan::SmartMaskFrames frames = cardMask();
    cv::Mat bgra(kHeight, kWidth, CV_8UC4, frame.bits(), size_t(frame.bytesPerLine()));
    cv::Mat grid(256, 256, CV_8U, frames.pixels.data());
    const double cell = kWidth / 256.0;
    for (auto _ : state) {
        cv::Mat gray, coarse, guided;
        cv::cvtColor(bgra, gray, cv::COLOR_BGRA2GRAY);
        cv::resize(grid, coarse, {kWidth, kHeight}, 0, 0, cv::INTER_LINEAR);
        cv::ximgproc::guidedFilter(gray, coarse, guided, int(std::lround(3.2 * cell)), 0.001 * 255 * 255);
        benchmark::DoNotOptimize(guided.data);
    }
}
BENCHMARK(FullFrameGuidedFilterPeer)->Unit(benchmark::kMillisecond);

void FollowedBlurOfAFrame(benchmark::State& state) {
    cv::setNumThreads(1);
    const QImage frame = phoneFrame();
    const mirovan::SmartMaskFrames frames = cardMask();
    mirovan::MaskRegion blur;
    blur.end = 10;
    blur.rect = {{0, 0}, {1, 1}};
    blur.strength = 1;
    blur.softEdge = true;
    for (auto _ : state) {
        mirovan::ScheduledMask scheduled{blur, blur.rect, 1};
        scheduled.followed = mirovan::smartMaskImages(frames, 0, frame, 0);
        benchmark::DoNotOptimize(mirovan::paintMasks(frame, {scheduled}).constBits());
    }
}
BENCHMARK(FollowedBlurOfAFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
