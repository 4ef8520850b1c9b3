// Exporting a project and playing it back, on a recording of phone size (1080 × 2340 at
// 60 fps, a moving test pattern encoded as the recorder encodes a phone) under the default look:
// - the whole export of 10 s (and of 3 s and 30 s, and HEVC of 10 s, 3 s and 30 s: the memory must
//   not grow with the length) at portrait 1080p H.264, 30 fps, and the recording done card's
//   export of 10 s (the recorder's own edits, as recorded, 60 fps), against the bare encoder writing
//   the same frames (the ones the export hands its encoder, drawn again beforehand) with
//   the same settings, in turn: export, encoder, export, … three encoder runs, each set
//   against the mean of the exports before and after it ("ratio": the median of those
//   three, export frames per second over the encoder's, the goal at least 0.9;
//   "lowest_ratio" the lowest of them; "export_drift" and "encoder_drift" how far each
//   one's runs spread), which "same_video" checks: 1 when all of them wrote the same video
//   stream (x264's output depends on its thread count, which follows the cores the process
//   may use: moving the process to other cores midway gives 0), and
//   the longest the main thread is kept busy at once while it runs ("main_turn_ms", goal
//   at most 50: the call that starts the export, then every turn of the main executor);
//   CPU time and page faults per frame of both show where the difference goes, and the
//   most the export added to the process's resident memory ("peak_mib", goal at most 300),
//   and the movie's size ("size_mib");
// - the most an export reading that recording can reach on the same cores: the bare encoder
//   with the recording read beside it as the export reads it, nothing drawn ("ratio" over
//   the bare encoder alone, in turn as above);
// - cancelling an export midway: the time until the exporter is idle again, against the
//   export's time per frame in the same run ("ratio", goal at most 1), and whether the
//   partial movie is gone ("removed"), with the cancel call's own time ("cancel_call_ms")
//   and the time the host took from the cores meanwhile ("stolen_ms", in 10 ms ticks);
// - drawing alone: the export's frames drawn and converted with no encoder, CPU per frame, at
//   portrait 1080p and for the done card's export;
// - the first frame of an export against the next one (the phone's pictures are made once);
// - the playback worker drawing 1280 × 720 preview frames: p95 of the time per frame
//   (goal at most 16.7 ms), against the p95 of decoding alone.
// Run pinned to two cores: taskset -c 0,1 build/test/bench/export_bench (every thread is held
// there, x265's too).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <QGuiApplication>

#include "HeldAffinity.h"
#include "PhoneRecordingBundle.h"
#include "StolenTime.h"
#include "fakes/PeakMemory.h"
#include "media/project/ExportFrames.h"
#include "media/project/ExportJob.h"
#include "media/project/ExportScreenPictures.h"
#include "media/project/MovieWriter.h"
#include "media/project/PlaybackWorker.h"
#include "media/project/ProjectExporter.h"
#include "media/project/ProjectRenderer.h"
#include "media/scene/BackgroundPictureSource.h"
#include "media/scene/DeviceFrameService.h"
#include "media/scene/RenderGeometry.h"
#include "media/scene/SkinMaskStore.h"
#include "platform/core/AllocatorArenas.h"
#include "platform/core/ManualExecutor.h"
#include "platform/core/SerialExecutor.h"
#include "platform/core/ThreadPool.h"

namespace {

using namespace mirovan;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path scratch() {
    static const fs::path folder = [] {
        auto path = fs::temp_directory_path() / ("mirovan-export-bench-" + std::to_string(::getpid()));
        fs::create_directories(path);
        return path;
    }();
    return folder;
}

double seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// CPU seconds this process (every thread, no children) has used so far.
double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto toSeconds = [](timeval t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return toSeconds(usage.ru_utime) + toSeconds(usage.ru_stime);
}

// Page faults this process has taken so far (each a fresh page of memory touched).
long processPageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

ProjectEdits editsFor(double duration) { return bench::portraitEdits(duration); }

ProjectBundle recordedBundle(const std::string& name, double duration, bool asRecorded = false) {
    return bench::phoneRecordingBundle(scratch(), name, duration, asRecorded);
}

// An exporter of its own, with the main thread pumped by the caller.
struct ExportBench {
    ManualExecutor main;
    ThreadPool background{2, "Export.Bench"};
    DeviceFrameService frames{main, main, {}, SkinMaskStore({})};
    BackgroundPictureSource backdrop{[] { return WallpaperPicture{}; }};
    fs::path folder = scratch() / "exports";
    ProjectExporter exporter{ProjectExporter::Services{main, background, folder, {}, {}, {}}, {}};

