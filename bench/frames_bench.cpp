// Phone frames: making the masks of a full-size emulator skin (1440 × 3040 background,
// 1344 × 2992 overlay), which runs off the main thread once per skin and picture version,
// and finding the skins at start-up, which runs before the first window is shown.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "media/scene/DeviceFrameService.h"
#include "media/scene/SkinMaskStore.h"
#include "platform/core/ManualExecutor.h"
#include "platform/core/ThreadPool.h"

namespace {

using namespace mirovan;
namespace fs = std::filesystem;

// Creates a new, uniquely named folder on each call. Removing it is left to the caller, and the
// process aborts if it can't be created.
fs::path temporaryFolder() {
    std::string pattern = (fs::temp_directory_path() / "mirovan-frames-bench-XXXXXX").string();
    // mkdtemp replaces the six trailing X characters in place, so it needs the string's own
    // writable buffer; afterwards `pattern` holds the real path.
    if (!::mkdtemp(pattern.data()))
        std::abort();
    return pattern;
}

// A phone body with rounded corners and side buttons, a see-through screen and a camera
// dot, plus an overlay with rounded screen corners and a camera disc.
void writeFullSizeSkin(const fs::path& folder) {
    fs::create_directories(folder);
    QImage back(1440, 3040, QImage::Format_ARGB32_Premultiplied);
    // A QImage of a given size starts with uninitialised pixels, so it has to be filled before
    // anything is blended onto it.
    back.fill(Qt::transparent);
    {
        QPainter painter(&back);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(40, 40, 46));
        painter.drawRoundedRect(QRectF(24, 24, 1392, 2992), 160, 160);
        // The body's right edge is at 24 + 1392 = 1416 and the button spans 1410 to 1430, so it
        // overlaps the body by 6 pixels and sticks out by 14.
        painter.drawRect(QRectF(1410, 600, 20, 300));
        // Clear mode makes the covered pixels transparent whatever the brush colour; without the
        // switch back to SourceOver below, the camera dot would erase too.
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.drawRoundedRect(QRectF(48, 24 + 24, 1344, 2944), 120, 120);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setBrush(QColor(10, 10, 10));
        painter.drawEllipse(QPointF(720, 110), 28, 28);
    }
    // The painter's block has closed by now, so painting on the image has ended before it is
    // saved.
    back.save(QString::fromStdString((folder / "back.png").string()));

    QImage overlay(1344, 2992, QImage::Format_ARGB32_Premultiplied);
    // Starts fully opaque; clearing the rounded rectangle then leaves black only in the four
    // corners, and the disc is added afterwards.
    overlay.fill(Qt::black);
    {
        QPainter painter(&overlay);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.setBrush(Qt::black);
        painter.drawRoundedRect(QRectF(0, 0, 1344, 2992), 120, 120);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.drawEllipse(QPointF(672, 62), 30, 30);
    }
    overlay.save(QString::fromStdString((folder / "overlay.png").string()));

    // The stream is a temporary, destroyed at the end of this statement, so the layout is flushed
    // and closed before a caller loads the skin.
    std::ofstream(folder / "layout") << "parts { portrait { background { image back.png } foreground { mask overlay.png } }\n"
                                        "  device { display { width 1344 height 2992 corner_radius 120 } } }\n"
                                        "layouts { portrait { width 1440 height 3040\n"
                                        "  part1 { name portrait x 0 y 0 } part2 { name device x 48 y 24 } } }\n";
}

// Google Benchmark may call this function several times while it settles the iteration count, so
// each call builds and removes its own skin. That work stays outside the timed loop.
void BM_GenerateMasksFullSizeSkin(benchmark::State& state) {
    const fs::path root = temporaryFolder();
    writeFullSizeSkin(root / "skins/pixel_bench");
    const DeviceSkin skin = *DeviceSkin::load("pixel_bench", root / "skins/pixel_bench");
    const SkinMaskStore store(root / "cache");
    for (auto _ : state)
        benchmark::DoNotOptimize(store.generateMasks(skin));
    fs::remove_all(root);
}
BENCHMARK(BM_GenerateMasksFullSizeSkin)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadCachedMasksFullSizeSkin(benchmark::State& state) {
    const fs::path root = temporaryFolder();
    writeFullSizeSkin(root / "skins/pixel_bench");
    const DeviceSkin skin = *DeviceSkin::load("pixel_bench", root / "skins/pixel_bench");
    const SkinMaskStore store(root / "cache");
    // Runs once, untimed, with the same store and skin that the loop then queries.
    store.generateMasks(skin);
    for (auto _ : state)
        benchmark::DoNotOptimize(store.cachedMasks(skin));
    fs::remove_all(root);
}
BENCHMARK(BM_ReadCachedMasksFullSizeSkin)->Unit(benchmark::kMillisecond)->UseRealTime();

// Start-up discovery over an SDK-like root: open skins, foldables with two variants, and
// watch skins that are skipped. Only layouts are read; pictures are only checked.
void BM_DiscoverSkinsAtStartUp(benchmark::State& state) {
    const fs::path root = temporaryFolder();
    const fs::path skins = root / "skins";
    const auto layout = [](const fs::path& folder) {
        fs::create_directories(folder);
        std::ofstream(folder / "back.png") << "x";
        std::ofstream(folder / "mask.png") << "x";
        std::ofstream(folder / "layout")
            << "parts { portrait { background { image back.png } foreground { mask mask.png } }\n"
               "  device { display { width 1080 height 2400 corner_radius 90 } } }\n"
               "layouts { portrait { width 1200 height 2600 event { EV_SW:0 1 }\n"
               "  part1 { name portrait x 0 y 0 } part2 { name device x 60 y 100 } } }\n";
    };
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        // Every fifth index becomes a foldable with two layout folders: for 40, indices 0, 5 … 35
        // give 8 foldables and 16 folders, beside 32 plain skins.
        if (i % 5 == 0) {
            layout(skins / ("pixel_" + std::to_string(i) + "_fold") / "default");
            layout(skins / ("pixel_" + std::to_string(i) + "_fold") / "closed");
        } else {
            layout(skins / ("pixel_" + std::to_string(i)));
        }
    }
    layout(skins / "wearos_small_round");
    ManualExecutor main;
    ThreadPool pool(1);
    for (auto _ : state) {
        // A new service per iteration makes discovery start over; its construction and destruction
        // are timed too. The first root is never created, so a missing folder is part of the
        // measured case.
        DeviceFrameService service(main, pool, {root / "missing", skins}, SkinMaskStore(root / "cache"));
        benchmark::DoNotOptimize(service.skins().get().size());
    }
    // Counts both variants of a foldable and leaves out the watch skin: 40 gives 48, 200 gives
    // 240. The division matches the loop above exactly only when the argument is a multiple of 5.
    state.counters["skins"] = static_cast<double>(count + count / 5);
    fs::remove_all(root);
}
BENCHMARK(BM_DiscoverSkinsAtStartUp)->Arg(40)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
