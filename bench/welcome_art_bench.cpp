// One frame of each welcome illustration at pixel ratio 2 (the page card's 746 × 310
// points on 1492 × 620 pixels), beside its peer in the same run: a bare fill of the same
// picture. Each frame is a new time, so every moving layer is drawn anew; the static
// blurred layers come from their caches after the first frame. CPU time is the whole
// process's: Qt's raster engine hands the spans of large fills to its own thread pool,
// and that work is part of a frame's cost.
// Run pinned to two cores: taskset -c 0,1 build/test/bench/welcome_art_bench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "platform/core/ManualExecutor.h"
#include "welcome/WelcomeArtView.h"
#include "welcome/WelcomeKeyboardPlayground.h"
#include "welcome/WelcomeTheme.h"
#include "welcome/art/WelcomeStartArt.h"

namespace {

using namespace mirovan;

QApplication& application() {
    static int argc = 1;
    static char name[] = "welcome_art_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

QImage frameImage() {
    QImage image(1492, 620, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    return image;
}

void PageFrame(benchmark::State& state) {
    application();
    const auto page = static_cast<WelcomePage>(state.range(0));
    ManualExecutor clock;
    WelcomeKeyboardPlayground playground(clock);
    WelcomeKeysArt keys(playground);
    QImage image = frameImage();
    double t = 800000000;
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        if (page == WelcomePage::connect) {
            const QRectF art(26 + 20, 26 + 20, 298, 150);
            WelcomeStartArt::paintImportChoice(painter, art, WelcomeTheme::light(), t);
            WelcomeStartArt::paintConnectChoice(painter, art.translated(354, 0), WelcomeTheme::light(), t);
        } else {
            WelcomeArtView::paintPage(painter, page, WelcomeTheme::light(), t, keys);
        }
        t += 1.0 / 60;
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(PageFrame)->DenseRange(0, 4)->ArgName("page")->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void BareFill(benchmark::State& state) {
    application();
    QImage image = frameImage();
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.fillRect(QRectF(0, 0, 746, 310), QColor(240, 238, 232));
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BareFill)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
