// Sound against picture over a minute of playback in the real editor window, on the
// program's own event loop: a recording whose phone screen flashes white and whose sound
// clicks at 1 kHz half a second into every second plays through the window's preview (its
// pixel read back from the X server) and its sound output (recorded from a private
// PulseAudio null sink's monitor), both timed on the steady clock. Reported over all sixty
// seconds, the first included: the size of the flash − click offsets (median, p95, worst),
// how many lie within 45 ms (target: all), the first second's offset with its sign
// (positive: the picture late), and the longest the picture stood still once it moved.
// Run: xvfb-run -a -s "-screen 0 1600x1000x24" env QT_QPA_PLATFORM=xcb build/test/bench/editor_sync_bench
#include <benchmark/benchmark.h>

#include <xcb/xcb.h>

#include <QApplication>
#include <QEventLoop>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <numbers>
#include <optional>
#include <thread>
#include <vector>

#include "services/AnalyticsService.h"
#include "app/AppTestSupport.h"
#include "services/WallpaperProvider.h"
#include "editor/model/EditorModel.h"
#include "editor/model/EditorTestSupport.h"
#include "editor/timeline/ObserveModel.h"
#include "editor/window/EditorWindow.h"
#include "fakes/PrivatePulseServer.h"
#include "media/MediaTestSupport.h"
#include "media/project/OpenEditors.h"
#include "media/project/RecordedProject.h"
#include "media/scene/DeviceFrameService.h"
#include "media/scene/SkinMaskStore.h"
#include "model/look/AppearanceSettings.h"
#include "model/project/recording/ProjectMeta.h"
#include "platform/core/InMemorySettingsStore.h"
#include "platform/core/ThreadPool.h"
#include "platform/qt/QtMainExecutor.h"

namespace {

using namespace mirovan;

constexpr double kSeconds = 60;
constexpr double kMarkAt = 0.5;  // into each second: the flash and the click
constexpr double kFlashLength = 0.1;
constexpr int kVideoRate = 30;
constexpr int kSoundRate = 48000;

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Runs the event loop for `seconds`.
void pumpFor(double seconds) {
    QEventLoop loop;
    QTimer::singleShot(std::chrono::milliseconds(static_cast<int>(seconds * 1000)), &loop, &QEventLoop::quit);
    loop.exec();
}

// A minute of black phone screen that turns white for a tenth of a second half a second
// into each second, with a 10 ms click at the same moments. The first picture is dark, so
// the first flash is seen as well.
ProjectBundle flashAndClickProject(const std::filesystem::path& folder) {
    ProjectBundle bundle(folder / "Sync.mirovan");
    bundle.createRecordingDirectory();
    test::ffmpeg({"-f", "lavfi", "-i",
                  "color=c=black:size=160x320:rate=" + std::to_string(kVideoRate) +
                      ":duration=" + std::to_string(int(kSeconds)) +
                      ",drawbox=c=white:t=fill:enable='between(mod(t\\,1)\\," + std::to_string(kMarkAt) + "\\," +
                      std::to_string(kMarkAt + kFlashLength - 0.01) + ")'",
                  "-c:v", "libx264", "-pix_fmt", "yuv420p", "-g", "30",
                  (bundle.recordingFolder() / "video-0.mov").string()});
    bundle.writeSegments({VideoSegment{"video-0.mov", 0, kSeconds, 160, 320}});

    const auto frames = static_cast<std::int64_t>(kSeconds * kSoundRate);
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames) * 2, 0);
    for (std::int64_t i = 0; i < frames; ++i) {
        const double t = double(i) / kSoundRate;
        const double intoMark = std::fmod(t, 1.0) - kMarkAt;
        if (intoMark >= 0 && intoMark < 0.01) {
            const auto value = static_cast<std::int16_t>(20000 * std::sin(2 * std::numbers::pi * 1000 * intoMark));
            samples[static_cast<std::size_t>(2 * i)] = value;
            samples[static_cast<std::size_t>(2 * i + 1)] = value;
        }
    }
    std::ofstream(bundle.recordingFolder() / "audio.pcm", std::ios::binary)
        .write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
    bundle.writeTrackInfo(AudioTrackInfo{"audio.pcm", 0, kSoundRate, 2, frames}, "audio");

    RecordingLog log;
    for (int i = 0; i <= int(kSeconds * 10); ++i) {
        LiveSample sample;
        sample.time = i / 10.0;  // no pointer over the screen
        log.samples.push_back(sample);
    }
    bundle.writeLog(log);

    ProjectMeta meta;
    meta.createdAt = Date::now();
    meta.videoSize = {160, 320};
    meta.placement = {{800, 600}, {{300, 60}, {240, 480}}};
    meta.duration = kSeconds;
    ProjectBundle::writeMeta(meta, bundle.metaFile());
    ProjectBundle::writeEdits(test::plainEdits(kSeconds), bundle.editsFile());
    return bundle;
}

