// The inspector's picture tiles against their peers in the same run.
//
// Motion tiles: the Animated presets' grid, shown at device pixel ratio 2 and left to
// animate for two seconds after half a second to settle; the process's CPU time over the
// wall time is its share of one core (target at most 10 %). Peers: the same grid hidden (no ticks, so nearly nothing),
// and the stage's own animated background at 1600 × 1000 pixels, 30 frames a second.
//
// Frame picker: opening the gallery over 24 skins whose back pictures are 1200 × 2400
// PNG files and painting it for the first time (target at most 50 ms on the main
// thread); the pictures are decoded on the background pool, so the first paint shows
// gradients only. Peer: decoding one of those pictures on the main thread.
//
// Usage: taskset -c 0,1 inspector_tiles_bench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QTimer>
#include <ctime>

#include "app/AppTestSupport.h"
#include "device/viewer/DeviceViewerModel.h"
#include "media/MediaTestSupport.h"
#include "media/scene/DeviceFrameService.h"
#include "media/scene/GeneratedSkin.h"
#include "media/scene/paint/MotionBackgroundPainter.h"
#include "model/look/MotionPreset.h"
#include "platform/core/InMemorySettingsStore.h"
#include "platform/core/ThreadPool.h"
#include "platform/core/ManualExecutor.h"
#include "stage/inspector/BackgroundTile.h"
#include "stage/inspector/FramePickerPopover.h"
#include "stage/inspector/MotionTiles.h"

namespace {

using namespace mirovan;

double processSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Runs the event loop for `seconds`; the share of one core the process used meanwhile.
double coreShareWhileRunning(double seconds) {
    QEventLoop loop;
    QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
    const double before = processSeconds();
    loop.exec();
    return (processSeconds() - before) / seconds;
}

void motionTiles(benchmark::State& state, bool shown) {
    AppearanceSettings look{Appearance{}, [](const Appearance&) {}};
    QWidget window;
    window.resize(320, 700);
    auto* tiles = new MotionTiles(look, &window);
    tiles->resize(300, 380);
    window.show();
    tiles->setVisible(shown);
    // The window's first layout and paint (fonts, styles) are not part of the animation.
    coreShareWhileRunning(0.5);
    double share = 0;
    for (auto _ : state)
        share = coreShareWhileRunning(2.0);
    state.counters["core_percent"] = share * 100;
    state.counters["pixel_ratio"] = window.devicePixelRatioF();
    state.counters["tile_pixels"] = tiles->tiles().front()->width() * window.devicePixelRatioF();
}

void MotionTilesShown(benchmark::State& state) { motionTiles(state, true); }
void MotionTilesHidden(benchmark::State& state) { motionTiles(state, false); }

void StageMotionBackgroundAt30fps(benchmark::State& state) {
    const MotionPreset& preset = MotionPreset::all().front();
    double time = 0;
    const double start = processSeconds();
    int frames = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(motionBackgroundImage(preset, QSize(1600, 1000), time));
        time += 1.0 / 30;
        ++frames;
    }
    state.counters["core_percent"] = (processSeconds() - start) / frames * 30 * 100;
}

// 24 skins whose back pictures are large enough for decoding to matter.
struct BigSkins {
    BigSkins() {
        QImage back(1200, 2400, QImage::Format_ARGB32);
        for (int y = 0; y < back.height(); ++y)
            for (int x = 0; x < back.width(); ++x)
                back.setPixel(x, y, qRgba(x % 251, y % 241, (x ^ y) % 239, 255));
        for (int i = 0; i < 24; ++i) {
            const auto skin = folder / ("pixel_" + std::to_string(4 + i % 6) + "_v" + std::to_string(i));
            test::GeneratedSkin::write(skin, false, 27, 60);
            back.save(QString::fromStdString((skin / "back.png").string()), "PNG");
        }
    }
    test::TemporaryFolder folder;
};

void FramePickerFirstPaint(benchmark::State& state) {
    static BigSkins skins;
    ManualExecutor main;
    ThreadPool pool{2};
    InMemorySettingsStore settings;
    AnalyticsService analytics{settings, nullptr};
    DeviceViewerModel device{apptest::deviceWithoutADB(main, settings, analytics)};
    device.videoSize = Size{1080, 2400};
    AppearanceSettings look{Appearance{}, [](const Appearance&) {}};
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh service each time: nothing decoded yet.
        DeviceFrameService frames{main, pool, {skins.folder.path()}, SkinMaskStore({})};
        main.runUntil([&] { return frames.hasSkins().get(); }, std::chrono::seconds(10));
        state.ResumeTiming();
        FramePickerPopover picker(frames, look, device);
        picker.show();
        benchmark::DoNotOptimize(picker.grab());
        state.PauseTiming();
        picker.hide();
        state.ResumeTiming();
    }
}

void SkinPictureDecodedOnTheMainThread(benchmark::State& state) {
    static BigSkins skins;
    const QString file = QString::fromStdString((skins.folder / "pixel_4_v0" / "back.png").string());
    for (auto _ : state)
        benchmark::DoNotOptimize(QImage(file));
}

BENCHMARK(MotionTilesShown)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(MotionTilesHidden)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(StageMotionBackgroundAt30fps)->Unit(benchmark::kMillisecond);
BENCHMARK(FramePickerFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(SkinPictureDecodedOnTheMainThread)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    // Offscreen at device pixel ratio 2, as on a high-density screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
