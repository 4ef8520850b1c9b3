// The editor's mask editing on the contract networks over ffmpeg recordings of a swinging
// disc, each figure beside its peer in the same run: a pick while a follow runs against
// an idle pick, a click with its text check against the click's analysis alone, a
// followed frame through the editor against the bare tracker, the CPU and the files after
// a close mid-follow, the main thread's longest turn when a 3,600-frame follow finishes,
// and content follow against decoding the frames it samples.
// Pinned to two cores:  taskset -c 0,1 build/test/bench/mask_editing_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <thread>
#include <utility>

#include "ProcessSeconds.h"
#include "analysis/smartmask/ContractModels.h"
#include "analysis/smartmask/DiscRecording.h"
#include "analysis/smartmask/FrameTemplateSearch.h"
#include "analysis/smartmask/SmartMaskModels.h"
#include "analysis/smartmask/SmartMaskTracker.h"
#include "analysis/smartmask/TrackedFramesCleaning.h"
#include "app/InstalledAnalysisEditor.h"
#include "media/project/ProjectFrameGrabber.h"
#include "model/mask/MaskTrack.h"
#include "platform/OtherThreadsCPU.h"
#include "platform/TemporaryFolder.h"

namespace mirovan {
namespace {

using SteadyClock = std::chrono::steady_clock;

double millisecondsSince(SteadyClock::time_point start) {
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
}

SmartMaskPrompt clickOnDisc(double time) {
    return SmartMaskPrompt{time, std::nullopt, {{testing::discCentre(time), true}}, std::nullopt};
}

struct Recordings {
    testing::TemporaryFolder folder;
    ProjectBundle shortDisc = testing::makeDiscBundle(folder.path() / "short", 4, 4);
    std::filesystem::path models = [this] {
        testing::installContractModels(folder.path() / "models");
        return folder.path() / "models";
    }();

