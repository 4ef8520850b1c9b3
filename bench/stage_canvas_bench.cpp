// The live stage: one full paint of the stage canvas (1080 × 2400 stream, drawn bezel,
// gradient background, pointer) at 1× and 2× pixel ratio against drawing the bare frame
// into the screen rectangle at the same ratio; and the display link's tick rate and
// mean interval on the Qt event loop over two seconds.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QMouseEvent>

#include "platform/qt/QtMainExecutor.h"
#include "stage/canvas/StageCanvasFixture.h"

namespace {

using namespace mirovan;

struct Stage : test::StageCanvasFixture {
    Stage() {
        Appearance look = appearance.value();
        look.backgroundKind = BackgroundKind::gradient;
        look.shadowIntensity = 0.6;
        appearance.setValue(look);
        makeCanvas({1280, 800});
        QMouseEvent hover(QEvent::MouseMove, QPointF(640, 300), canvas->mapToGlobal(QPointF(640, 300)), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas.get(), &hover);
    }
};

QImage targetFor(double scale) {
    QImage image(static_cast<int>(1280 * scale), static_cast<int>(800 * scale), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    return image;
}

void fullStagePaint(benchmark::State& state) {
    Stage stage;
    const double scale = state.range(0);
    QImage target = targetFor(scale);
    stage.canvas->render(&target);  // the first paint also makes the layers
    for (auto _ : state) {
        stage.canvas->render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(fullStagePaint)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void bareFrameDraw(benchmark::State& state) {
    Stage stage;
    const double scale = state.range(0);
    QImage target = targetFor(scale);
    const VideoFrameRef frame = test::quadrantFrame();
    const QImage video(frame->data(), frame->width(), frame->height(), frame->bytesPerRow(),
                       QImage::Format_ARGB32_Premultiplied);
    const StageLayout& layout = stage.canvas->layout();
    const Point topLeft = layout.phoneTopLeft();
    const QRectF screen(topLeft.x + layout.videoRect.minX(), topLeft.y + layout.videoRect.minY(),
                        layout.videoRect.width(), layout.videoRect.height());
    for (auto _ : state) {
        QPainter painter(&target);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(screen, video);
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(bareFrameDraw)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void displayLinkTicks(benchmark::State& state) {
    QtMainExecutor executor;
    for (auto _ : state) {
        std::vector<double> intervals;
        TimedDisplayLink link(executor, [] { return 60.0; }, [&](double dt) {
            intervals.push_back(dt);
            return true;
        });
        QElapsedTimer clock;
        clock.start();
        link.start();
        while (clock.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        link.stop();
        double sum = 0;
        for (std::size_t i = 1; i < intervals.size(); ++i)
            sum += intervals[i];
        state.counters["ticks_per_s"] = intervals.size() / (clock.elapsed() / 1000.0);
        state.counters["mean_dt_ms"] = intervals.size() > 1 ? 1000 * sum / (intervals.size() - 1) : 0;
    }
}
BENCHMARK(displayLinkTicks)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    apptest::ensureApplication();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
