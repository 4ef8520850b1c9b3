// The projects window's costs, each beside its peer measured in the same run:
// - reading a library of 1,000 bundles on a worker against the bare reads of the same
//   two files per bundle, and the one step the main thread takes (assigning the list and
//   rebuilding the grid's rows), which must stay well under a frame;
// - a card's still against the ffmpeg command line extracting the same frame at the same
//   size;
// - a search keystroke at 1,000 items against copying the list.
// Run pinned to two cores: taskset -c 0,1 build/test/bench/library_bench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QProcess>

#include <fstream>

#include "library/LibraryGrid.h"
#include "library/model/LibraryModel.h"
#include "library/model/LibraryScan.h"
#include "library/model/LibraryStills.h"
#include "media/project/MedialessBundle.h"
#include "media/project/RecordingThumbnail.h"
#include "model/project/edit/ProjectEdits.h"
#include "platform/TemporaryFolder.h"
#include "platform/core/ManualExecutor.h"

namespace {

using namespace mirovan;

QApplication& application() {
    static int argc = 1;
    static char name[] = "library_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

// 1,000 bundles with a meta.json and a project.json of a few slices each.
struct Library {
    Library() {
        for (int index = 0; index < 1000; ++index) {
            const ProjectBundle bundle =
                test::makeMedialessBundle(folder.path(), 30, {}, "Take " + std::to_string(index));
            ProjectMeta meta;
            meta.createdAt = {double(index)};
            meta.duration = 30;
            meta.deviceModel = index % 2 ? std::optional<std::string>("Pixel " + std::to_string(index % 9)) : std::nullopt;
            ProjectBundle::writeMeta(meta, bundle.metaFile());
            ProjectEdits edits;
            for (int slice = 0; slice < 6; ++slice)
                edits.slices.push_back(ClipSlice{.start = slice * 5.0, .end = slice * 5.0 + 4});
            ProjectBundle::writeEdits(edits, bundle.editsFile());
        }
    }
    static Library& shared() {
        static Library library;
        return library;
    }
    testing::TemporaryFolder folder;
};

void ScanLibraryOf1000(benchmark::State& state) {
    Library& library = Library::shared();
    for (auto _ : state)
        benchmark::DoNotOptimize(scanLibrary(library.folder.path()));
}
BENCHMARK(ScanLibraryOf1000)->Unit(benchmark::kMillisecond);

void BareReadsOf1000(benchmark::State& state) {
    Library& library = Library::shared();
    for (auto _ : state) {
        std::size_t bytes = 0;
        for (const auto& entry : std::filesystem::directory_iterator(library.folder.path()))
            for (const char* name : {"meta.json", "project.json"}) {
                std::ifstream in(entry.path() / name, std::ios::binary);
                bytes += std::string(std::istreambuf_iterator<char>(in), {}).size();
            }
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BareReadsOf1000)->Unit(benchmark::kMillisecond);

// What a reload costs the main thread: the list lands and the grid's rows are rebuilt.
void LandReloadOnMain(benchmark::State& state) {
    application();
    Library& library = Library::shared();
    const std::vector<LibraryItem> scanned = scanLibrary(library.folder.path());
    ManualExecutor main;
    LibraryStills stills(main, [](const ProjectBundle&, Size) { return std::optional<QImage>(); }, 1);
    LibraryGrid grid(stills, {[](auto&) {}, [](auto&) {}, [](auto&) {}});
    grid.resize(900, 600);
    for (auto _ : state) {
        std::vector<LibraryItem> items = scanned;
        grid.setItems(std::move(items));
    }
}
BENCHMARK(LandReloadOnMain)->Unit(benchmark::kMillisecond);

void SearchKeystrokeAt1000(benchmark::State& state) {
    Library& library = Library::shared();
    ManualExecutor main;
    LibraryModel model({main, main, library.folder.path(), [](auto&) {}, [](auto&) {}});
    model.items = scanLibrary(library.folder.path());
    const char* texts[] = {"p", "pi", "pix", "pixe", "pixel", "pixel 4"};
    std::size_t next = 0;
    for (auto _ : state) {
        model.search = texts[next++ % 6];
        benchmark::DoNotOptimize(model.filteredItems());
    }
}
BENCHMARK(SearchKeystrokeAt1000)->Unit(benchmark::kMicrosecond);

void CopyListOf1000(benchmark::State& state) {
    Library& library = Library::shared();
    const std::vector<LibraryItem> items = scanLibrary(library.folder.path());
    for (auto _ : state)
        benchmark::DoNotOptimize(std::vector<LibraryItem>(items));
}
BENCHMARK(CopyListOf1000)->Unit(benchmark::kMicrosecond);

// A bundle whose one segment is 4 s of a moving test pattern at 720 × 1560.
struct Recording {
    Recording() : bundle(test::makeMedialessBundle(folder.path(), 4, {}, "Still")) {
        QProcess ffmpeg;
        ffmpeg.start("ffmpeg", {"-y", "-v", "error", "-f", "lavfi", "-i", "testsrc2=size=720x1560:rate=30:duration=4",
                                "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-g", "30",
                                QString::fromStdString((bundle.recordingFolder() / "video-0.mov").string())});
        ffmpeg.waitForFinished(-1);
        bundle.writeSegments({VideoSegment{"video-0.mov", 0, 4, 720, 1560}});
    }
    static Recording& shared() {
        static Recording recording;
        return recording;
    }
    testing::TemporaryFolder folder;
    ProjectBundle bundle;
};

void CardStill(benchmark::State& state) {
    Recording& recording = Recording::shared();
    for (auto _ : state)
        benchmark::DoNotOptimize(recordingThumbnail(recording.bundle, LibraryStills::kMaximumSize));
}
BENCHMARK(CardStill)->Unit(benchmark::kMillisecond);

// The same middle frame at the same size, by the ffmpeg command line.
void FfmpegStill(benchmark::State& state) {
    Recording& recording = Recording::shared();
    const auto still = recordingThumbnail(recording.bundle, LibraryStills::kMaximumSize);
    std::filesystem::path segment;
    for (const auto& entry : std::filesystem::directory_iterator(recording.bundle.recordingFolder()))
        if (entry.path().extension() == ".mp4" || entry.path().extension() == ".mov")
            segment = entry.path();
    for (auto _ : state) {
        QProcess ffmpeg;
        ffmpeg.start("ffmpeg", {"-v", "error", "-ss", "2", "-i", QString::fromStdString(segment.string()), "-frames:v",
                                "1", "-s", QStringLiteral("%1x%2").arg(still->width()).arg(still->height()), "-f",
                                "rawvideo", "-pix_fmt", "bgra", "-"});
        ffmpeg.waitForFinished(-1);
        benchmark::DoNotOptimize(ffmpeg.readAllStandardOutput());
    }
}
BENCHMARK(FfmpegStill)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
