// Drawing recorded frames: one composed 1080 × 1920 and 2160 × 3840 picture (video
// under the chrome, shadow, pointer, caption) against a plain full-frame copy of the
// same size, a blur mask on a 1080-wide video against a copy of that video, and
// assembling a frame of a heavy document against copying the document once, and the
// motion background of every preset at a 1280 × 800 stage and a 1920 × 1080 export
// frame against the plain full-frame copy (goals: 2 ms and 6 ms per frame).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <numeric>

#include <QGuiApplication>
#include <QPainter>

#include "media/project/ProjectRenderer.h"
#include "media/scene/paint/MaskPainter.h"
#include "media/scene/paint/MotionBackgroundPainter.h"

namespace {

using namespace mirovan;

// Builds synthetic recordings and edit documents, then times a renderer assembling and drawing
// them, masks and motion backgrounds being painted, and plain copies as the yardstick. The
// builders recording(), lookedEdits(), video() and heavyEdits() run before the timed loops, so the
// figures cover only the work inside `for (auto _ : state)`. The recording holds 6,001 pointer
// samples over 100 s, and the edits are laid out to fit that span.
ProjectContent recording(Size stage) {
    ProjectContent content;
    content.meta.videoSize = {1080, 2340};
    // The video is inset by 30 % and 5 % and takes 40 % by 90 % of the stage: on 1080 × 1920 that
    // is 432 × 1728 at (324, 96).
    content.meta.placement = {stage,
                              {{stage.width * 0.3, stage.height * 0.05}, {stage.width * 0.4, stage.height * 0.9}}};
    for (int i = 0; i <= 6000; ++i) {
        LiveSample sample;
        sample.time = i / 60.0;
        // Sweeps from 0.3 to just under 0.7 every 120 samples (2 s), then jumps back. Multiplying
        // by 0.4 first keeps the division in floating point.
        sample.pointer = Point{0.3 + 0.4 * (i % 120) / 120.0, 0.5};
        sample.isPressed = i % 60 < 20;
        content.log.samples.push_back(sample);
    }
    return content;
}

// The slice and the caption both span the whole 100 s, so a frame taken at any moment of the
// recording falls within both.
ProjectEdits lookedEdits() {
    ProjectEdits edits;
    edits.slices = {ClipSlice{Uuid::random(), 0, 100, 1, false, false}};
    edits.look.backgroundKind = BackgroundKind::color;
    edits.look.shadowIntensity = 0.6;
    edits.captions = {CaptionLine{Uuid::random(), 0, 100, "Tap the button to begin"}};
    edits.captionStyle.look = CaptionLook::box;
    return edits;
}

QImage video() {
    QImage image(1080, 2340, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(40, 120, 200));
    return image;
}

// range(2) picks the target: 0 the 8-bit premultiplied picture of an H.264 export, 1
// the 16-bit one of an HEVC Main 10 export.
void composeFrame(benchmark::State& state) {
    const Size bounds{double(state.range(0)), double(state.range(1))};
    const auto format = state.range(2) ? QImage::Format_RGBA64_Premultiplied : QImage::Format_ARGB32_Premultiplied;
    auto renderer =
        ProjectRenderer::make(recording(bounds), lookedEdits(),
                              {ResolvedFrame::Generic{GenericFrameStyle{}, std::nullopt}}, {}, nullptr, false, bounds);
    renderer->reset(1);
    // Assembled once, outside the loop, so the iterations time render() alone. At 1 s the matching
    // sample is i = 60: pointer x is 0.3 + 0.4 × 60 / 120 = 0.5, pressed.
    const auto assembled = renderer->assemble({1, 1.0 / 60, video(), 1, {}, {}, {}, {}});
    QImage target(renderer->size().width, renderer->size().height, format);
    // The first frame also makes the shadow, which later frames reuse.
    renderer->render(assembled.frame, target);
    for (auto _ : state) {
        renderer->render(assembled.frame, target);
        benchmark::DoNotOptimize(target.constBits());
    }
}

void copyFullFrame(benchmark::State& state) {
    QImage source(int(state.range(0)), int(state.range(1)), QImage::Format_ARGB32_Premultiplied);
    source.fill(QColor(40, 120, 200));
    // Source and target share one format, so no pixel conversion adds to the copy.
    QImage target(source.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&target);
        painter.drawImage(0, 0, source);
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}

void blurMask(benchmark::State& state) {
    const QImage picture = video();
    MaskRegion region;
    region.end = 10;
    // An area of 80 % by 20 %, which on the 1080 × 2340 picture is 864 × 468 pixels.
    region.rect = {{0.1, 0.3}, {0.8, 0.2}};
    region.strength = 1;
    const std::vector<ScheduledMask> masks{{region, region.rect, 1}};
    for (auto _ : state)
        benchmark::DoNotOptimize(paintMasks(picture, masks).constBits());
}

void copyVideo(benchmark::State& state) {
    const QImage picture = video();
    // QImage shares its pixels on plain assignment; copy() forces the real duplication that is to
    // be timed.
    for (auto _ : state)
        benchmark::DoNotOptimize(picture.copy().constBits());
}

ProjectEdits heavyEdits() {
    ProjectEdits edits = lookedEdits();
    // The full-length slice from lookedEdits() has to go first, or it would overlap the short
    // ones.
    edits.slices.clear();
    for (int i = 0; i < 200; ++i)
        edits.slices.push_back({Uuid::random(), i * 0.5, i * 0.5 + 0.4, 1, false, false});
    // Blocks of 0.3 s start every 0.33 s; the last runs from 98.67 to 98.97 s, still inside the
    // recording.
    for (int i = 0; i < 300; ++i) {
        ZoomBlock block;
        block.start = i * 0.33;
        block.end = block.start + 0.3;
        block.isManual = true;
        edits.zooms.push_back(block);
    }
    for (int i = 0; i < 100; ++i) {
        MaskRegion mask;
        mask.start = i;
        mask.end = i + 0.8;
        mask.rect = {{0.1, 0.1}, {0.3, 0.1}};
        edits.masks.push_back(mask);
    }
    edits.captions.clear();
    for (int i = 0; i < 500; ++i)
        edits.captions.push_back({Uuid::random(), i * 0.2, i * 0.2 + 0.19, "one two three"});
    return edits;
}

void assembleHeavy(benchmark::State& state) {
    auto renderer = ProjectRenderer::make(recording({1280, 720}), heavyEdits(),
                                          {ResolvedFrame::Generic{GenericFrameStyle{}, std::nullopt}}, {}, nullptr,
                                          false, {1280, 720});
    renderer->reset(0);
    double t = 0;
    for (auto _ : state) {
        // The video picture is left empty, since only the assembling is measured.
        benchmark::DoNotOptimize(renderer->assemble({t, 1.0 / 60, {}, 0, {}, {}, {}, {}}).camera);
        t += 1.0 / 60;
        // Playback wraps about every 3,600 iterations. 60 s stays inside both the 100 s recording
        // and the 80 s that the slices keep (200 × 0.4 s).
        if (t > 60)
            t = 0;
    }
}

void copyHeavyDocument(benchmark::State& state) {
    const ProjectEdits edits = heavyEdits();
    for (auto _ : state) {
        // The copy dies at the end of each iteration, so freeing it is timed as well.
        ProjectEdits copy = edits;
        benchmark::DoNotOptimize(copy.masks.data());
    }
}

// Every preset in turn, so the figure is the mean over the styles; the slowest preset's
// own mean is reported beside it.
void motionBackground(benchmark::State& state) {
    const QSize size(int(state.range(0)), int(state.range(1)));
    const auto& presets = MotionPreset::all();
    // Total milliseconds per preset, under the same index as in presets; the label lookup below
    // relies on that.
    std::vector<double> spent(presets.size());
    double time = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < presets.size(); ++i) {
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(motionBackgroundImage(presets[i], size, time).constBits());
            spent[i] += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        }
        // Advances once per round, so all presets are drawn at the same moment.
        time += 1.0 / 60;
    }
    const double iterations = double(state.iterations());
    // One iteration draws every preset, so the framework's own time is for a whole round. This
    // divides it down to one picture: 80 ms over 10 iterations of 4 presets gives 2 ms.
    state.counters["ms_per_frame"] = std::accumulate(spent.begin(), spent.end(), 0.0) / iterations / double(spent.size());
    const auto slowest = std::max_element(spent.begin(), spent.end());
    state.counters["slowest_ms"] = *slowest / iterations;
    state.SetLabel("slowest: " + presets[std::size_t(slowest - spent.begin())].name);
}

BENCHMARK(composeFrame)->Args({1080, 1920, 0})->Args({2160, 3840, 0})->Args({2160, 3840, 1})->Unit(benchmark::kMillisecond);
// The first two sizes pair with composeFrame, the last two with motionBackground.
BENCHMARK(copyFullFrame)->Args({1080, 1920})->Args({2160, 3840})->Args({1280, 800})->Args({1920, 1080})->Unit(benchmark::kMillisecond);
BENCHMARK(motionBackground)->Args({1280, 800})->Args({1920, 1080})->Unit(benchmark::kMillisecond);
BENCHMARK(blurMask)->Unit(benchmark::kMillisecond);
BENCHMARK(copyVideo)->Unit(benchmark::kMillisecond);
BENCHMARK(assembleHeavy)->Unit(benchmark::kMicrosecond);
BENCHMARK(copyHeavyDocument)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Qt needs the application object before text can be painted, so it must exist before any
    // benchmark runs.
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
