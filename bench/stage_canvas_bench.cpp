// The live stage: one full paint of the stage canvas (1080 × 2400 stream, drawn bezel,
// gradient background, pointer) and the repaint of the screen alone for a new frame, at
// 1× and 2× pixel ratio, against drawing the bare frame into the screen rectangle at the
// same ratio, also while a new connection's picture is revealed (blurred and covered);
// the ambient background's work per tick, off and on the main thread; and
// the display link's tick rate and mean interval on the Qt event loop over two seconds,
// and what it costs once the camera has settled.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>

#include <ctime>

#include "fakes/EventWaiting.h"
#include "media/scene/paint/AmbientPainter.h"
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

// Where the picture lies on the canvas at zoom 1.
QRectF pictureRect(const StageLayout& layout) {
    const Point topLeft = layout.phoneTopLeft();
    return {topLeft.x + layout.videoRect.minX(), topLeft.y + layout.videoRect.minY(), layout.videoRect.width(),
            layout.videoRect.height()};
}

// A new frame each time, as a streaming phone gives them: only the screen is drawn again.
// With `revealing`, the picture is still coming out from under the new connection's cover
// and blur.
void repaintNewFrames(benchmark::State& state, bool revealing) {
    Stage stage;
    if (revealing) {
        stage.streaming = false;
        stage.canvas->relayout();
        stage.streaming = true;
        stage.canvas->relayout();
        stage.executor.advance(std::chrono::milliseconds(1500));
    }
    const double scale = state.range(0);
    QImage target = targetFor(scale);
    const VideoFrameRef frames[] = {test::quadrantFrame(), test::quadrantFrame()};
    stage.canvas->render(&target);
    const QRect screen = pictureRect(stage.canvas->layout()).toAlignedRect();
    int64_t time = 1;
    for (auto _ : state) {
        stage.hub.publish(frames[time % 2], time);
        ++time;
        stage.canvas->render(&target, screen.topLeft(), QRegion(screen));
        benchmark::DoNotOptimize(target.constBits());
    }
}

void videoOnlyRepaint(benchmark::State& state) { repaintNewFrames(state, false); }
BENCHMARK(videoOnlyRepaint)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void revealRepaint(benchmark::State& state) { repaintNewFrames(state, true); }
BENCHMARK(revealRepaint)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void bareFrameDraw(benchmark::State& state) {
    Stage stage;
    const double scale = state.range(0);
    QImage target = targetFor(scale);
    const VideoFrameRef frame = test::quadrantFrame();
    const QImage video(frame->data(), frame->width(), frame->height(), frame->bytesPerRow(),
                       QImage::Format_ARGB32_Premultiplied);
    const QRectF screen = pictureRect(stage.canvas->layout());
    for (auto _ : state) {
        QPainter painter(&target);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(screen, video);
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(bareFrameDraw)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The worker's share of one 15 Hz ambient tick: sampling the frame into both palettes
// and drawing both pictures.
void ambientWorkerTick(benchmark::State& state) {
    const VideoFrameRef frame = test::quadrantFrame();
    for (auto _ : state) {
        const auto fill = averageColorGrid(*frame, ambient::fillColumns, ambient::fillRows);
        const auto glow = averageColorGrid(*frame, ambient::glowColumns, ambient::glowRows);
        benchmark::DoNotOptimize(ambient::blurredImage(*fill));
        benchmark::DoNotOptimize(ambient::ambientImage(*glow, 0.6, 0.45));
    }
}
BENCHMARK(ambientWorkerTick)->Unit(benchmark::kMillisecond);

double cpuSeconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

// The main thread's share of one tick: taking a sample whose colours moved, which eases
// the palettes and hands the drawing to the worker, and putting the drawn pictures up.
// Counted in the main thread's processor time, so waiting for the worker is left out.
void ambientMainThreadTick(benchmark::State& state) {
    test::StageCanvasFixture stage;
    AmbientBackground& ambient = stage.ambient;
    ambient.setActive(true);
    int presented = 0;
    const Connection counting = ambient.changed.connect([&] { ++presented; });
    const auto grid = [](int count, double shade) {
        return std::vector<RGBAColor>(count, RGBAColor{shade, 0.3, 0.6, 1});
    };
    int i = 0;
    for (auto _ : state) {
        const double shade = (i++ % 2) ? 0.9 : 0.1;
        const int before = presented;
        const double start = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        ambient.takeSample(grid(ambient::fillColumns * ambient::fillRows, shade),
                           grid(ambient::glowColumns * ambient::glowRows, shade));
        stage.executor.runUntil([&] { return presented > before; });
        state.SetIterationTime(cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - start);
    }
}
BENCHMARK(ambientMainThreadTick)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Once the camera has settled after a zoom, the display link stops: no ticks and next
// to no processor time while the event loop waits for one second.
void settledStage(benchmark::State& state) {
    QtMainExecutor executor;
    int ticks = 0;
    const DisplayLinkFactory factory =
        [&](DisplayLinkDriver::FrameCallback onFrame) -> std::unique_ptr<DisplayLinkDriver> {
        return std::make_unique<TimedDisplayLink>(
            executor, [] { return 60.0; },
            [&ticks, onFrame = std::move(onFrame)](double dt) {
                ++ticks;
                return onFrame(dt);
            });
    };
    StageCameraController camera(executor, factory);
    for (auto _ : state) {
        camera.setTarget(0.3, 0.4, 2);
        QElapsedTimer settle;
        settle.start();
        apptest::pumpEventsUntil([&] { return !camera.isDriving(); }, std::chrono::seconds(5));
        state.counters["settle_ms"] = settle.elapsed();
        const int before = ticks;
        const double cpu = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        QElapsedTimer idle;
        idle.start();
        while (idle.elapsed() < 1000)
            apptest::awaitEvents(std::chrono::milliseconds(50));
        state.counters["idle_ticks"] = ticks - before;
        state.counters["idle_cpu_percent"] =
            100 * (cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpu) / (idle.elapsed() / 1000.0);
        camera.setTarget(0.5, 0.5, 1);
        while (camera.isDriving())
            apptest::awaitEvents(std::chrono::milliseconds(50));
    }
}
BENCHMARK(settledStage)->Iterations(1)->Unit(benchmark::kMillisecond);

void displayLinkTicks(benchmark::State& state) {
    QtMainExecutor executor;
    for (auto _ : state) {
        std::vector<double> intervals;
        TimedDisplayLink link(
            executor, [] { return 60.0; },
            [&](double dt) {
                intervals.push_back(dt);
                return true;
            });
        QElapsedTimer clock;
        clock.start();
        link.start();
        while (clock.elapsed() < 2000)
            apptest::awaitEvents(std::chrono::milliseconds(50));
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
