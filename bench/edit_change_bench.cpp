// One editor change on a heavy edit document: copy the document, change a block,
// compare with the original and record the old value in the undo history. A drag sends
// one change per display frame, so this must stay far below 16 ms (target: under 2 ms).
#include <benchmark/benchmark.h>

#include "model/project/edit/EditHistory.h"
#include "model/project/edit/ProjectEdits.h"

namespace {

using namespace mirovan;

ProjectEdits heavyDocument() {
    ProjectEdits edits;
    for (int i = 0; i < 200; ++i)
        edits.slices.push_back(
            {Uuid::random(), i * 10.0, i * 10.0 + 8, static_cast<double>(1 + i % 3), false, i % 5 == 0});
    for (int i = 0; i < 300; ++i) {
        ZoomBlock zoom;
        zoom.start = i * 6.0;
        zoom.end = zoom.start + 2;
        zoom.target = {0.3, 0.7};
        edits.zooms.push_back(zoom);
    }
    for (int i = 0; i < 100; ++i) {
        MaskRegion mask;
        mask.start = i * 12.0;
        mask.end = mask.start + 5;
        mask.rect = {{0.1, 0.1}, {0.3, 0.05}};
        edits.masks.push_back(mask);
    }
    for (int i = 0; i < 500; ++i)
        edits.captions.push_back({Uuid::random(), i * 3.6, i * 3.6 + 3, "a caption line of about eight words here"});
    for (int i = 0; i < 100; ++i)
        edits.webcamCues.push_back({Uuid::random(), i * 18.0, i * 18.0 + 2, WebcamMode::hidden});
    for (int i = 0; i < 500; ++i)
        edits.webcamMoves.push_back({i * 3.5, {0.8, 0.7}, 0.26, 1, i % 2 == 0, WebcamStyle{}});
    for (int i = 0; i < 20; ++i) {
        CameraTake take;
        take.start = i * 90.0;
        take.length = take.duration = 30;
        for (int s = 0; s < 5; ++s)
            take.video.push_back({"take-" + std::to_string(i) + "-" + std::to_string(s) + ".mp4", s * 6.0, s * 6.0 + 6, 1280, 720});
        take.voice = AudioTrackInfo{"take-" + std::to_string(i) + ".pcm", 0, 48000, 1, 1'440'000};
        for (int m = 0; m < 10; ++m)
            take.moves.push_back({m * 3.0, {0.2, 0.2}, 0.3, 1, false, std::nullopt});
        edits.cameraTakes.push_back(take);
    }
    edits.removedFlags = {1, 2, 3};
    return edits;
}

void BM_EditorChange(benchmark::State& state) {
    ProjectEdits current = heavyDocument();
    EditHistory<ProjectEdits> history;
    for (int i = 0; i < 200; ++i)  // a full history, so every push also drops the oldest
        history.record(current, std::nullopt, i);
    double now = 1000;
    for (auto _ : state) {
        ProjectEdits changed = current;
        changed.zooms[150].start += 0.01;
        if (!(changed == current)) {
            history.record(current, std::nullopt, now);
            current = std::move(changed);
        }
        now += 1;
    }
    state.counters["undoSnapshots"] = static_cast<double>(history.undoStack.size());
}
BENCHMARK(BM_EditorChange)->Unit(benchmark::kMicrosecond);

// A drag: same key within the coalescing window, so nothing is pushed.
void BM_EditorDragChange(benchmark::State& state) {
    ProjectEdits current = heavyDocument();
    EditHistory<ProjectEdits> history;
    double now = 1000;
    for (auto _ : state) {
        ProjectEdits changed = current;
        changed.zooms[150].start += 0.01;
        if (!(changed == current)) {
            history.record(current, "move-zoom", now);
            current = std::move(changed);
        }
        now += 1.0 / 60;
    }
}
BENCHMARK(BM_EditorDragChange)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