    bool waitUntilSettled() {
        return main.runUntil([&] { return !exporter.state().isBusy(); }, std::chrono::minutes(10));
    }
    // Pumps the main executor until `done`, each pump timed; returns the longest. Idle,
    // it looks again every few milliseconds, as the executor's own wait does: looking
    // thousands of times a second took a few per cent of the two cores the export runs on.
    double pumpTimingTurns(const std::function<bool()>& done) {
        double longest = 0;
        while (!done()) {
            if (!main.hasReadyWork()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                continue;
            }
            const auto start = Clock::now();
            main.runUntilIdle();
            longest = std::max(longest, seconds(start));
        }
        return longest;
    }
};

const ExportSettings kPortrait1080{RecordingFrameRate::thirty, RecordingResolution::p1080, RecordingFormat::h264};

struct EncodeRate {
    double framesPerSecond = 0;
    double cpuMsPerFrame = 0;
    double pageFaultsPerFrame = 0;
    double peakMib = 0;
};

// The encoder alone on exactly the frames the export handed its encoder: drawn again
// the export's way (`ExportFrames` over an equal renderer) before the clock starts, then
// encoded with the export's settings into `output`. It runs at the priority the export
// gives its encoder, so that other processes on the same cores take as much from both.
// With `readingBeside`, the recording is read meanwhile as the export reads it (decoded
// and its changes found, on the export's reading thread at the export's priority), a
// picture taken for each frame and thrown away: an export that drew nothing.
EncodeRate bareEncoderRateHere(const ProjectBundle& bundle, int frameCount, ExportSettings settings,
                               const fs::path& output, bool readingBeside) {
    const ProjectContent content = ProjectContent::load(bundle);
    ManualExecutor main;
    DeviceFrameService frameService{main, main, {}, SkinMaskStore({})};
    const ProjectEdits edits = ProjectBundle::readEdits(bundle.editsFile());
    const ResolvedFrame look = resolveProjectFrame(content, edits.look, frameService);
    // The movie's size as the exporter works it out.
    const auto size = *outputSize(settings.resolution, renderCanvasSize(edits.aspect, content.meta.placement.stage),
                                  content.meta.backingScale);
    auto renderer =
        ProjectRenderer::make(content, edits, look, {}, nullptr, false, {double(size.width), double(size.height)});
    fs::remove(output);
    const int fps = settings.framesPerSecond();
    MovieWriter writer(output, size.width, size.height, settings.format, fps, false);
    renderer->reset(0);
    std::vector<FramePtr> frames;
    {
        // Gone before the clock starts, with the pictures it reads ahead.
        ExportFrames drawn(content, edits, *renderer, writer, fps);
        for (int i = 0; i < frameCount; ++i) {
            frames.push_back(writer.makeEncoderFrame());
            drawn.draw(i, *frames.back(), [] { return false; });
        }
    }
    std::optional<ExportScreenPictures> reading;
    if (readingBeside)
        reading.emplace(ExportFrames::firstPicture(content, edits), renderer->timeline(), fps,
                        ThreadPriority::ofThisThread().loweredBy(ExportJob::kPreparingNiceness));
    const auto start = Clock::now();
    const double cpuBefore = processCpuSeconds();
    const long faultsBefore = processPageFaults();
    const double peak = testing::peakMegabytesOf([&] {
        writer.start();
        for (int i = 0; i < frameCount; ++i) {
            if (reading)
                reading->next();
            writer.appendFrame(*frames[static_cast<size_t>(i)], i);
        }
        writer.finish();
    });
    return {frameCount / seconds(start), (processCpuSeconds() - cpuBefore) * 1000 / frameCount,
            double(processPageFaults() - faultsBefore) / frameCount, peak};
}

EncodeRate bareEncoderRate(const ProjectBundle& bundle, int frameCount, ExportSettings settings, const fs::path& output,
                           bool readingBeside = false) {
    EncodeRate rate;
    SerialExecutor encoding("Bench.Encode", ThreadPriority::ofThisThread().loweredBy(ExportJob::kEncoderNiceness));
    encoding.post([&] { rate = bareEncoderRateHere(bundle, frameCount, settings, output, readingBeside); });
    encoding.waitUntilIdle();
    return rate;
}

// The MD5 of a movie's video packets, as ffmpeg copies them out.
std::string videoDigest(const fs::path& movie) {
    const std::string command = "ffmpeg -nostdin -v error -i '" + movie.string() + "' -map 0:v:0 -c copy -f md5 -";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string digest;
    char buffer[128];
    while (pipe && fgets(buffer, sizeof buffer, pipe.get()))
        digest += buffer;
    return digest;
}

// What one whole export measured, or why it failed.
struct ExportRun {
    double framesPerSecond = 0;
    double firstReport = 0;
    double cpuMsPerFrame = 0;
    double pageFaultsPerFrame = 0;
    double mainTurn = 0;
    double peakMib = 0;
    fs::path movie;
    std::optional<std::string> failure;
};

// One whole export of `bundle` at `settings`, `frameCount` frames, its movie moved to
// `name` in the scratch folder.
ExportRun exportOnce(const ProjectBundle& bundle, ExportSettings settings, int frameCount, const std::string& name) {
    ExportRun run;
    ExportBench bench;
    fs::remove_all(bench.folder);
    // The kernel's high-water mark is reset here; read once the export has finished.
    std::ofstream("/proc/self/clear_refs") << "5";
    const long residentBefore = testing::statusKilobytes("VmRSS:");
    const auto start = Clock::now();
    const double cpuBefore = processCpuSeconds();
    const long faultsBefore = processPageFaults();
    bench.exporter.exportProject(bundle, std::nullopt, settings, bench.frames, bench.backdrop);
    run.mainTurn = seconds(start);
    // What is paid once per export (opening the sources, mixing the sound, the
    // encoder's start, the phone's shadow) shows as the time to the first report.
    const auto busy = [&] { return bench.exporter.state().isBusy(); };
    run.mainTurn =
        std::max(run.mainTurn, bench.pumpTimingTurns([&] { return bench.exporter.state().progress > 0 || !busy(); }));
    run.firstReport = seconds(start);
    run.mainTurn = std::max(run.mainTurn, bench.pumpTimingTurns([&] { return !busy(); }));
    if (bench.exporter.state().kind != ProjectExporter::State::Kind::finished) {
        run.failure = bench.exporter.state().message;
        return run;
    }
    run.framesPerSecond = frameCount / seconds(start);
    run.peakMib = double(testing::statusKilobytes("VmHWM:") - residentBefore) / 1024;
    run.cpuMsPerFrame = (processCpuSeconds() - cpuBefore) * 1000 / frameCount;
    run.pageFaultsPerFrame = double(processPageFaults() - faultsBefore) / frameCount;
    run.movie = scratch() / (name + bench.exporter.state().url.extension().string());
    fs::rename(bench.exporter.state().url, run.movie);
    return run;
}

// How many times the bare encoder runs in one benchmark, each time between two exports.
constexpr int kRounds = 3;

// How far the frames a second of `runs` spread, slowest to fastest, over their mean.
template <typename Run>
double spread(const std::vector<Run>& runs) {
    const auto [slowest, quickest] = std::ranges::minmax(runs, {}, &Run::framesPerSecond);
    double mean = 0;
    for (const Run& run : runs)
        mean += run.framesPerSecond / double(runs.size());
    return mean > 0 ? (quickest.framesPerSecond - slowest.framesPerSecond) / mean : 0;
}

// The middle one of `values`.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The whole export of `bundle` at `settings`, `state.range(0)` seconds long, and the bare
// encoder on its frames, in turn: export, encoder, export, … `kRounds` times, ending with an
// export. This shared machine's speed swings by as much as half between runs seconds apart
// (one decode of the same file took 1.1 to 1.9 s in consecutive runs), so each encoder run
// is set against the mean of the exports just before and after it, and "ratio" is the
// median of those. The first export, in a process that has exported nothing yet, gives the
// memory and the one-time cost.
void exportMovie(benchmark::State& state, const ProjectBundle& bundle, ExportSettings settings) {
    const int kFrames = static_cast<int>(state.range(0)) * settings.framesPerSecond();
    std::vector<ExportRun> exports;
    std::vector<EncodeRate> encoders;
    std::vector<fs::path> movies;
    for (auto _ : state) {
        for (int round = 0; round <= kRounds; ++round) {
            const std::string suffix = std::to_string(round);
            exports.push_back(exportOnce(bundle, settings, kFrames, "exported-" + suffix));
            if (const auto& failure = exports.back().failure) {
                state.SkipWithError(failure->c_str());
                return;
            }
            movies.push_back(exports.back().movie);
            if (round == kRounds)
                break;
            movies.push_back(scratch() / ("bare-" + suffix + exports.back().movie.extension().string()));
            encoders.push_back(bareEncoderRate(bundle, kFrames, settings, movies.back()));
        }
    }
    const ExportRun& first = exports.front();
    // 1 when the encoder alone wrote every export's very video stream: the same frames in.
    const std::string encoded = videoDigest(movies.back());
    state.counters["same_video"] =
        std::all_of(movies.begin(), movies.end(), [&](const fs::path& movie) { return videoDigest(movie) == encoded; });
    std::vector<double> ratios, ours, theirs, cpu, encoderCpu;
    for (std::size_t round = 0; round < encoders.size(); ++round) {
        const double around = (exports[round].framesPerSecond + exports[round + 1].framesPerSecond) / 2;
        ratios.push_back(around / std::max(encoders[round].framesPerSecond, 1e-9));
        ours.push_back(around);
        theirs.push_back(encoders[round].framesPerSecond);
        cpu.push_back((exports[round].cpuMsPerFrame + exports[round + 1].cpuMsPerFrame) / 2);
        encoderCpu.push_back(encoders[round].cpuMsPerFrame);
    }
    state.counters["ratio"] = median(ratios);
    state.counters["lowest_ratio"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["fps"] = median(ours);
    state.counters["encoder_fps"] = median(theirs);
    state.counters["export_drift"] = spread(exports);
    state.counters["encoder_drift"] = spread(encoders);
    // Where the time goes: CPU per frame of the exports and of the encoder alone.
    state.counters["cpu_ms_per_frame"] = median(cpu);
    state.counters["encoder_cpu_ms_per_frame"] = median(encoderCpu);
    state.counters["page_faults_per_frame"] = first.pageFaultsPerFrame;
    state.counters["encoder_page_faults_per_frame"] = encoders.front().pageFaultsPerFrame;
    state.counters["first_report_ms"] = first.firstReport * 1000;
    state.counters["main_turn_ms"] = std::ranges::max(exports, {}, &ExportRun::mainTurn).mainTurn * 1000;
    // What the export added to the process's resident memory at its peak (goal at most 300).
    state.counters["peak_mib"] = first.peakMib;
    state.counters["encoder_peak_mib"] = encoders.front().peakMib;
    state.counters["size_mib"] = double(fs::file_size(first.movie)) / (1024 * 1024);
}

// A project of `state.range(0)` seconds at portrait 1080p, 30 fps, in `format`.
void exportPortrait1080p(benchmark::State& state, RecordingFormat format) {
    const ProjectBundle bundle =
        recordedBundle("Export-" + std::to_string(state.range(0)), static_cast<double>(state.range(0)));
    exportMovie(state, bundle, {RecordingFrameRate::thirty, RecordingResolution::p1080, format});
}

void BM_ExportPortrait1080pH264(benchmark::State& state) { exportPortrait1080p(state, RecordingFormat::h264); }
void BM_ExportPortrait1080pHevc(benchmark::State& state) { exportPortrait1080p(state, RecordingFormat::hevc); }

// The recording done card's export: the recording just made, under the recorder's own
// edits, at the default look's export settings (as recorded, 60 fps, H.264).
void BM_QuickExport(benchmark::State& state) {
    const ProjectBundle bundle =
        recordedBundle("Quick-" + std::to_string(state.range(0)), static_cast<double>(state.range(0)), true);
    const Appearance look;
    exportMovie(state, bundle, {look.exportFrameRate, look.exportResolution, look.exportFormat});
}

// The most an export that reads the recording can reach on these cores: the bare encoder
// with the recording read beside it, against the bare encoder alone, in turn: alone,
// beside, alone, … `kRounds` times, ending alone; "ratio" the median of each run beside
// over the mean of the runs alone around it.
void readingCeiling(benchmark::State& state, const ProjectBundle& bundle, ExportSettings settings) {
    const int kFrames = static_cast<int>(state.range(0)) * settings.framesPerSecond();
    std::vector<EncodeRate> alone, beside;
    for (auto _ : state) {
        for (int round = 0; round <= kRounds; ++round) {
            const std::string suffix = std::to_string(round);
            alone.push_back(bareEncoderRate(bundle, kFrames, settings, scratch() / ("alone-" + suffix + ".mp4")));
            if (round < kRounds)
                beside.push_back(
                    bareEncoderRate(bundle, kFrames, settings, scratch() / ("beside-" + suffix + ".mp4"), true));
        }
    }
    std::vector<double> ratios, cpu, aloneCpu;
    for (std::size_t round = 0; round < beside.size(); ++round) {
        ratios.push_back(2 * beside[round].framesPerSecond /
                         (alone[round].framesPerSecond + alone[round + 1].framesPerSecond));
        cpu.push_back(beside[round].cpuMsPerFrame);
        aloneCpu.push_back(alone[round].cpuMsPerFrame);
    }
    state.counters["ratio"] = median(ratios);
    state.counters["lowest_ratio"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["cpu_ms_per_frame"] = median(cpu);
    state.counters["encoder_cpu_ms_per_frame"] = median(aloneCpu);
}

void BM_ReadingCeilingPortrait1080pH264(benchmark::State& state) {
    readingCeiling(state, recordedBundle("Export-" + std::to_string(state.range(0)), double(state.range(0))),
                   kPortrait1080);
}
void BM_ReadingCeilingQuickExport(benchmark::State& state) {
    const Appearance look;
    readingCeiling(state, recordedBundle("Quick-" + std::to_string(state.range(0)), double(state.range(0)), true),
                   {look.exportFrameRate, look.exportResolution, look.exportFormat});
}

void BM_CancelExport(benchmark::State& state) {
    constexpr double kDuration = 10;
    const ProjectBundle bundle = recordedBundle("Cancel", kDuration);
    const int frameCount = static_cast<int>(kDuration * 30);
    double latency = 0, cancelCall = 0, frameTime = 0, stolen = 0;
    bool removed = false;
    for (auto _ : state) {
        ExportBench bench;
        fs::remove_all(bench.folder);
        bench.exporter.exportProject(bundle, std::nullopt, kPortrait1080, bench.frames, bench.backdrop);
        const auto reached = [&](int frame) {
            return bench.main.runUntil([&] { return bench.exporter.state().progress * frameCount >= frame - 0.5; },
                                       std::chrono::minutes(5));
        };
        // The time per frame of this export, from two progress reports 30 frames apart.
        reached(15);
        const auto from = Clock::now();
        reached(45);
        frameTime = seconds(from) / 30;
        const fs::path movie = bench.folder / "Cancel.mp4";
        const double stolenBefore = stolenMilliseconds();
        const auto start = Clock::now();
        bench.exporter.cancel();
        cancelCall = seconds(start);
        bench.waitUntilSettled();
        latency = seconds(start);
        stolen = stolenMilliseconds() - stolenBefore;
        removed = bench.exporter.state().kind == ProjectExporter::State::Kind::idle && !fs::exists(movie);
    }
    state.counters["latency_ms"] = latency * 1000;
    state.counters["frame_ms"] = frameTime * 1000;
    state.counters["ratio"] = frameTime > 0 ? latency / frameTime : 0;
    state.counters["removed"] = removed ? 1 : 0;
    // The host's share of the wait, in whole clock ticks: a late cancel with time stolen
    // meanwhile was the virtual machine's, not the export's.
    state.counters["stolen_ms"] = stolen;
    state.counters["cancel_call_ms"] = cancelCall * 1000;
}

double p95(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[std::min(values.size() - 1, values.size() * 95 / 100)];
}

void BM_PlaybackWorker1280x720(benchmark::State& state) {
    constexpr double kDuration = 3;
    const ProjectBundle bundle = recordedBundle("Playback", kDuration);
    const ProjectContent content = ProjectContent::load(bundle);
    ManualExecutor main;
    DeviceFrameService frameService{main, main, {}, SkinMaskStore({})};
    ProjectEdits edits = editsFor(kDuration);
    edits.aspect = CanvasAspect::free;
    const ResolvedFrame frame = resolveProjectFrame(content, edits.look, frameService);
    std::vector<double> drawing, decoding;
    for (auto _ : state) {
        auto renderer = ProjectRenderer::make(content, edits, frame, {}, nullptr, false, {1280, 720});
        PlaybackWorker worker(content);
        worker.primeNow(*renderer, 0);
        for (int i = 1; i < kDuration * 60; ++i) {
            const auto start = Clock::now();
            auto shown = worker.frameNow(*renderer, i / 60.0, 1 / 60.0);
            drawing.push_back(seconds(start) * 1000);
            benchmark::DoNotOptimize(shown.image);
        }
        SequentialSegmentReader reader(bundle.segmentFiles(content.segments),
                                       PlaybackWorker::screenBound(content.meta.videoSize));
        reader.frame(0);
        for (int i = 1; i < kDuration * 60; ++i) {
            const auto start = Clock::now();
            auto decoded = reader.frame(i / 60.0);
            decoding.push_back(seconds(start) * 1000);
            benchmark::DoNotOptimize(decoded);
        }
    }
    state.counters["p95_ms"] = p95(drawing);
    state.counters["decode_p95_ms"] = p95(decoding);
    state.counters["ratio"] = p95(decoding) > 0 ? p95(drawing) / p95(decoding) : 0;
}

// Drawing alone: the export's frames, each drawn and converted into the encoder's format
// as `ExportFrames` hands them over, with no encoder running. CPU per frame of the whole
// process (decoding, drawing, conversion) after the first 30, which fill the picture pools;
// for H.264 (8-bit pictures) or HEVC (16-bit pictures into 10-bit frames) at portrait
// 1080p, 30 fps, or for the recording done card's export (`doneCard`: the recorder's own
// edits at the default look's settings, as recorded, 60 fps).
void drawExportFrames(benchmark::State& state, ExportSettings settings, bool doneCard = false) {
    constexpr double kDuration = 10;
    constexpr int kWarmUp = 30, kFrames = 300;
    const ProjectBundle bundle =
        doneCard ? recordedBundle("Quick-10", kDuration, true) : recordedBundle("Export", kDuration);
    const ProjectContent content = ProjectContent::load(bundle);
    ManualExecutor main;
    DeviceFrameService frameService{main, main, {}, SkinMaskStore({})};
    const ProjectEdits edits = doneCard ? ProjectBundle::readEdits(bundle.editsFile()) : editsFor(kDuration);
    const ResolvedFrame look = resolveProjectFrame(content, edits.look, frameService);
    const auto size = *outputSize(settings.resolution, renderCanvasSize(edits.aspect, content.meta.placement.stage),
                                  content.meta.backingScale);
    const int fps = settings.framesPerSecond();
    double cpuMsPerFrame = 0, pageFaultsPerFrame = 0, peak = 0;
    for (auto _ : state) {
        std::ofstream("/proc/self/clear_refs") << "5";
        const long residentBefore = testing::statusKilobytes("VmRSS:");
        auto renderer =
            ProjectRenderer::make(content, edits, look, {}, nullptr, false, {double(size.width), double(size.height)});
        const fs::path output = scratch() / (settings.format == RecordingFormat::h264 ? "drawn.mp4" : "drawn.mov");
        fs::remove(output);
        MovieWriter writer(output, size.width, size.height, settings.format, fps, false);
        renderer->reset(0);
        ExportFrames drawn(content, edits, *renderer, writer, fps);
        const FramePtr frame = writer.makeEncoderFrame();
        double cpuBefore = 0;
        long faultsBefore = 0;
        for (int i = 0; i < kFrames; ++i) {
            if (i == kWarmUp) {
                cpuBefore = processCpuSeconds();
                faultsBefore = processPageFaults();
            }
            drawn.draw(i, *frame, [] { return false; });
        }
        cpuMsPerFrame = (processCpuSeconds() - cpuBefore) * 1000 / (kFrames - kWarmUp);
        pageFaultsPerFrame = double(processPageFaults() - faultsBefore) / (kFrames - kWarmUp);
        peak = double(testing::statusKilobytes("VmHWM:") - residentBefore) / 1024;
    }
    state.counters["cpu_ms_per_frame"] = cpuMsPerFrame;
    state.counters["page_faults_per_frame"] = pageFaultsPerFrame;
    // The resident memory drawing alone adds at its peak: the export's share beside its encoder's.
    state.counters["peak_mib"] = peak;
}

void BM_DrawExportFrames(benchmark::State& state) { drawExportFrames(state, kPortrait1080); }
void BM_DrawExportFramesHevc(benchmark::State& state) {
    drawExportFrames(state, {RecordingFrameRate::thirty, RecordingResolution::p1080, RecordingFormat::hevc});
}
void BM_DrawQuickExportFrames(benchmark::State& state) {
    const Appearance look;
    drawExportFrames(state, {look.exportFrameRate, look.exportResolution, look.exportFormat}, true);
}

// The one-time cost of an export's first frame (the phone's chrome, shadow and screen
// coverage made at the output's size), against the next frame's in the same run.
void BM_FirstExportFrame(benchmark::State& state) {
    const ProjectBundle bundle = recordedBundle("Export", 10);
    const ProjectContent content = ProjectContent::load(bundle);
    ManualExecutor main;
    DeviceFrameService frameService{main, main, {}, SkinMaskStore({})};
    const ProjectEdits edits = editsFor(10);
    const ResolvedFrame frame = resolveProjectFrame(content, edits.look, frameService);
    double first = 0, next = 0;
    for (auto _ : state) {
        auto renderer = ProjectRenderer::make(content, edits, frame, {}, nullptr, false, {1080, 1920});
        QImage target(1080, 1920, QImage::Format_ARGB32_Premultiplied);
        ProjectRenderer::Request request;
        auto start = Clock::now();
        renderer->render(renderer->assemble(request).frame, target);
        first = seconds(start);
        request.time = 1.0 / 30;
        start = Clock::now();
        renderer->render(renderer->assemble(request).frame, target);
        next = seconds(start);
    }
    state.counters["first_ms"] = first * 1000;
    state.counters["next_ms"] = next * 1000;
    state.counters["ratio"] = next > 0 ? first / next : 0;
}

BENCHMARK(BM_FirstExportFrame)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawExportFrames)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawExportFramesHevc)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawQuickExportFrames)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
// Project lengths in seconds: what an export adds should not grow with them.
BENCHMARK(BM_ExportPortrait1080pH264)
    ->Arg(10)
    ->Arg(3)
    ->Arg(30)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ExportPortrait1080pHevc)
    ->Arg(10)
    ->Arg(3)
    ->Arg(30)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_QuickExport)->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadingCeilingPortrait1080pH264)->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadingCeilingQuickExport)->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CancelExport)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlaybackWorker1280x720)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // The memory and speed measured are the program's, with its allocator.
    runWithBoundedAllocatorArenas(argv);
    // x265's threads would leave the cores the benchmark was started on.
    const HeldAffinity held;
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::filesystem::remove_all(scratch());
    return 0;
}
