// One editor change on a heavy edit document: copy the document, change a block,
// compare with the original and record the old value in the undo history. A drag sends
// one change per display frame, so this must stay far below 16 ms (target: under 1 ms
// whatever the length of followed masks, whose tracks copies share). And the memory of
// a full undo history against the memory of one document (target: at most 2x).
// Run pinned: taskset -c 0,1 build/test/bench/edit_change_bench
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <functional>
#include <optional>
#include <string>

#include "EditDocuments.h"
#include "model/mask/MaskTrack.h"
#include "model/project/edit/EditHistory.h"
#include "model/project/edit/ProjectEdits.h"

namespace {

using namespace mirovan;

// The editor's edit step: copy the document, change it, compare, record the old one.
void editStep(ProjectEdits& current, EditHistory<ProjectEdits>& history, const std::optional<std::string>& key,
              double now, const std::function<void(ProjectEdits&)>& change) {
    ProjectEdits changed = current;
    change(changed);
    if (!(changed == current)) {
        history.record(current, key, now);
        current = std::move(changed);
    }
}

// A full history, so every push also drops the oldest.
EditHistory<ProjectEdits> fullHistory(const ProjectEdits& document) {
    EditHistory<ProjectEdits> history;
    for (int i = 0; i < 200; ++i)
        history.record(document, std::nullopt, i);
    return history;
}

// A change of one zoom. Arg: minutes of the five followed masks; 0 is the same document
// without them (the peer).
void BM_EditStepWithFollowedMasks(benchmark::State& state) {
    ProjectEdits current = documentWithFollowedMasks(static_cast<double>(state.range(0)));
    EditHistory<ProjectEdits> history = fullHistory(current);
    double now = 1000;
    for (auto _ : state)
        editStep(current, history, std::nullopt, now += 1, [](ProjectEdits& e) { e.zooms[150].start += 0.01; });
}
BENCHMARK(BM_EditStepWithFollowedMasks)->Arg(0)->Arg(10)->Arg(60)->Unit(benchmark::kMicrosecond);

// A hand edit of one followed mask's path: only that track is copied.
void BM_EditStepReshapingFollowedMask(benchmark::State& state) {
    ProjectEdits current = documentWithFollowedMasks(static_cast<double>(state.range(0)));
    EditHistory<ProjectEdits> history = fullHistory(current);
    double now = 1000;
    for (auto _ : state)
        editStep(current, history, std::nullopt, now += 1, [&](ProjectEdits& e) {
            MaskRegion& mask = e.masks.back();
            mask = MaskTrack::reshapingTrack(mask, {{0.3, 0.3}, {0.2, 0.05}}, 30.0 + now * 1e-3, 0.25);
        });
}
BENCHMARK(BM_EditStepReshapingFollowedMask)->Arg(10)->Arg(60)->Unit(benchmark::kMicrosecond);

// A drag: same key within the coalescing window, so nothing is pushed.
void BM_EditorDragChange(benchmark::State& state) {
    ProjectEdits current = heavyDocument();
    EditHistory<ProjectEdits> history;
    double now = 1000;
    for (auto _ : state)
        editStep(current, history, "move-zoom", now += 1.0 / 60, [](ProjectEdits& e) { e.zooms[150].start += 0.01; });
}
BENCHMARK(BM_EditorDragChange)->Unit(benchmark::kMicrosecond);

std::size_t heapInUse() {
    malloc_trim(0);
    return mallinfo2().uordblks;
}

// Heap held by a document with 200 undo steps of one-zoom changes, over the heap held by
// the document alone.
void BM_UndoHistoryMemory(benchmark::State& state) {
    double ratio = 0;
    double documentMB = 0;
    for (auto _ : state) {
        const std::size_t empty = heapInUse();
        ProjectEdits current = state.range(0) == 0 ? tenMinuteProject() : documentWithFollowedMasks(10);
        const std::size_t oneDocument = heapInUse() - empty;
        EditHistory<ProjectEdits> history;
        for (int i = 0; i < 200; ++i)
            editStep(current, history, std::nullopt, i,
                     [i](ProjectEdits& e) { e.zooms[static_cast<std::size_t>(i) % e.zooms.size()].start += 0.01; });
        const std::size_t withHistory = heapInUse() - empty;
        ratio = static_cast<double>(withHistory) / static_cast<double>(oneDocument);
        documentMB = static_cast<double>(oneDocument) / 1e6;
    }
    state.counters["documentMB"] = documentMB;
    state.counters["withHistoryOverDocument"] = ratio;
}
// 0: the ten-minute project; 1: the heavy document with five ten-minute followed masks.
BENCHMARK(BM_UndoHistoryMemory)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
