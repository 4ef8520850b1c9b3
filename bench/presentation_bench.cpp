// Presenting while the phone streams at 60 frames a second: the presentation window's
// canvas at 1920 × 1080 beside the stage (peer: the stage alone), in frames painted and
// processor time; the idle animations of presenting (the presenter pill's live dot and
// the floating camera's moving bubble outline; peer: the same event loop with nothing
// animating), in processor time and widget paints a second; and a global hot key's latency from the key press on
// the X server to its action (peer: the same press as a focused window's shortcut), at
// the 95th percentile. The hot keys need an X display (xvfb-run, QT_QPA_PLATFORM=xcb).
#include <benchmark/benchmark.h>

#include <QEventLoop>
#include <QGuiApplication>
#include <QShortcut>
#include <QTimer>
#include <QWindow>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <vector>

#include "fakes/EventWaiting.h"
#include "platform/qt/QtMainExecutor.h"
#include "presenting/FloatingCameraController.h"
#include "presenting/PresentationParts.h"
#include "presenting/PresenterPillController.h"
#include "presenting/PresenterPillPanel.h"
#include "services/GlobalHotKeys.h"
#include "stage/canvas/StageCanvasFixture.h"
#include "stage/model/StageModel.h"

namespace mirovan {
namespace {

double processSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

// Runs the event loop for `milliseconds`, calling `tick` every `interval`.
void runLoop(int milliseconds, int interval, const std::function<void()>& tick) {
    QEventLoop loop;
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    ticks.setInterval(interval);
    QObject::connect(&ticks, &QTimer::timeout, tick);
    if (tick)
        ticks.start();
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Counts the paints a widget receives, and with `withChildren` those of the widgets inside it.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget& widget, bool withChildren = false) {
        widget.installEventFilter(this);
        if (withChildren)
            for (QWidget* child : widget.findChildren<QWidget*>())
                child->installEventFilter(this);
    }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

void PresentationWindowPaint(benchmark::State& state) {
    const bool presenting = state.range(0) != 0;
    test::StageCanvasFixture stage;
    stage.makeCanvas({1280, 800});
    std::unique_ptr<StageCanvas> output;
    if (presenting) {
        // What the presentation window shows: an output canvas of the same stage.
        output = std::make_unique<StageCanvas>(
            stage.stage, stage.executor,
            StagePhone{stage.hub, [&] { return stage.video; }, [&] { return stage.rotation; },
                       [&] { return stage.streaming; }, [](AndroidTouchAction, Point) {}, {}, {}, {}},
            true);
        output->resize(1920, 1080);
        output->show();
        stage.executor.advance(std::chrono::seconds(3));
    }
    const VideoFrameRef frames[] = {test::quadrantFrame(), test::quadrantFrame()};
    for (auto _ : state) {
        PaintCounter stagePaints(*stage.canvas);
        std::unique_ptr<PaintCounter> outputPaints = output ? std::make_unique<PaintCounter>(*output) : nullptr;
        int64_t time = 0;
        const double cpu = processSeconds();
        const auto wall = std::chrono::steady_clock::now();
        runLoop(3000, 16, [&] {
            stage.hub.publish(frames[time % 2], time);
            ++time;
            stage.executor.runUntilIdle();
        });
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
        state.counters["published"] = double(time);
        state.counters["stage_paints"] = stagePaints.paints;
        state.counters["window_paints"] = outputPaints ? outputPaints->paints : 0;
        state.counters["cpu_percent"] = 100 * (processSeconds() - cpu) / seconds;
    }
    state.SetLabel(presenting ? "stage and presentation window" : "peer: the stage alone");
}
BENCHMARK(PresentationWindowPaint)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

void IdleAnimations(benchmark::State& state) {
    const bool animating = state.range(0) != 0;
    presentingtest::PresentationParts parts;
    StageModel stage(parts.services());
    parts.appearance.update([](Appearance& look) {
        look.recordsWebcam = true;
        look.webcam.shape = WebcamShape::bubble;
    });
    std::unique_ptr<PresenterPillController> pill;
    std::unique_ptr<FloatingCameraController> camera;
    if (animating) {
        pill = std::make_unique<PresenterPillController>(stage, parts.appearance, [] {});
        pill->show(nullptr);
        camera = std::make_unique<FloatingCameraController>(
            FloatingCameraController::Services{
                {parts.appearance, parts.executor, [](const std::string&) { return nullptr; }, {}}},
            FloatingSurface::translucent);
        camera->start();
    }
    for (auto _ : state) {
        std::unique_ptr<PaintCounter> pillPaints = pill ? std::make_unique<PaintCounter>(pill->panel(), true) : nullptr;
        std::unique_ptr<PaintCounter> cameraPaints =
            camera ? std::make_unique<PaintCounter>(camera->view()) : nullptr;
        const double cpu = processSeconds();
        const auto wall = std::chrono::steady_clock::now();
        runLoop(3000, 0, {});
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
        state.counters["cpu_percent"] = 100 * (processSeconds() - cpu) / seconds;
        // Widget paints a second: the pill's counts each of its widgets drawn in a repaint.
        state.counters["pill_paints_per_s"] = pillPaints ? pillPaints->paints / seconds : 0;
        state.counters["camera_paints_per_s"] = cameraPaints ? cameraPaints->paints / seconds : 0;
        state.counters["bubble_animating"] = camera && camera->view().isAnimating();
    }
    state.SetLabel(animating ? "the live dot and the moving bubble" : "peer: nothing animating");
}
BENCHMARK(IdleAnimations)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// One press and release of `keyCode` with Ctrl+Alt through XTEST.
void pressWithCtrlAlt(xcb_connection_t* connection, uint8_t keyCode) {
    constexpr uint8_t kControlL = 37, kAltL = 64;
    for (uint8_t key : {kControlL, kAltL, keyCode})
        xcb_test_fake_input(connection, XCB_KEY_PRESS, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    for (uint8_t key : {keyCode, kAltL, kControlL})
        xcb_test_fake_input(connection, XCB_KEY_RELEASE, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(connection);
}

void HotKeyLatency(benchmark::State& state) {
    if (QGuiApplication::platformName() != "xcb") {
        state.SkipWithError("needs an X display (xvfb-run, QT_QPA_PLATFORM=xcb)");
        return;
    }
    const bool global = state.range(0) != 0;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    QWidget focused;
    focused.resize(200, 100);
    std::unique_ptr<GlobalHotKeys> hotKeys;
    std::unique_ptr<QShortcut> shortcut;
    bool acted = false;
    if (global) {
        hotKeys = std::make_unique<GlobalHotKeys>();
        hotKeys->registerHotKey(GlobalHotKeys::kKeyH, GlobalHotKeys::kControl | GlobalHotKeys::kAlt,
                                "Show or hide the phone", [&](bool pressed) { acted = acted || pressed; });
    } else {
        shortcut = std::make_unique<QShortcut>(QKeySequence(QStringLiteral("Ctrl+Alt+H")), &focused);
        QObject::connect(shortcut.get(), &QShortcut::activated, [&] { acted = true; });
    }
    // The focused window holds the keyboard in both runs: the global key reaches its
    // grab while another window has the focus.
    focused.show();
    focused.activateWindow();
    QEventLoop settle;
    QTimer::singleShot(300, &settle, &QEventLoop::quit);
    settle.exec();
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_POINTER_ROOT, xcb_window_t(focused.winId()), XCB_CURRENT_TIME);
    xcb_flush(connection);
    std::vector<double> latencies;
    for (auto _ : state) {
        for (int press = 0; press < 200; ++press) {
            acted = false;
            const auto sent = std::chrono::steady_clock::now();
            pressWithCtrlAlt(connection, GlobalHotKeys::kKeyH);
            apptest::pumpEventsUntil([&] { return acted; }, std::chrono::seconds(1));
            if (acted)
                latencies.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent)
                                        .count());
            // Settles the release before the next press.
            QEventLoop gap;
            QTimer::singleShot(5, &gap, &QEventLoop::quit);
            gap.exec();
        }
    }
    std::sort(latencies.begin(), latencies.end());
    state.counters["acted"] = double(latencies.size());
    state.counters["p50_ms"] = latencies.empty() ? 0 : latencies[latencies.size() / 2];
    state.counters["p95_ms"] = latencies.empty() ? 0 : latencies[latencies.size() * 95 / 100];
    state.SetLabel(global ? "global hot key" : "peer: the focused window's shortcut");
    xcb_disconnect(connection);
}
BENCHMARK(HotKeyLatency)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mirovan

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    mirovan::apptest::ensureApplication();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