// What an editor window is made with, on the program's event loop rather than the tests'
// manual executor: a loop pumped by hand keeps the main thread spinning, and on a loaded
// machine the scheduler then takes it away for a tenth of a second at a time.
struct WindowServices {
    EditorWindow::Services services() {
        ProjectExporter::Services exporting{main, background, folder.path() / "Exports", nullptr, nullptr, nullptr};
        return {main, openEditors, frames, wallpaper, appearance, analytics, [](const ExportSummary&) {}, exporting,
                &settings};
    }

    editortest::Folder folder;
    QtMainExecutor main;
    ThreadPool background{2, "Mirovan.BenchBackground"};
    InMemorySettingsStore settings;
    apptest::RecordingAnalyticsClient analyticsClient;
    AnalyticsService analytics{settings, &analyticsClient};
    OpenEditors openEditors;
    DeviceFrameService frames{main, background, {}, SkinMaskStore({})};
    WallpaperProvider wallpaper{{main, background}};
    AppearanceSettings appearance{Appearance{}, [](const Appearance&) {}};
};

// Reads one pixel of the X screen every half millisecond or so on a connection of its
// own, keeping when its brightness crossed the middle upwards.
class FlashWatcher {
public:
    explicit FlashWatcher(QPoint at) : m_at(at) { m_thread = std::thread([this] { watch(); }); }
    ~FlashWatcher() { stop(); }
    std::vector<double> stop() {
        m_watching = false;
        if (m_thread.joinable())
            m_thread.join();
        return m_onsets;
    }

private:
    void watch() {
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection)) {
            xcb_disconnect(connection);
            return;
        }
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        bool bright = false;
        while (m_watching) {
            const auto cookie = xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root, int16_t(m_at.x()),
                                              int16_t(m_at.y()), 1, 1, ~0u);
            xcb_get_image_reply_t* reply = xcb_get_image_reply(connection, cookie, nullptr);
            const double at = steadySeconds();
            if (reply && xcb_get_image_data_length(reply) >= 3) {
                const uint8_t* pixel = xcb_get_image_data(reply);
                const int level = (pixel[0] + pixel[1] + pixel[2]) / 3;
                if (!bright && level > 128)
                    m_onsets.push_back(at);
                bright = level > 128;
            }
            free(reply);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        xcb_disconnect(connection);
    }

    QPoint m_at;
    std::atomic<bool> m_watching{true};
    std::vector<double> m_onsets;
    std::thread m_thread;
};

// When each click played, by the programme's second it belongs to: the first loud sample
// after a quiet half second, counted on from the first click by the samples between them.
// The monitor's timing settles with the sink at the start of a stream (its latency is
// stale for a second or so), so a click is timed by the first click from it on whose
// timing agrees with the next one's, the samples between them running on without a gap.
std::map<int, double> clicksBySecond(const MonitorRecording& recording) {
    std::vector<std::size_t> loud;  // the first sample of each click
    for (std::size_t i = 0; i < recording.samples.size(); ++i)
        if (std::abs(recording.samples[i]) >= 0.1 &&
            (loud.empty() || double(i - loud.back()) / MonitorRecording::rate > 0.5))
            loud.push_back(i);
    // Each click's offset between the monitor's timing and its sample count.
    std::vector<double> offsets;
    for (std::size_t i : loud)
        offsets.push_back(recording.playedAt(i) - double(i) / MonitorRecording::rate);
    std::map<int, double> clicks;
    for (std::size_t k = 0; k < loud.size(); ++k) {
        std::size_t settled = k;
        while (settled + 1 < loud.size() && std::abs(offsets[settled] - offsets[settled + 1]) > 0.002)
            ++settled;
        const auto second = std::lround(double(loud[k] - loud.front()) / MonitorRecording::rate);
        clicks[static_cast<int>(second)] = double(loud[k]) / MonitorRecording::rate + offsets[settled];
    }
    return clicks;
}

// When each flash was seen, by the programme's second it belongs to: the playhead set last
// before it showed lies within the flash's tenth of a second.
std::map<int, double> flashesBySecond(const std::vector<double>& onsets,
                                      const std::vector<std::pair<double, double>>& playheads) {
    std::map<int, double> flashes;
    for (double shown : onsets) {
        const auto after = std::lower_bound(playheads.begin(), playheads.end(), std::pair{shown, -1.0});
        if (after == playheads.begin())
            continue;
        flashes.emplace(static_cast<int>(std::lround(std::prev(after)->second - kMarkAt)), shown);
    }
    return flashes;
}

