// Frames of the welcome guide's illustration as its window paints them at pixel ratio 2
// (the page card's 746 × 310 points on 1492 × 620 pixels), beside its peer in the same
// run: a bare fill of the same picture. The guide's real view is shown on Qt's offscreen
// platform and every frame goes its real way: the art view's tick at a time 1/60 s on,
// then the repaint Qt makes of whatever the tick asked for, the view's background
// included. CPU time is the whole process's: Qt's raster engine hands the spans of large
// fills to its own thread pool, and that work is part of a frame's cost. The counter
// "repainted" is the share of the art's area painted per frame.
// Run pinned to two cores: taskset -c 0,1 build/test/bench/welcome_art_bench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>

#include <stdexcept>

#include "services/AnalyticsService.h"
#include "services/SceneOpener.h"
#include "library/VideoImportFlow.h"
#include "platform/core/InMemorySettingsStore.h"
#include "platform/core/ManualExecutor.h"
#include "welcome/WelcomeArtView.h"
#include "welcome/WelcomeView.h"

namespace {

using namespace mirovan;

QApplication& application() {
    static int argc = 1;
    static char name[] = "welcome_art_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", "2");
    // Left standing at exit: tearing Qt down under the widgets would end in a crash.
    static auto* app = new QApplication(argc, argv);
    return *app;
}

struct NoScenes : SceneOpener {
    void openWindow(std::string_view) override {}
    void openEditor(const std::filesystem::path&) override {}
};

// Adds up the area, in points, of the art's paint events.
struct PaintedArea : QObject {
    double points = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            for (const QRect& rect : static_cast<QPaintEvent*>(event)->region())
                points += static_cast<double>(rect.width()) * rect.height();
        return false;
    }
};

// The guide's view in a window of its own, on the page asked for, with the art's clock
// in the benchmark's hands.
struct GuideWindow {
    ManualExecutor main;
    InMemorySettingsStore settings;
    AnalyticsService analytics{settings, nullptr};
    VideoImportFlow importFlow{
        {main, main, [](std::string_view, const AnalyticsProperties&) {}, std::filesystem::temp_directory_path()},
        []() -> VideoImporter { throw std::logic_error("the benchmark imports nothing"); },
        [](const std::filesystem::path&) {}};
    NoScenes scenes;
    WelcomeView view{analytics, settings, importFlow, scenes, main};
    double t = 800000000;

    explicit GuideWindow(WelcomePage page) {
        view.art()->setClock([this] { return t; });
        view.show();
        if (page == WelcomePage::connect)
            view.skip();
        while (view.page() != page)
            view.advance();
        // Past the page change's scale-and-fade.
        t += 3;
        frame();
    }

    void frame() {
        view.art()->tick();
        QCoreApplication::processEvents();
    }
};

void PageFrame(benchmark::State& state) {
    application();
    GuideWindow window(static_cast<WelcomePage>(state.range(0)));
    if (window.view.devicePixelRatioF() != 2) {
        state.SkipWithError("the view is not at pixel ratio 2");
        return;
    }
    PaintedArea painted;
    window.view.art()->installEventFilter(&painted);
    for (auto _ : state) {
        window.t += 1.0 / 60;
        window.frame();
    }
    const QSize art = WelcomeArtView::kSize;
    state.counters["repainted"] = benchmark::Counter(
        painted.points / (static_cast<double>(art.width()) * art.height()) / static_cast<double>(state.iterations()));
}
BENCHMARK(PageFrame)->DenseRange(0, 4)->ArgName("page")->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void BareFill(benchmark::State& state) {
    application();
    QImage image(1492, 620, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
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
