// The floating phone: one paint of the phone with a new 1080 × 2400 frame (peer: drawing
// the same frame into the same rectangle and nothing else), and one step of a corner drag
// (peer: setting the window's geometry to the same sizes directly).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <cstring>
#include <memory>
#include <optional>

#include "app/AnalyticsService.h"
#include "app/AppTestSupport.h"
#include "device/viewer/DeviceViewerModel.h"
#include "media/scene/DeviceFrameService.h"
#include "media/scene/SkinMaskStore.h"
#include "model/look/AppearanceSettings.h"
#include "platform/core/InMemorySettingsStore.h"
#include "platform/core/ManualExecutor.h"
#include "presenting/FloatingPhoneView.h"
#include "presenting/FloatingWindowController.h"
#include "presenting/PhoneWindow.h"
#include "video/VideoFrame.h"
#include "video/VideoFrameHub.h"

namespace mirovan {
namespace {

class NoDelegate final : public FloatingWindowControllerDelegate {
public:
    void stopFloating() override {}
    void toggleAlwaysOnTop() override {}
    void toggleFloatingControls() override {}
    bool floatingControlsShown() const override { return false; }
    std::optional<QPoint>& controlsPosition() override { return m_position; }
    std::unique_ptr<QWidget> makeFloatingSettings() override { return nullptr; }

private:
    std::optional<QPoint> m_position;
};

struct Floating {
    // Widgets need the application before any member is made.
    bool applicationMade = (apptest::ensureApplication(), true);
    ManualExecutor executor;
    InMemorySettingsStore settings;
    AnalyticsService analytics{settings, nullptr};
    DeviceViewerModel device{apptest::deviceWithoutADB(executor, settings, analytics)};
    AppearanceSettings appearance{Appearance{}, [](const Appearance&) {}};
    DeviceFrameService frames{executor, executor, {}, SkinMaskStore({})};
    NoDelegate delegate;
    FloatingWindowController controller{{device, appearance, frames}, delegate, FloatingSurface::translucent};

    Floating() { controller.show(nullptr); }
};

VideoFrameRef phoneFrame() {
    auto frame = std::make_shared<VideoFrame>(1080, 2400, 1080 * 4, std::vector<uint8_t>(1080 * 2400 * 4));
    std::memset(frame->mutableData(), 0x80, std::size_t(1080) * 2400 * 4);
    return frame;
}

void FloatingPhonePaint(benchmark::State& state) {
    Floating floating;
    FloatingPhoneView& view = floating.controller.view();
    const VideoFrameRef frame = phoneFrame();
    floating.device.frameHub().publish(frame, 0);
    QImage target(view.size() * 2, QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(2);
    const bool peer = state.range(0) != 0;
    const QImage picture(frame->data(), frame->width(), frame->height(), frame->bytesPerRow(),
                         QImage::Format_ARGB32_Premultiplied);
    const QRectF screen = QRectF(view.surfaceRect()).adjusted(24, 24, -24, -24);
    for (auto _ : state) {
        if (peer) {
            QPainter painter(&target);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(screen, picture);
        } else {
            view.render(&target);
        }
    }
    state.SetLabel(peer ? "peer: the frame drawn alone" : "the framed phone");
}
BENCHMARK(FloatingPhonePaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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