// Where the preview shows the phone's screen: the middle of the pixels that are white at
// the flash and dark between flashes.
std::optional<QPoint> flashingPoint(const QImage& flash, const QImage& dark) {
    std::vector<int> xs, ys;
    for (int y = 0; y < flash.height(); ++y)
        for (int x = 0; x < flash.width(); ++x)
            if (qGray(flash.pixel(x, y)) > 200 && qGray(dark.pixel(x, y)) < 60) {
                xs.push_back(x);
                ys.push_back(y);
            }
    if (xs.size() < 100)
        return std::nullopt;
    std::nth_element(xs.begin(), xs.begin() + xs.size() / 2, xs.end());
    std::nth_element(ys.begin(), ys.begin() + ys.size() / 2, ys.end());
    return QPoint(xs[xs.size() / 2], ys[ys.size() / 2]);
}

QImage screenPicture(const QWidget& window) {
    return window.screen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

void BM_SoundAndPictureOverAMinute(benchmark::State& state) {
    // The sound server comes first: Qt's sound engine connects once, at its first use.
    PrivatePulseServer server;
    apptest::ensureApplication();
    if (!server.isRunning() || QGuiApplication::platformName() != "xcb") {
        state.SkipWithError("needs pulseaudio and an X server (xvfb-run, QT_QPA_PLATFORM=xcb)");
        return;
    }
    WindowServices fixture;
    const ProjectBundle bundle = flashAndClickProject(fixture.folder.path());
    EditorWindow window(fixture.services(), bundle.url());
    window.resize(1200, 900);
    window.move(0, 0);
    window.show();
    pumpFor(2.0);
    EditorModel& editor = *window.model();
    editor.setPlayhead(kMarkAt - 0.3);
    pumpFor(1.5);
    const QImage dark = screenPicture(window);
    editor.setPlayhead(1 + kMarkAt + kFlashLength / 2);
    pumpFor(1.5);
    const QImage flash = screenPicture(window);
    const auto at = flashingPoint(flash, dark);
    if (!at) {
        state.SkipWithError("no flashing phone screen in the preview");
        return;
    }
    editor.setPlayhead(0);
    pumpFor(1.0);

    std::map<int, double> flashes;
    std::vector<std::pair<double, double>> playheads;  // steady clock, playhead set then
    playheads.reserve(10000);
    for (auto _ : state) {
        const MonitorRecording recording = server.record(kSeconds + 3, [&] {
            FlashWatcher watcher(*at);
            QEventLoop loop;
            auto moved = observeModel(editor.playhead(), [&](double t) { playheads.emplace_back(steadySeconds(), t); });
            auto ended = observeModel(editor.playback().isPlaying(), [&](bool playing) {
                if (!playing)
                    loop.quit();
            });
            QTimer::singleShot(std::chrono::seconds(int(kSeconds) + 5), &loop, &QEventLoop::quit);
            playheads.emplace_back(steadySeconds(), editor.playhead().get());
            editor.playback().play();
            loop.exec();
            flashes = flashesBySecond(watcher.stop(), playheads);
        });
        const std::map<int, double> clicks = clicksBySecond(recording);

        std::vector<double> apart;  // |flash − click|, ms
        for (const auto& [second, shown] : flashes)
            if (const auto click = clicks.find(second); click != clicks.end())
                apart.push_back(std::abs(shown - click->second) * 1000);
        std::sort(apart.begin(), apart.end());
        // Once the picture moves, the longest it stood still.
        double longestStill = 0;
        for (std::size_t i = 2; i < playheads.size(); ++i)
            longestStill = std::max(longestStill, playheads[i].first - playheads[i - 1].first);
        const auto firstFlash = flashes.find(0);
        const auto firstClick = clicks.find(0);
        state.counters["paired"] = double(apart.size());
        state.counters["flashes"] = double(flashes.size());
        state.counters["clicks"] = double(clicks.size());
        state.counters["within_45ms"] =
            double(std::count_if(apart.begin(), apart.end(), [](double ms) { return ms <= 45; }));
        if (!apart.empty()) {
            state.counters["median_ms"] = apart[apart.size() / 2];
            state.counters["p95_ms"] = apart[std::min(apart.size() - 1, apart.size() * 95 / 100)];
            state.counters["worst_ms"] = apart.back();
        }
        if (firstFlash != flashes.end() && firstClick != clicks.end())
            state.counters["first_ms"] = (firstFlash->second - firstClick->second) * 1000;
        state.counters["longest_still_ms"] = longestStill * 1000;
    }
    window.model()->close();
}

BENCHMARK(BM_SoundAndPictureOverAMinute)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