    // Made when first asked for: a minute of video takes long to encode, and not every
    // benchmark needs it.
    const ProjectBundle& longDisc() {
        if (!m_longDisc)
            m_longDisc = testing::makeDiscBundle(folder.path() / "long", 60, 60);
        return *m_longDisc;
    }

private:
    std::optional<ProjectBundle> m_longDisc;
};

Recordings& recordings() {
    static auto* shared = new Recordings;
    return *shared;
}

template <class T>
Task<void> storeInto(Task<T> task, std::optional<T>* into) {
    *into = co_await std::move(task);
}

// Runs `task` to its end, pumping `main`.
template <class T>
T finish(ManualExecutor& main, Task<T> task) {
    std::optional<T> result;
    TaskHandle handle = spawn(main, storeInto(std::move(task), &result));
    main.runUntil([&] { return handle.isDone(); }, std::chrono::minutes(10));
    if (!result)
        throw std::runtime_error("the task gave nothing");
    return std::move(*result);
}

// A new mask over the disc at `time`, picked there, in the editor's document.
Uuid addDiscMask(EditorModel& model, double time, double start, double end) {
    MaskRegion mask;
    mask.start = start;
    mask.end = end;
    const Point c = testing::discCentre(time);
    mask.rect = {{c.x - 0.1, c.y - 0.05}, {0.2, 0.1}};
    mask.shapePrompt = clickOnDisc(time);
    model.edit(std::nullopt, [&](ProjectEdits& e) { e.masks.push_back(mask); });
    return mask.id;
}

// The mask `id` of the editor's document. The recordings' documents are saved as they
// are edited and keep the masks earlier benchmarks added, so the first may be another.
const MaskRegion& maskOf(EditorModel& model, const Uuid& id) {
    const auto& masks = model.edits().masks;
    const auto found = std::find_if(masks.begin(), masks.end(), [&](const MaskRegion& m) { return m.id == id; });
    if (found == masks.end())
        throw std::runtime_error("the mask is gone");
    return *found;
}

std::size_t framesOfMask(EditorModel& model, const Uuid& id) {
    const auto frames = model.shapeFrames(maskOf(model, id));
    return frames ? frames->frameCount() : 0;
}

// --- A pick while a follow runs ---------------------------------------------------------

// A pick on a new frame each time through the installed analysis, idle (0) or while a
// follow of the whole long recording runs on the other worker (1).
void Pick(benchmark::State& state) {
    auto& r = recordings();
    test::InstalledAnalysisEditor editor(r.longDisc(), r.models);
    MaskAnalysis& analysis = *editor.model->services().maskAnalysis;
    const ProjectContent& content = editor.model->content();
    finish(editor.main, analysis.select(clickOnDisc(0.5), content));
    TaskHandle follow;
    if (state.range(0)) {
        follow = spawn(editor.main, [](MaskAnalysis& a, ProjectContent c) -> Task<void> {
            co_await a.trackPrompt(clickOnDisc(30), 0, 60, c, std::nullopt, {});
        }(analysis, content));
        editor.main.runUntil([] { return false; }, std::chrono::milliseconds(500));
    }
    double time = 1;
    for (auto _ : state) {
        time += 0.2;
        benchmark::DoNotOptimize(finish(editor.main, analysis.select(clickOnDisc(time), content)));
    }
    follow.cancel();
    editor.main.runUntil([&] { return follow.isDone(); }, std::chrono::seconds(30));
}
BENCHMARK(Pick)->ArgName("following")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(12)->UseRealTime();

// --- A first click on a new frame --------------------------------------------------------

// A click on the disc in the editor's pick, on a new frame each time: the selector, the
// text check and the drawing (0), or the selector and the drawing alone through the same
// analysis (1).
void FirstClick(benchmark::State& state) {
    auto& r = recordings();
    test::InstalledAnalysisEditor editor(r.longDisc(), r.models);
    EditorModel& model = *editor.model;
    MaskAnalysis& analysis = *model.services().maskAnalysis;
    const bool withText = state.range(0) == 0;
    double time = 1;
    model.setPlayhead(time);
    model.masks().addMaskAtPlayhead(MaskStyle::blur);
    editor.main.runUntilIdle();
    for (auto _ : state) {
        time += 0.2;
        if (withText) {
            model.setPlayhead(time);
            editor.main.runUntilIdle();
            model.picking().pickAtPoint(testing::discCentre(time), false, false);
            editor.main.runUntil(
                [&] {
                    const auto& pick = model.picking().maskPicking().get();
                    return pick && pick->selection && !pick->isWorking;
                },
                std::chrono::minutes(1));
        } else {
            const PickedMask picked = finish(editor.main, analysis.select(clickOnDisc(time), model.content()));
            benchmark::DoNotOptimize(finish(editor.main, analysis.drawSelection(picked, model.content(), false)));
        }
    }
}
BENCHMARK(FirstClick)->ArgName("without_text")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(12)->UseRealTime();

// --- A followed frame -------------------------------------------------------------------

// A new mask on the 4 s recording followed through the editor (0) against the tracker and
// the cleaning of its frames called directly (1), per followed frame.
void FollowedFrame(benchmark::State& state) {
    auto& r = recordings();
    std::size_t frames = 0;
    for (auto _ : state) {
        if (state.range(0) == 0) {
            state.PauseTiming();
            test::InstalledAnalysisEditor editor(r.shortDisc, r.models);
            const Uuid id = addDiscMask(*editor.model, 2, 1, 3);
            state.ResumeTiming();
            editor.model->following().followShape(id, false, std::nullopt);
            editor.followEnds();
            frames += framesOfMask(*editor.model, id);
            state.PauseTiming();
        } else {
            state.PauseTiming();
            const ProjectContent content = ProjectContent::load(r.shortDisc);
            SmartMaskModelFolder folder(r.models);
            const auto models = folder.load();
            state.ResumeTiming();
            SmartMaskFrames tracked = SmartMaskTracker::track(clickOnDisc(2), 0, 4, content, *models, 0.5, {});
            frames += cleanTrackedFrames(clickOnDisc(2), std::move(tracked), content, {}, {}).frameCount();
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.counters["per_frame_ms"] = benchmark::Counter(double(frames) / 1000.0,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(FollowedFrame)->ArgName("bare")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// --- Close mid-follow -------------------------------------------------------------------

std::size_t maskFilesIn(const ProjectBundle& bundle) {
    std::error_code ignored;
    const auto entries = std::filesystem::directory_iterator(bundle.masksFolder(), ignored);
    return std::size_t(std::distance(begin(entries), end(entries)));
}

// A follow of the long recording closed a second in: how long until the CPU is idle, how
// long the editor and its workers take to go (quit), and the files written afterwards
// (none expected). Peer: the same editor closed and gone with no follow running.
void CloseMidFollow(benchmark::State& state) {
    auto& r = recordings();
    const bool following = state.range(0) == 1;
    double idle = 0, quit = 0, writtenAfter = 0;
    for (auto _ : state) {
        auto editor = std::make_unique<test::InstalledAnalysisEditor>(r.longDisc(), r.models);
        if (following) {
            const Uuid id = addDiscMask(*editor->model, 30, 29, 31);
            editor->model->following().followShape(id, false, std::nullopt);
            editor->main.runUntil(
                [&] {
                    const auto& tracking = editor->model->following().maskTracking().get();
                    return tracking && tracking->progress > 0.01;
                },
                std::chrono::minutes(2));
        } else {
            editor->main.runUntil([] { return false; }, std::chrono::seconds(1));
        }
        const std::size_t filesAtClose = maskFilesIn(r.longDisc());
        const auto closed = SteadyClock::now();
        editor->model->close();
        editor->main.runUntilIdle();
        const double closing = millisecondsSince(closed);
        const auto quiet = test::untilOtherThreadsIdle(std::chrono::seconds(10));
        idle += closing + (quiet ? quiet->count() : 10'000.0);
        const auto quitting = SteadyClock::now();
        editor.reset();
        quit += millisecondsSince(quitting);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        writtenAfter += double(maskFilesIn(r.longDisc()) - filesAtClose);
    }
    const double runs = double(state.iterations());
    state.counters["idle_after_ms"] = idle / runs;
    state.counters["quit_ms"] = quit / runs;
    state.counters["files_written_after"] = writtenAfter;
}
BENCHMARK(CloseMidFollow)->ArgName("following")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// --- Finishing a long follow ------------------------------------------------------------

// The main executor of the benchmark: a manual one whose every item is timed.
class TimedMain final : public MainExecutor {
public:
    void post(std::function<void()> work) override { inner.post(timed(std::move(work))); }
    DelayedCall postAfter(Seconds delay, std::function<void()> work) override {
        return inner.postAfter(delay, timed(std::move(work)));
    }
    bool isMainThread() const override { return inner.isMainThread(); }
    SteadyTime now() const override { return inner.now(); }

    ManualExecutor inner;
    double longest = 0;

private:
    std::function<void()> timed(std::function<void()> work) {
        return [this, work = std::move(work)] {
            const auto start = SteadyClock::now();
            work();
            longest = std::max(longest, millisecondsSince(start));
        };
    }
};

// The installed analysis whose shape follows answer at once with prepared frames.
class AnsweredFollows final : public MaskAnalysis {
public:
    // The answer is handed back from `workers`, as the real tracker's is.
    AnsweredFollows(std::shared_ptr<MaskAnalysis> real, SmartMaskFrames answer, Executor& workers)
        : m_real(std::move(real)), m_answer(std::move(answer)), m_workers(workers) {}

    bool follows(MaskMotionMode mode) const override { return m_real->follows(mode); }
    Task<void> loadModels() override { return m_real->loadModels(); }
    Task<PickedMask> select(const SmartMaskPrompt& p, const ProjectContent& c) override { return m_real->select(p, c); }
    Task<std::array<double, 3>> levelCoverage(const SmartMaskPrompt& p, const ProjectContent& c) override {
        return m_real->levelCoverage(p, c);
    }
    Task<std::vector<TextLine>> recognizeText(const ProjectContent& c, double t) override {
        return m_real->recognizeText(c, t);
    }
    Task<SelectionDrawing> drawSelection(const PickedMask& s, const ProjectContent& c, bool refined) override {
        return m_real->drawSelection(s, c, refined);
    }
    Task<SmartMaskFrames> trackPrompt(const SmartMaskPrompt&, double, double, const ProjectContent&,
                                      std::optional<double>, Progress) override {
        auto copy = [this] { return m_answer; };
        co_return co_await runBlocking(m_workers, copy);
    }
    Task<std::vector<MaskKey>> searchTemplate(const std::vector<double>& times, const std::vector<double>& then,
                                              const Rect& rect, const ProjectContent& c, std::size_t offset,
                                              std::size_t total, Progress progress) override {
        return m_real->searchTemplate(times, then, rect, c, offset, total, std::move(progress));
    }
    Task<std::vector<TextSighting>> trackText(const std::string& target, const Rect& hint, double time,
                                              const ProjectContent& c, Progress progress) override {
        return m_real->trackText(target, hint, time, c, std::move(progress));
    }
    std::shared_ptr<const SmartMaskFrames> frames(const std::string& name, const ProjectContent& content) override {
        return m_real->frames(name, content);
    }
    void forget(const std::filesystem::path& b) override { m_real->forget(b); }
    void forgetFrames(const std::vector<std::string>& names, const std::filesystem::path& b) override {
        m_real->forgetFrames(names, b);
    }
    Task<std::string> writeFrames(SmartMaskFrames f, std::filesystem::path b) override {
        return m_real->writeFrames(std::move(f), std::move(b));
    }
    Task<std::vector<Point>> outline(std::shared_ptr<const SmartMaskFrames> f, std::size_t i,
                                     const ProjectContent& c) override {
        return m_real->outline(std::move(f), i, c);
    }

private:
    std::shared_ptr<MaskAnalysis> m_real;
    SmartMaskFrames m_answer;
    Executor& m_workers;
};

// 3,600 followed frames (60 s at 60 fps) of a disc-sized object, as the tracker gives them.
SmartMaskFrames longFollow() {
    SmartMaskFrames frames;
    frames.side = 256;
    for (int i = 0; i < 3600; ++i) {
        const double t = i / 60.0;
        frames.times.push_back(t);
        const Point c = testing::discCentre(t);
        SmartMaskPrompt box{0, Rect{{c.x - 0.1, c.y - 0.05}, {0.2, 0.1}}, {}, {}};
        const std::vector<uint8_t> cells = box.boxMask(256, 255, 0);
        frames.pixels.insert(frames.pixels.end(), cells.begin(), cells.end());
    }
    return frames;
}

// The main thread's longest turn from a follow's start until its 3,600 frames are in the
// document; the peer is the longest turn while the editor opens.
void FinishingALongFollow(benchmark::State& state) {
    auto& r = recordings();
    const SmartMaskFrames answer = longFollow();
    double longestFinishing = 0, longestOpening = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TimedMain main;
        ThreadPool workers{2};
        ThreadPool picks{1};
        SmartMaskModelFolder models(r.models);
        auto setup = std::make_shared<FakeSmartMaskSetup>();
        setup->setInstalled(true);
        EditorServices services(main);
        services.makePipeline = [](const ProjectContent&) { return std::make_unique<editortest::PlainPipeline>(); };
        services.displayLink = TimedDisplayLink::factory(main, [] { return 60.0; });
        services.workers = &workers;
        services.smartMaskSetup = setup;
        services.maskAnalysis =
            std::make_shared<AnsweredFollows>(std::make_shared<InstalledMaskAnalysis>(setup, workers, picks, models), answer,
                                              workers);
        state.ResumeTiming();
        auto model = EditorModel::open(r.longDisc(), services);
        main.inner.runUntilIdle();
        longestOpening = std::max(longestOpening, main.longest);
        main.longest = 0;
        const Uuid id = addDiscMask(*model, 30, 29, 31);
        main.inner.runUntilIdle();
        main.longest = 0;
        model->following().followShape(id, false, std::nullopt);
        main.inner.runUntil([&] { return !model->following().maskTracking().get() && maskOf(*model, id).shapeFile; },
                            std::chrono::minutes(1));
        longestFinishing = std::max(longestFinishing, main.longest);
        state.PauseTiming();
        model->close();
        main.inner.runUntilIdle();
        model.reset();
        state.ResumeTiming();
    }
    state.counters["longest_turn_ms"] = longestFinishing;
    state.counters["opening_longest_turn_ms"] = longestOpening;
}
BENCHMARK(FinishingALongFollow)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// --- Content follow ---------------------------------------------------------------------

// A box over the disc at 2 s followed by its content through the editor over the 4 s
// recording (0), against decoding the frames it samples (1): one decoder, as the follow
// opens, straight on forward and from each key frame backward. Each runs once untimed
// first, so neither is timed on memory it faults in the first time. Rates in sampled
// frames a second, and processor time per sampled frame.
void ContentFollow(benchmark::State& state) {
    auto& r = recordings();
    std::vector<double> forward, backward;
    for (int i = 0; 2 + i / 30.0 <= 4 - 1e-9; ++i)
        forward.push_back(2 + i / 30.0);
    for (int i = 1; 2 - i / 30.0 >= 0; ++i)
        backward.push_back(2 - i / 30.0);
    const ProjectContent content = ProjectContent::load(r.shortDisc);
    // The processor time and page faults of `work`, timed when `timed` (the timer paused
    // around it).
    const auto measure = [&state](bool timed, const std::function<void()>& work) {
        const double used = bench::processSeconds(), faulted = bench::processPageFaults();
        if (timed)
            state.ResumeTiming();
        work();
        if (timed)
            state.PauseTiming();
        return std::pair{bench::processSeconds() - used, bench::processPageFaults() - faulted};
    };
    const auto follow = [&](bool timed) {
        test::InstalledAnalysisEditor editor(r.shortDisc, r.models);
        const Uuid id = addDiscMask(*editor.model, 2, 0, 4);
        editor.model->edit(std::nullopt, [&](ProjectEdits& e) {
            for (MaskRegion& mask : e.masks)
                if (mask.id == id)
                    mask.shapePrompt.reset();
        });
        // The follow starts at the playhead.
        editor.model->setPlayhead(2);
        editor.main.runUntilIdle();
        const auto measured = measure(timed, [&] {
            editor.model->following().followContent(id);
            editor.followEnds();
        });
        if (maskOf(*editor.model, id).track.empty())
            state.SkipWithError("the content follow gave no keys");
        return measured;
    };
    const auto decode = [&](bool timed) {
        return measure(timed, [&] {
            ProjectFrameGrabber grabber(content.segments, content.bundle);
            // At the gray frames' width, in time order, as the follow asks its grabber.
            const auto grab = [&](std::vector<double> times) {
                std::sort(times.begin(), times.end());
                grabber.grab(times, Size{double(FrameTemplateSearch::kGrayWidth), 0},
                             [](double, std::optional<GrabbedFrame> still) { benchmark::DoNotOptimize(still); });
            };
            grab(forward);
            for (std::size_t at = 0; at < backward.size(); at += 30)
                grab({backward.begin() + long(at), backward.begin() + long(std::min(backward.size(), at + 30))});
        });
    };
    const auto run = [&](bool timed) { return state.range(0) == 0 ? follow(timed) : decode(timed); };
    run(false);
    std::size_t sampled = 0;
    double working = 0, faults = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto [used, faulted] = run(true);
        working += used;
        faults += faulted;
        sampled += forward.size() + backward.size();
        state.ResumeTiming();
    }
    state.counters["frames_per_s"] = benchmark::Counter(double(sampled), benchmark::Counter::kIsRate);
    // The work of every thread, which a loaded machine stretches less than the clock.
    state.counters["process_cpu_ms_per_frame"] = 1000 * working / double(sampled);
    state.counters["page_faults_per_frame"] = faults / double(sampled);
}
BENCHMARK(ContentFollow)->ArgName("bare_decode")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
}  // namespace mirovan

BENCHMARK_MAIN();
