// The whole program opening its projects window on a library of 1,000 bundles and the
// hostile entries a library folder can hold (a FIFO meta.json, a link to /dev/zero, a
// 200 MB project.json, JSON nested 10,000 deep, a segment named "../x"), with the real
// main event loop and worker pool. Reported: the main thread's longest stall (the
// largest gap between ticks of a 1 ms timer) from opening the window until the grid
// holds every readable project, against the same timer's gaps while the loop idles.
// Each run checks that the grid is newest first and holds no hostile entry but the two
// readable ones (the oversized and the over-nested edits fall back to the recorded
// length).
// Run pinned to two cores: taskset -c 0,1 build/test/bench/library_program_bench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <fstream>
#include <sys/stat.h>

#include "app/AppTestSupport.h"
#include "app/MirovanApp.h"
#include "fakes/EventWaiting.h"
#include "library/LibraryGrid.h"
#include "library/LibraryView.h"
#include "media/project/MedialessBundle.h"
#include "platform/TemporaryFolder.h"
#include "platform/core/InMemorySecretStore.h"
#include "platform/core/InMemorySettingsStore.h"
#include "platform/core/ThreadPool.h"
#include "platform/qt/QtMainExecutor.h"
#include "services/CrashReporter.h"
#include "welcome/WelcomeView.h"

namespace {

using namespace mirovan;

constexpr int kProjects = 1000;

QApplication& application() {
    static int argc = 1;
    static char name[] = "library_program_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: the program's own objects outlive this function-static, and tearing
    // Qt down under them at exit crashes.
    static auto* app = new QApplication(argc, argv);
    return *app;
}

void writeMeta(const ProjectBundle& bundle, double createdAt) {
    ProjectMeta meta;
    meta.createdAt = {createdAt};
    meta.duration = 20;
    meta.videoSize = {320, 640};
    ProjectBundle::writeMeta(meta, bundle.metaFile());
}

struct HostileLibrary {
    testing::TemporaryFolder folder;
    std::filesystem::path root = folder / "Mirovan";

    HostileLibrary() {
        std::filesystem::create_directories(root);
        for (int index = 0; index < kProjects; ++index)
            writeMeta(test::makeMedialessBundle(root, 20, {}, "Project " + std::to_string(index)), 1000 + index);
        std::filesystem::create_directories(root / "Fifo.mirovan");
        ::mkfifo((root / "Fifo.mirovan" / "meta.json").c_str(), 0600);
        std::filesystem::create_directories(root / "Zero.mirovan");
        std::filesystem::create_symlink("/dev/zero", root / "Zero.mirovan" / "meta.json");
        const ProjectBundle huge = test::makeMedialessBundle(root, 7, {}, "Huge");
        writeMeta(huge, 10);
        std::ofstream(huge.url() / "project.json") << "{}";
        std::filesystem::resize_file(huge.url() / "project.json", 200 << 20);
        const ProjectBundle deep = test::makeMedialessBundle(root, 9, {}, "Deep");
        writeMeta(deep, 20);
        std::ofstream(deep.url() / "project.json") << std::string(10000, '[') << std::string(10000, ']');
        // A segment list naming a file outside its folder.
        const ProjectBundle escaping = test::makeMedialessBundle(root, 5, {}, "Escaping");
        writeMeta(escaping, 30);
        escaping.writeSegments({VideoSegment{"x.mp4", 0, 5, 320, 640}});
        const std::filesystem::path list = escaping.url() / "recording" / "segments.json";
        std::ifstream in(list);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        text.replace(text.find("x.mp4"), 5, "../x");
        std::ofstream(list, std::ios::trunc) << text;
    }
};

// The largest gap between ticks of a 1 ms timer while `until` is false, in ms.
double longestStall(const std::function<bool()>& until, int limitMs) {
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    ticker.start();
    apptest::pumpEventsUntil(until, std::chrono::milliseconds(limitMs));
    return static_cast<double>(longest) / 1e6;
}

void ProgramOpensTheLibrary(benchmark::State& state) {
    application();
    HostileLibrary library;
    for (auto _ : state) {
        QtMainExecutor main;
        ThreadPool pool(2, "Mirovan.BenchPool");
        InMemorySettingsStore settings;
        settings.setBool(WelcomeView::kSeenKey, true);
        InMemorySecretStore secrets;
        AnalyticsService analytics{settings, nullptr};
        CrashReporter crashes{settings};
        apptest::FakeOtherCopies otherCopies{main};
        AppModel::Platform platform{main,   pool, settings, secrets, analytics, {}, {}, nullptr, "", 0, {},
                                    apptest::adbNeverFound};
        platform.projectsFolder = library.root;
        MirovanApp app(AppDelegate::Services{platform, crashes, otherCopies, {}});
        app.launch({});
        longestStall([] { return false; }, 200);

        const double idle = longestStall([] { return false; }, 300);
        // Making and showing the window is timed apart: the reload starts once it is shown.
        QElapsedTimer opening;
        opening.start();
        app.openWindow("library");
        const double openMs = static_cast<double>(opening.nsecsElapsed()) / 1e6;
        auto* view = dynamic_cast<LibraryView*>(app.window("library")->findChild<QWidget*>());
        for (QWidget* child : app.window("library")->findChildren<QWidget*>())
            if (!view)
                view = dynamic_cast<LibraryView*>(child);
        const double stall =
            longestStall([&] { return view && view->grid().items().size() >= kProjects + 3; }, 20000);
        if (!view || view->grid().items().size() != kProjects + 3) {
            state.SkipWithError("the grid did not list every readable project");
            return;
        }
        const auto& items = view->grid().items();
        if (items.front().bundle.url().filename() != "Project 999.mirovan" ||
            items[kProjects - 1].bundle.url().filename() != "Project 0.mirovan" ||
            items.back().bundle.url().filename() != "Huge.mirovan") {
            state.SkipWithError("the grid is not newest first");
            return;
        }
        // Let the stills of the cards on screen decode, the escaping one included.
        const double stills = longestStall([] { return false; }, 1500);
        state.counters["main_stall_ms"] = stall;
        state.counters["stall_while_stills_ms"] = stills;
        state.counters["idle_gap_ms"] = idle;
        state.counters["open_window_ms"] = openMs;
    }
}
BENCHMARK(ProgramOpensTheLibrary)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
