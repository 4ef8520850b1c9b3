// The floating phone: the repaint for a new 1080 × 2400 frame (peers: the stage's repaint
// of a screen of the same size for a new frame, and the frame drawn alone into the same
// rectangle), and one step of a corner drag (peer: setting the window's geometry to the
// same sizes directly).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <memory>

#include "fakes/EventWaiting.h"
#include "model/stage/ScreenReveal.h"
#include "presenting/FloatingPhoneView.h"
#include "presenting/FloatingWindowController.h"
#include "presenting/IdleFloatingDelegate.h"
#include "presenting/PhoneWindow.h"
#include "presenting/PresentationParts.h"
#include "stage/canvas/StageCanvasFixture.h"

namespace mirovan {
namespace {

struct Floating : presentingtest::PresentationParts {
    presentingtest::IdleFloatingDelegate delegate;
    FloatingWindowController controller{{device, appearance, frames}, delegate, FloatingSurface::translucent};

    Floating() { controller.show(nullptr); }
};

// The stage's look and the floating phone's: a plain background, the same generic bezel.
struct Stage : test::StageCanvasFixture {
    Stage() { makeCanvas({1280, 800}); }
};

void FloatingPhonePaint(benchmark::State& state) {
    enum Kind { floatingPhone, stagePhone, frameAlone };
    const auto kind = Kind(state.range(0));
    Stage stage;
    Floating floating;
    floating.appearance.setValue(stage.appearance.value());
    // A screen as tall on both.
    const QRectF stageScreen = stage.canvas->shownScreenRect();
    floating.controller.setScreenLength(stageScreen.height(), false);
    FloatingPhoneView& view = floating.controller.view();
    // A phone that streams, past its arrival blur: the screen as it is drawn most of the time.
    floating.device.state = DeviceViewerModel::State::streaming("Pixel");
    floating.executor.advance(Seconds(ScreenReveal::captionDuration + 0.1));
    // The blur then eases out on Qt's clock.
    QElapsedTimer easing;
    easing.start();
    while (easing.elapsed() < (ScreenReveal::revealDuration + 0.2) * 1000)
        apptest::awaitEvents(std::chrono::milliseconds(20));
    const VideoFrameRef frames[] = {test::quadrantFrame(), test::quadrantFrame()};
    floating.device.frameHub().publish(frames[0], 0);
    QImage target(QSize(1280, 800) * 2, QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(2);
    view.render(&target);
    stage.canvas->render(&target);
    const QRect floatingScreen = view.screenView().geometry();
    const QRect stageRegion = stageScreen.toAlignedRect().adjusted(-1, -1, 1, 1);
    const VideoFrame& frame = *frames[1];
    const QImage picture(frame.data(), frame.width(), frame.height(), frame.bytesPerRow(),
                         QImage::Format_ARGB32_Premultiplied);
    int64_t time = 1;
    for (auto _ : state) {
        const VideoFrameRef& next = frames[time % 2];
        switch (kind) {
        case floatingPhone:
            floating.device.frameHub().publish(next, time);
            view.render(&target, floatingScreen.topLeft(), QRegion(floatingScreen));
            break;
        case stagePhone:
            stage.hub.publish(next, time);
            stage.canvas->render(&target, stageRegion.topLeft(), QRegion(stageRegion));
            break;
        case frameAlone: {
            QPainter painter(&target);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(stageScreen, picture);
            break;
        }
        }
        ++time;
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["screen_height"] = stageScreen.height();
    state.SetLabel(kind == floatingPhone ? "the floating phone"
                   : kind == stagePhone  ? "peer: the stage's phone"
                                         : "peer: the frame drawn alone");
}
BENCHMARK(FloatingPhonePaint)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void FloatingCornerDrag(benchmark::State& state) {
    Floating floating;
    FloatingWindowController& controller = floating.controller;
    const bool peer = state.range(0) != 0;
    const QRect start = controller.window().geometry();
    controller.beginResize(PhoneCorner::bottomRight);
    int step = 0;
    for (auto _ : state) {
        const int travel = (step++ % 40) - 20;
        if (peer)
            controller.window().setGeometry(QRect(start.topLeft(), start.size() + QSize(travel, travel * 2)));
        else
            controller.resize(travel, travel);
    }
    controller.endResize();
    state.SetLabel(peer ? "peer: the window's geometry set directly" : "one step of a corner drag");
}
BENCHMARK(FloatingCornerDrag)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mirovan

BENCHMARK_MAIN();
