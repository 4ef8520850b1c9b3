/*
 * Turns requests to make a mask track something in the recording into background coroutines, and
 * writes their results back into the project as edits. A request either starts at once or waits in
 * m_queue; the start functions check the stored mask, take a run number from beginMaskTracking,
 * put up a working shape and spawn the matching coroutine into m_trackingTask. The coroutine calls
 * MaskAnalysis, reports progress through progressReporter, and goes through finishMaskRun before
 * it touches the project, which also lets the next queued request begin. m_tracking is the shared
 * state that decides which run counts: while it holds a value no other follow starts, and a result
 * whose run number differs from it is dropped. The last function releases decoded shape frames
 * that neither the document nor its history names any longer.
 */
#include "editor/model/EditorMaskFollowing.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <type_traits>

#include "editor/model/MaskUpdate.h"
#include "editor/model/TextReading.h"
#include "model/mask/MaskFollowing.h"
#include "model/mask/MaskPromptRuns.h"
#include "model/mask/MaskTrack.h"
#include "model/mask/TextSegments.h"

namespace mirovan {

namespace {

// A set, so masks that share one frames file contribute its name once; masks without a shape file
// add nothing.
std::set<std::string> shapeFiles(const ProjectEdits& edits) {
    std::set<std::string> files;
    for (const MaskRegion& mask : edits.masks)
        if (mask.shapeFile)
            files.insert(*mask.shapeFile);
    return files;
}

// Read from the steady clock, so the difference between two readings is not upset by a change of
// the system time. A single reading means nothing as a time of day.
double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The latest progress of a run, posted to the main thread at most once at a time: a
// worker never waits for the main thread, and a burst of reports costs one update.
struct LatestProgress {
    // Overwritten by each report, so a reader gets the newest fraction and the ones between are
    // lost on purpose.
    std::atomic<double> value{0};
    // True from the moment an update is posted until the main thread begins to handle it.
    std::atomic<bool> posted{false};
};

}  // namespace

// The returned function may outlive the editor: it shares ownership of the progress state and
// holds the editor weakly. The main executor is held as a plain pointer, so it has to outlive
// every reporter.
MaskAnalysis::Progress EditorMaskFollowing::progressReporter(std::uint64_t run) {
    auto latest = std::make_shared<LatestProgress>();
    Self weak = m_core.weak(this);
    MainExecutor* main = &m_core.services().main;
    return [latest, weak, run, main](double progress) {
        // The value is stored before the flag is tested. A report that finds a post pending can
        // then simply return, because that post will read the new value: reports of 0.2, 0.3 and
        // 0.4 before the main thread gets round to it cost one post, which reads 0.4.
        latest->value.store(progress);
        if (latest->posted.exchange(true))
            return;
        main->post([latest, weak, run] {
            // The flag is cleared before the value is read. In the other order, a report landing
            // between the two steps would see a post pending and return, and its value would not
            // be shown until a later report.
            latest->posted.store(false);
            if (auto following = weak.lock())
                following->updateMaskTracking(run, latest->value.load());
        });
    };
}

// While a run is active the request joins the queue and `shape` is dropped; the shape matters only
// to a follow that starts right now.
void EditorMaskFollowing::enqueueMaskFollow(const MaskFollowRequest& request, std::optional<MaskWorkingShape> shape) {
    if (m_core.isClosed())
        return;
    if (!m_tracking.get()) {
        // Set before the start, because updateWorkingShape leaves a shape that is already shown
        // alone. Set afterwards, it would replace the shape the follow had put up.
        m_workingShape.set(std::move(shape));
        startMaskFollow(request);
        // The start can decline, for example when the mask is gone or its mode is stay. With no
        // run there is no end of run to clear the shape, so it is cleared here.
        if (!m_tracking.get())
            m_workingShape.set(std::nullopt);
        return;
    }
    std::vector<MaskFollowRequest> queue = m_queue.get();
    // A mask waits at most once. A repeated request drops the old entry and goes to the back with
    // its new mode: a queue of A, B that gets A again becomes B, A.
    std::erase_if(queue, [&](const MaskFollowRequest& r) { return r.id == request.id; });
    queue.push_back(request);
    m_queue.set(std::move(queue));
}

// May return without starting anything, and reports nothing about it; callers look at m_tracking
// afterwards to learn whether a run began.
void EditorMaskFollowing::startMaskFollow(const MaskFollowRequest& request) {
    if (!m_core.storedMask(request.id))
        return;
    switch (request.mode) {
    case MaskMotionMode::content: followContent(request.id); return;
    // Without a list of fixes the follow uses the ones stored in the mask, and it covers the whole
    // recording only if the mask still needs its shape tracked.
    case MaskMotionMode::shape: followShape(request.id, false, std::nullopt); return;
    case MaskMotionMode::text: followText(request.id); return;
    case MaskMotionMode::stay: return;
    }
}

void EditorMaskFollowing::startNextMaskFollow() {
    // Requests that start no run are used up and the loop tries the next, so a deleted mask does
    // not block those behind it. Each pass removes one entry, which makes the loop end.
    while (!m_tracking.get() && !m_queue.get().empty() && !m_core.isClosed()) {
        std::vector<MaskFollowRequest> queue = m_queue.get();
        const MaskFollowRequest next = queue.front();
        queue.erase(queue.begin());
        m_queue.set(std::move(queue));
        startMaskFollow(next);
    }
}

// Affects waiting requests only; a run already under way on this mask goes on until
// cancelMaskTracking or its own end.
void EditorMaskFollowing::removeMaskFollowRequest(const Uuid& id) {
    std::vector<MaskFollowRequest> queue = m_queue.get();
    std::erase_if(queue, [&](const MaskFollowRequest& r) { return r.id == id; });
    m_queue.set(std::move(queue));
}

void EditorMaskFollowing::endForClosing() {
    // Emptied first, so nothing is left that could start once the run is gone.
    m_queue.set({});
    m_trackingTask = TaskHandle();
    m_outlineTask = TaskHandle();
    // Set directly rather than through setMaskTracking, so closing does not schedule a preview.
    m_tracking.set(std::nullopt);
}

// Dropping the handle cancels the coroutine. The tracking state must be cleared before
// startNextMaskFollow, whose loop does nothing while a run is recorded. Waiting requests are kept,
// and the first that can start does so.
void EditorMaskFollowing::cancelMaskTracking() {
    m_trackingTask = TaskHandle();
    setMaskTracking(std::nullopt);
    startNextMaskFollow();
}

// Callers must have checked that no run is active, since this overwrites the tracking state
// without touching the task. The counter only goes up, so the number of an earlier run can't match
// again.
std::uint64_t EditorMaskFollowing::beginMaskTracking(const Uuid& id, MaskMotionMode mode) {
    const std::uint64_t run = ++m_runs;
    // Cleared whichever mask it named: the failure shown is that of the last follow, and a new one
    // is now starting.
    m_followFailed.set(std::nullopt);
    if (m_smartMaskOffer.get() == id)
        m_smartMaskOffer.set(std::nullopt);
    setMaskTracking(MaskTracking{id, 0, mode, steadySeconds(), run});
    return run;
}

// m_tracking is empty between runs, so a late call from a finished or cancelled run fails here as
// well as one that a newer run has replaced.
bool EditorMaskFollowing::isCurrentMaskRun(std::uint64_t run) const {
    const auto& tracking = m_tracking.get();
    return !m_core.isClosed() && tracking && tracking->run == run;
}

void EditorMaskFollowing::updateMaskTracking(std::uint64_t run, double progress) {
    if (!isCurrentMaskRun(run))
        return;
    // Changes a copy and stores it whole, so observers are told. The mask id stays the same, so
    // this path does not refresh the preview.
    MaskTracking tracking = *m_tracking.get();
    tracking.progress = progress;
    setMaskTracking(tracking);
}

// When this returns true, m_tracking may already belong to the next queued follow. Code after it
// must therefore find its mask by id and not test its own run number again.
bool EditorMaskFollowing::finishMaskRun(std::uint64_t run) {
    if (!isCurrentMaskRun(run))
        return false;
    // Called from inside the run: its handle lets go without cancelling it.
    m_trackingTask.detach();
    // Also clears the working shape, and has to come before the next follow starts:
    // updateWorkingShape would otherwise find the old shape and keep it.
    setMaskTracking(std::nullopt);
    startNextMaskFollow();
    return true;
}

void EditorMaskFollowing::failMaskFollow(std::uint64_t run) {
    const auto& tracking = m_tracking.get();
    if (!tracking)
        return;
    // Copied now, because `tracking` refers to the live value, which finishMaskRun empties or
    // replaces. If that value belongs to a newer run, finishMaskRun returns false and the id goes
    // unused.
    const Uuid id = tracking->id;
    if (!finishMaskRun(run))
        return;
    // Set after finishing, since the next queued follow may start inside finishMaskRun and
    // beginMaskTracking clears this marker. Set earlier, the failure would vanish as soon as
    // another follow was waiting.
    m_followFailed.set(id);
}

// --- Entries --------------------------------------------------------------------------------

void EditorMaskFollowing::followShape(const Uuid& id, bool wholeRecording,
                                      std::optional<std::vector<SmartMaskPrompt>> fixes) {
    // These checks come before beginMaskTracking, so a request that can't run leaves the tracking
    // state untouched.
    if (m_tracking.get() || !m_core.smartMasksInstalled())
        return;
    const auto mask = m_core.storedMask(id);
    if (!mask)
        return;
    const double time = m_core.maskTime(*mask);
    // A mask without a stored pick is tracked from its own rectangle at the mask's current time.
    const SmartMaskPrompt prompt =
        mask->shapePrompt.value_or(SmartMaskPrompt{time, MaskTrack::rectAt(*mask, time), {}, {}});
    // The prompt and any replacement fixes go into a copy. The project keeps its old values until
    // the run succeeds, so a failed or cancelled run has nothing to roll back.
    MaskRegion workingCopy = *mask;
    workingCopy.shapePrompt = prompt;
    if (fixes)
        workingCopy.shapeFixes = *fixes;
    // Asked of the stored mask, not of the working copy, which has just been given a prompt.
    const bool needsTracking = needsShapeTracking(*mask);
    const bool wide = needsTracking || wholeRecording;
    // A mask from 4 to 9 in a 60 second recording is tracked over 0 to 60 when wide, and over 4 to
    // 9 otherwise.
    const std::pair<double, double> range =
        wide ? std::pair(0.0, m_core.recordingDuration()) : std::pair(mask->start, mask->end);
    const std::optional<double> giveUpAfter = wide ? std::optional(0.5) : std::nullopt;
    std::vector<PromptRun> segments = promptRuns(workingCopy, range.first, range.second);
    // Comes before the spawn because the coroutine carries this number, and before the working
    // shape because the outline task checks that a run on this mask is recorded.
    const std::uint64_t run = beginMaskTracking(id, MaskMotionMode::shape);
    updateWorkingShape(*mask, prompt.time);
    // The coroutine gets its own copies of all it needs, so later edits don't change its input.
    // The last argument is the mask as it was at the start, compared at the end to detect such
    // edits.
    m_trackingTask = spawn(m_core.services().main,
                           runShapeFollow(m_core.weak(this), m_core.services().maskAnalysis, std::move(segments),
                                          m_core.content(), giveUpAfter, run, workingCopy, range, m_core.bundle().url(),
                                          prompt, wholeRecording, needsTracking, *mask));
}

// Tracks again only the stretch that one corrected prompt governs and splices it into the frames
// the mask already has, so it needs a stored shape file whose frames can be had.
void EditorMaskFollowing::runMaskFollow(const Uuid& id, SmartMaskPrompt prompt, std::optional<MaskWorkingShape> shape) {
    if (m_tracking.get() || !m_core.services().maskAnalysis)
        return;
    const auto mask = m_core.storedMask(id);
    if (!mask || !mask->shapeFile)
        return;
    auto stored = m_core.shapeFrames(*mask);
    if (!stored)
        return;
    // Moves the fix onto the time of a stored frame. This must precede addingFix, because the
    // search below compares whole prompts, time included.
    if (const auto index = stored->frameIndex(prompt.time))
        prompt.time = stored->times[*index];
    const MaskRegion withFix = addingFix(*mask, prompt);
    std::optional<PromptSpan> governed;
    // The fixes around it bound how far a prompt reaches. If no stretch inside the mask is
    // governed by this one there is nothing to track, and the function returns before a run
    // begins.
    for (const PromptRun& segment : promptRuns(withFix, mask->start, mask->end))
        if (segment.prompt == prompt) {
            governed = segment.span;
            break;
        }
    if (!governed)
        return;
    const std::uint64_t run = beginMaskTracking(id, MaskMotionMode::shape);
    // A shape handed in by the caller replaces whatever is shown; updateWorkingShape would keep an
    // existing one.
    if (shape)
        m_workingShape.set(std::move(shape));
    else
        updateWorkingShape(*mask, prompt.time);
    m_trackingTask =
        spawn(m_core.services().main,
              runFixFollow(m_core.weak(this), m_core.services().maskAnalysis, std::move(stored), prompt,
                           {governed->lower, governed->upper}, m_core.content(), run, m_core.bundle().url(), withFix,
                           {mask->start, mask->end}, *mask->shapeFile, *mask));
}

std::optional<MaskRegion> EditorMaskFollowing::followable(const Uuid& id, MaskMotionMode mode) const {
    if (m_tracking.get() || !m_core.services().maskAnalysis || !m_core.services().maskAnalysis->follows(mode))
        return std::nullopt;
    return m_core.storedMask(id);
}

void EditorMaskFollowing::followText(const Uuid& id) {
    const auto mask = followable(id, MaskMotionMode::text);
    // A mask with no text target yet has to go through findTextToFollow, which looks for one and
    // then asks for this follow.
    if (!mask || !mask->textTarget)
        return;
    const double time = m_core.maskTime(*mask);
    // The mask can be larger than its text, so the tracker is given the text's part of the
    // rectangle, worked out from the stored margins.
    const Rect textRect = MaskFollowing::textInFrame(MaskTrack::rectAt(*mask, time), mask->textMargins);
    const std::uint64_t run = beginMaskTracking(id, MaskMotionMode::text);
    updateWorkingShape(*mask, time);
    m_trackingTask = spawn(m_core.services().main,
                           runTextFollow(m_core.weak(this), m_core.services().maskAnalysis, *mask->textTarget, textRect,
                                         time, m_core.content(), run, mask->textMargins, id));
}

// Takes the single run slot as a text run although it only reads one moment of the recording, so
// no other follow can start on the mask while its text is being looked up.
void EditorMaskFollowing::findTextToFollow(const Uuid& id) {
    const auto mask = followable(id, MaskMotionMode::text);
    if (!mask)
        return;
    const double time = m_core.maskTime(*mask);
    m_textMissing.set(std::nullopt);
    const std::uint64_t run = beginMaskTracking(id, MaskMotionMode::text);
    updateWorkingShape(*mask, time);
    m_trackingTask =
        spawn(m_core.services().main, runTextFind(m_core.weak(this), m_core.services().maskAnalysis, time,
                                                  m_core.content(), run, MaskTrack::rectAt(*mask, time), id));
}

void EditorMaskFollowing::followContent(const Uuid& id) {
    const auto mask = followable(id, MaskMotionMode::content);
    if (!mask)
        return;
    const double time = m_core.maskTime(*mask);
    const std::uint64_t run = beginMaskTracking(id, MaskMotionMode::content);
    updateWorkingShape(*mask, time);
    // The whole mask is passed because its start and end bound the times that are sampled.
    m_trackingTask =
        spawn(m_core.services().main, runContentFollow(m_core.weak(this), m_core.services().maskAnalysis, time,
                                                       MaskTrack::rectAt(*mask, time), *mask, m_core.content(), run));
}

// --- Runs -------------------------------------------------------------------------------------

namespace {

bool samePrompt(const std::optional<SmartMaskPrompt>& a, const std::optional<SmartMaskPrompt>& b) { return a == b; }

// The run may go on: its editor is open and it is still the current run.
std::shared_ptr<EditorMaskFollowing> liveRun(const EditorPartRef<EditorMaskFollowing>& weak, std::uint64_t run) {
    // The returned pointer keeps the editor alive for as long as it is held, so the runs keep it
    // in a narrow scope and do not carry it across long awaits.
    auto following = weak.lock();
    if (!following || !following->isCurrentMaskRun(run))
        return nullptr;
    return following;
}

// Runs `work` on the editor's workers (here when it has none) while the run is current;
// nothing once it is not. A long follow's cells run to hundreds of megabytes: assembling,
// copying or freeing them there keeps finishing from holding the main thread.
template <class Work>
Task<std::optional<std::invoke_result_t<Work&>>> onWorkers(const EditorPartRef<EditorMaskFollowing>& weak,
                                                           std::uint64_t run, Work& work) {
    // Only the executor pointer leaves the scope of the check, so the editor is not held while
    // `work` runs. `work` reaches the caller's locals by reference, so these must stay in place
    // until it is done.
    Executor* workers = nullptr;
    if (auto following = liveRun(weak, run))
        workers = following->workers();
    else
        co_return std::nullopt;
    if (!workers)
        co_return work();
    co_return co_await runBlocking(*workers, work);
}

// The result of a step of a run, or none when the step failed, which ends the run with
// an error; a cancellation goes on as one.
template <class T>
Task<std::optional<T>> failingRun(EditorPartRef<EditorMaskFollowing> weak, std::uint64_t run, Task<T> step) {
    try {
        co_return co_await std::move(step);
    } catch (const CancelledError&) {
        // Handled ahead of the general case, so a cancelled run is not marked as a failed follow.
        throw;
    } catch (const std::exception&) {
        // A plain lock is enough, since failMaskFollow ignores a run that is no longer current.
        if (auto following = weak.lock())
            following->failMaskFollow(run);
        co_return std::nullopt;
    }
}

// Exists only if the run was current when the write finished. It holds the editor strongly, so it
// should be used up without another await.
struct WrittenFrames {
    std::shared_ptr<EditorMaskFollowing> following;
    std::string name;
};

// Writes a run's frames file off the main thread; a failure ends the run. Gives the
// editor and the file's name only while the run is still current (a stale run's file
// stays unnamed).
Task<std::optional<WrittenFrames>> writeRunFrames(EditorPartRef<EditorMaskFollowing> weak,
                                                  std::shared_ptr<MaskAnalysis> analysis, std::uint64_t run,
                                                  SmartMaskFrames frames, std::filesystem::path bundle) {
    // Tested before the write to spare a stale run the work, and again after it because the run
    // can end while the file is being written.
    if (!liveRun(weak, run))
        co_return std::nullopt;
    std::optional<std::string> name =
        co_await failingRun(weak, run, analysis->writeFrames(std::move(frames), std::move(bundle)));
    if (!name)
        co_return std::nullopt;
    auto following = liveRun(weak, run);
    if (!following)
        co_return std::nullopt;
    co_return WrittenFrames{std::move(following), std::move(*name)};
}

}  // namespace

// Tracks one prompt after another, joins the pieces, builds the final frames on a worker and
// writes them to a file; only then does the mask learn the file's name.
Task<void> EditorMaskFollowing::runShapeFollow(EditorPartRef<EditorMaskFollowing> weak,
                                               std::shared_ptr<MaskAnalysis> analysis, std::vector<PromptRun> segments,
                                               ProjectContent content, std::optional<double> giveUpAfter,
                                               std::uint64_t run, MaskRegion workingCopy,
                                               std::pair<double, double> range, std::filesystem::path bundle,
                                               SmartMaskPrompt prompt, bool wholeRecording, bool needsShapeTracking,
                                               MaskRegion before) {
    std::optional<SmartMaskFrames> accumulated;
    try {
        co_await analysis->loadModels();
        // Removed before counting, so that the progress is shared out among the prompts that are
        // really tracked.
        std::erase_if(segments, [](const PromptRun& s) { return isEmptyPrompt(s.prompt); });
        if (segments.empty()) {
            // With no prompt left the run ends without an error and the mask stays as it was.
            if (auto following = liveRun(weak, run))
                following->finishMaskRun(run);
            co_return;
        }
        const std::size_t n = segments.size();
        for (std::size_t i = 0; i < n; ++i) {
            MaskAnalysis::Progress overall;
            if (auto following = liveRun(weak, run)) {
                MaskAnalysis::Progress report = following->progressReporter(run);
                // Maps one segment's fraction to the whole run: halfway through the second of four
                // segments, i is 1 and the result is (1 + 0.5) / 4 = 0.375.
                overall = [report, i, n](double fraction) { report((double(i) + fraction) / double(n)); };
            } else {
                co_return;
            }
            const PromptRun& segment = segments[i];
            SmartMaskFrames frames = co_await analysis->trackPrompt(segment.prompt, segment.span.lower,
                                                                    segment.span.upper, content, giveUpAfter, overall);
            // The first segment's frames become the base, and later ones are spliced in between
            // their own bounds.
            accumulated = accumulated
                              ? MaskFollowing::splicing(*accumulated, frames, segment.span.lower, segment.span.upper)
                              : std::move(frames);
        }
    } catch (const CancelledError&) {
        throw;
    } catch (const std::exception&) {
        if (auto following = weak.lock())
            following->failMaskFollow(run);
        co_return;
    }
    // `accumulated` holds a value here, since the loop ran at least once. It is moved from, so
    // this may be called only once.
    auto assemble = [&] {
        SmartMaskFrames assembled = trackFromFrames(workingCopy, std::move(*accumulated), range.first, range.second);
        auto presence = assembled.presenceSpan(prompt.time, 0.6);
        return std::pair{std::move(assembled), presence};
    };
    auto assembled = co_await onWorkers(weak, run, assemble);
    if (!assembled)
        co_return;
    const auto span = assembled->second;
    auto written = co_await writeRunFrames(weak, analysis, run, std::move(assembled->first), bundle);
    if (!written)
        co_return;
    const std::shared_ptr<EditorMaskFollowing> following = written->following;
    const std::string& name = written->name;
    // From here on another follow may be the current one, so the checks below compare the stored
    // mask and not the run.
    following->finishMaskRun(run);
    const double duration = content.meta.duration;
    if (needsShapeTracking) {
        // A fresh pick's shape joins every snapshot that still holds that pick, so undo
        // and redo past the pick keep it.
        following->m_core.rewriteHistory([&](ProjectEdits& e) {
            for (MaskRegion& mask : e.masks) {
                if (mask.id != workingCopy.id)
                    continue;
                // A snapshot in which the mask already has a shape, or a different pick, is left
                // alone.
                if (!mask.shapeFile && mask.shapePrompt == prompt)
                    MaskFollowing::applyShapeResult(mask, name, prompt, workingCopy, wholeRecording, span, duration);
                break;
            }
        });
        co_return;
    }
    // An undo, commit or new pick during the run changed what it followed: its result is stale.
    const auto now = following->m_core.storedMask(workingCopy.id);
    // Only the fields the result was built from are compared, so a mask that was changed in other
    // ways during the run still receives its shape.
    if (!now || now->shapeFile != before.shapeFile || !samePrompt(now->shapePrompt, before.shapePrompt) ||
        now->shapeFixes != before.shapeFixes)
        co_return;
    following->m_core.edit(std::nullopt, [&](ProjectEdits& e) {
        updateMask(e, workingCopy.id, [&](MaskRegion& mask) {
            MaskFollowing::applyShapeResult(mask, name, prompt, workingCopy, wholeRecording, span, duration);
        });
    });
}

Task<void> EditorMaskFollowing::runFixFollow(EditorPartRef<EditorMaskFollowing> weak,
                                             std::shared_ptr<MaskAnalysis> analysis,
                                             std::shared_ptr<const SmartMaskFrames> stored, SmartMaskPrompt fix,
                                             std::pair<double, double> fixRange, ProjectContent content,
                                             std::uint64_t run, std::filesystem::path bundle, MaskRegion withFix,
                                             std::pair<double, double> maskRange, std::string shapeFile,
                                             MaskRegion before) {
    // Stays empty when the fix has no content; the stored frames are then assembled again under
    // the changed list of fixes, without any tracking.
    std::optional<SmartMaskFrames> fixed;
    try {
        co_await analysis->loadModels();
        if (!isEmptyPrompt(fix)) {
            MaskAnalysis::Progress report;
            if (auto following = liveRun(weak, run))
                report = following->progressReporter(run);
            else
                co_return;
            fixed = co_await analysis->trackPrompt(fix, fixRange.first, fixRange.second, content, 0.5, report);
        }
    } catch (const CancelledError&) {
        throw;
    } catch (const std::exception&) {
        if (auto following = weak.lock())
            following->failMaskFollow(run);
        co_return;
    }
    // The stored cells are copied and spliced there, and the fix's freed.
    auto assemble = [&] {
        // The stored frames are shared and const, so both branches produce new frames and leave
        // the original as it is.
        SmartMaskFrames frames =
            fixed ? MaskFollowing::splicing(*stored, *fixed, fixRange.first, fixRange.second) : *stored;
        // Freed before trackFromFrames rather than at the end of the coroutine, so that step runs
        // with one large buffer fewer in memory.
        fixed.reset();
        return trackFromFrames(withFix, std::move(frames), maskRange.first, maskRange.second);
    };
    auto final = co_await onWorkers(weak, run, assemble);
    if (!final)
        co_return;
    auto written = co_await writeRunFrames(weak, analysis, run, std::move(*final), bundle);
    if (!written)
        co_return;
    const std::shared_ptr<EditorMaskFollowing> following = written->following;
    const std::string& name = written->name;
    following->finishMaskRun(run);
    const auto now = following->m_core.storedMask(withFix.id);
    // The new frames were spliced from `shapeFile`. If the mask names another file by now, or its
    // fixes or pick differ, the result would undo that change and is dropped.
    if (!now || now->shapeFile != shapeFile || now->shapeFixes != before.shapeFixes ||
        !samePrompt(now->shapePrompt, before.shapePrompt))
        co_return;
    following->m_core.edit(std::nullopt, [&](ProjectEdits& e) {
        updateMask(e, withFix.id, [&](MaskRegion& mask) {
            MaskFollowing::applyFixResult(mask, name, withFix, fix, fixRange, maskRange);
        });
    });
}

// Searches from the mask time to the mask's end, then back to its start, and joins both halves
// into one track in time order.
Task<void> EditorMaskFollowing::runContentFollow(EditorPartRef<EditorMaskFollowing> weak,
                                                 std::shared_ptr<MaskAnalysis> analysis, double time, Rect rect,
                                                 MaskRegion mask, ProjectContent content, std::uint64_t run) {
    MaskAnalysis::Progress report;
    if (auto following = liveRun(weak, run))
        report = following->progressReporter(run);
    else
        co_return;
    // Sample times 30 a second each way from the mask time, each computed from its index.
    std::vector<double> forward;
    std::vector<double> backward;
    // Multiplying the index keeps rounding errors from adding up. From time 2.0 with an end of
    // 2.08 this gives 2.0, 2.033 and 2.067, and stops at 2.1.
    for (std::size_t k = 0;; ++k) {
        const double t = time + double(k) * (1.0 / 30);
        if (t > mask.end)
            break;
        forward.push_back(t);
    }
    // Also begins at the mask time itself: from 2.0 with a start of 1.95 it gives 2.0 and 1.967.
    // Both lists thus share their first entry, which the joining below relies on.
    for (std::size_t k = 0;; ++k) {
        const double t = time - double(k) * (1.0 / 30);
        if (t < mask.start)
            break;
        backward.push_back(t);
    }
    // At least 1, so it can serve as a divisor. With 3 times ahead and 2 behind the total is 5,
    // and the second search counts on from 3, so progress does not fall back.
    const std::size_t total = std::max<std::size_t>(1, forward.size() + backward.size());
    // Pictures that cannot be decoded end the follow with an error.
    const std::optional<std::vector<MaskKey>> ahead =
        co_await failingRun(weak, run, analysis->searchTemplate(forward, backward, rect, content, 0, total, report));
    if (!ahead)
        co_return;
    // Lets a cancelled run stop here instead of beginning the second search.
    co_await cancellationPoint();
    const std::optional<std::vector<MaskKey>> behind = co_await failingRun(
        weak, run, analysis->searchTemplate(backward, {}, rect, content, forward.size(), total, report));
    if (!behind)
        co_return;
    auto following = liveRun(weak, run);
    if (!following)
        co_return;
    co_await cancellationPoint();
    std::vector<MaskKey> keys;
    // Turns the backward keys into time order and leaves out the one at the mask time, which the
    // forward keys supply: 2.0, 1.967 becomes 1.967, and then 2.0, 2.033, 2.067 follow. The test
    // for empty matters because rend() - 1 would otherwise lie before rbegin().
    if (!behind->empty())
        keys.assign(behind->rbegin(), behind->rend() - 1);
    keys.insert(keys.end(), ahead->begin(), ahead->end());
    following->finishMaskRun(run);
    // A single key describes no movement, so the mask keeps what it had.
    if (keys.size() < 2)
        co_return;
    following->m_core.edit(std::nullopt, [&](ProjectEdits& e) {
        updateMask(e, mask.id, [&](MaskRegion& m) { m = MaskTrack::withTrack(m, keys); });
    });
}

// The text may be in view during several separate stretches, so the result is a list of segments,
// which applyTextSegments turns into as many masks.
Task<void> EditorMaskFollowing::runTextFollow(EditorPartRef<EditorMaskFollowing> weak,
                                              std::shared_ptr<MaskAnalysis> analysis, std::string target, Rect textRect,
                                              double time, ProjectContent content, std::uint64_t run,
                                              std::optional<TextMargins> margins, Uuid id) {
    MaskAnalysis::Progress report;
    if (auto following = liveRun(weak, run))
        report = following->progressReporter(run);
    else
        co_return;
    std::vector<TextSighting> sightings;
    try {
        sightings = co_await analysis->trackText(target, textRect, time, content, report);
    } catch (const CancelledError&) {
        throw;
    } catch (const std::exception&) {
        if (auto following = weak.lock())
            following->failMaskFollow(run);
        co_return;
    }
    auto following = liveRun(weak, run);
    if (!following)
        co_return;
    following->finishMaskRun(run);
    following->applyTextSegments(textSegments(sightings, content.meta.duration, 0.5, margins), id);
}

// Replaces the mask, and the others of its group, with one copy for each segment that has keys.
// With no such segment the project is not edited.
void EditorMaskFollowing::applyTextSegments(const std::vector<TextSegment>& segments, const Uuid& id) {
    const auto mask = m_core.storedMask(id);
    if (!mask || segments.empty())
        return;
    // An existing group is kept, so following the same text again replaces the earlier copies and
    // does not pile up new ones.
    const Uuid group = mask->followGroup.value_or(Uuid::random());
    std::vector<MaskRegion> copies;
    for (const TextSegment& segment : segments) {
        // The code below takes the rectangle of the first key, which an empty list does not have.
        if (segment.keys.empty())
            continue;
        MaskRegion copy = *mask;
        // The first copy keeps the id, so whatever refers to the mask still finds it; the others
        // need new ids because masks are looked up by id. Testing `copies` and not the loop
        // position keeps this right when the first segment is skipped.
        if (!copies.empty())
            copy.id = Uuid::random();
        copy.followGroup = group;
        copy.start = segment.start;
        copy.end = segment.end;
        copy.rect = segment.keys.front().rect;
        copy = MaskTrack::withTrack(copy, segment.keys);
        // Set again after withTrack, so the segment's own times hold whatever that call made of
        // them.
        copy.start = segment.start;
        copy.end = segment.end;
        copies.push_back(std::move(copy));
    }
    if (copies.empty())
        return;
    // All copies go in through one edit, so the project is not left with part of the group.
    m_core.edit(std::nullopt, [&](ProjectEdits& e) { e.masks = MaskTrack::replacingGroup(e.masks, id, copies); });
}

Task<void> EditorMaskFollowing::runTextFind(EditorPartRef<EditorMaskFollowing> weak,
                                            std::shared_ptr<MaskAnalysis> analysis, double time, ProjectContent content,
                                            std::uint64_t run, Rect maskRect, Uuid id) {
    const std::vector<TextLine> lines = co_await readTextOrNone(*analysis, content, time);
    auto following = liveRun(weak, run);
    if (!following)
        co_return;
    co_await cancellationPoint();
    // Must precede the request at the end of this function, which would otherwise find this run
    // still active and wait behind it.
    following->finishMaskRun(run);
    std::vector<TextLine> hits;
    for (const TextLine& line : lines) {
        // A line counts when its middle lies within the mask, edges included. For a mask from 100
        // to 300 across, a line from 150 to 350 is a hit (middle 250) and one from 250 to 450 is
        // not (middle 350).
        const double x = line.rect.midX();
        const double y = line.rect.midY();
        if (maskRect.minX() <= x && x <= maskRect.maxX() && maskRect.minY() <= y && y <= maskRect.maxY())
            hits.push_back(line);
    }
    if (hits.empty()) {
        following->m_textMissing.set(id);
        co_return;
    }
    // There is at least one hit here, so the first can seed the union; joining it with itself in
    // the loop changes nothing.
    Rect box = hits.front().rect;
    for (const TextLine& hit : hits)
        box = MaskFollowing::unionOf(box, hit.rect);
    following->m_core.edit(std::nullopt, [&](ProjectEdits& e) {
        updateMask(e, id, [&](MaskRegion& mask) { MaskFollowing::takeTextTarget(mask, hits, maskRect, box); });
    });
    // Starts at once, unless finishMaskRun has already started a waiting follow; then it queues
    // behind the rest.
    following->enqueueMaskFollow({id, MaskMotionMode::text}, std::nullopt);
}

// --- The shape on show ------------------------------------------------------------------------

void EditorMaskFollowing::setMaskTracking(std::optional<MaskTracking> tracking) {
    // A copy, because setting the signal overwrites the value that get() refers to.
    const std::optional<MaskTracking> old = m_tracking.get();
    m_tracking.set(std::move(tracking));
    maskTrackingDidChange(old);
}

void EditorMaskFollowing::maskTrackingDidChange(const std::optional<MaskTracking>& old) {
    const auto& current = m_tracking.get();
    if (!current) {
        m_workingShape.set(std::nullopt);
        m_outlineTask = TaskHandle();
    }
    // Only the mask ids are compared, so progress reports, which arrive often, do not each redraw
    // the preview.
    const std::optional<Uuid> oldID = old ? std::optional(old->id) : std::nullopt;
    const std::optional<Uuid> newID = current ? std::optional(current->id) : std::nullopt;
    if (oldID == newID)
        return;
    if (!m_view.isPlaying.get())
        m_view.schedulePreview();
}

void EditorMaskFollowing::updateWorkingShape(const MaskRegion& mask, double time) {
    // A shape that is already up, such as one given by the caller, is kept as it is and gets no
    // outline from here.
    if (m_workingShape.get())
        return;
    const auto frames = m_core.shapeFrames(mask);
    std::optional<size_t> index;
    // The rectangle comes from the best source there is: the outline of the frame at this time,
    // then the stored bounds, then the mask's own track.
    if (frames)
        index = frames->frameIndex(time);
    std::optional<Rect> rect;
    if (index)
        if (const auto outline = frames->outlineOf(*index))
            rect = outline->rect;
    if (!rect && frames)
        rect = frames->boundsAt(time);
    // Shown straight away with no contour; the outline arrives later from its own task, and
    // without a frame at this time it does not come at all.
    m_workingShape.set(MaskWorkingShape{rect.value_or(MaskTrack::rectAt(mask, time)), time, {}, mask.roundness});
    if (!index)
        return;
    // Ends with the follow; and lands only on a working shape of this mask and time.
    m_outlineTask =
        spawn(m_core.services().main, runWorkingShapeOutline(m_core.weak(this), m_core.services().maskAnalysis, frames,
                                                             *index, m_core.content(), mask.id, time));
}

// Carries no run number and ends no run: the outline is a visual extra, so its failure leaves the
// follow going.
Task<void> EditorMaskFollowing::runWorkingShapeOutline(EditorPartRef<EditorMaskFollowing> weak,
                                                       std::shared_ptr<MaskAnalysis> analysis,
                                                       std::shared_ptr<const SmartMaskFrames> frames, std::size_t index,
                                                       ProjectContent content, Uuid id, double time) {
    std::vector<Point> contour;
    try {
        contour = co_await analysis->outline(frames, index, content);
    } catch (const CancelledError&) {
        throw;
    } catch (const std::exception&) {
        co_return;  // the shape stays a rectangle
    }
    auto following = weak.lock();
    if (!following || following->m_core.isClosed())
        co_return;
    // Only the shape of the run that asked: a later follow of another mask or time keeps its own.
    const auto& tracking = following->m_tracking.get();
    const auto& shape = following->m_workingShape.get();
    // Comparing the times exactly is fine, since both are copies of the same number and neither
    // was recomputed.
    if (!tracking || tracking->id != id || !shape || shape->time != time)
        co_return;
    // Only the contour changes; the rectangle and roundness stay as they are shown at this moment.
    MaskWorkingShape outlined = *shape;
    outlined.contour = std::move(contour);
    following->m_workingShape.set(std::move(outlined));
}

// --- Cached frames ---------------------------------------------------------------------------

void EditorMaskFollowing::evictUnnamedShapeFiles(const ProjectEdits& edits, const EditHistory<ProjectEdits>& history) {
    if (!m_core.services().maskAnalysis)
        return;
    std::set<std::string> named = shapeFiles(edits);
    // Undo and redo can bring back a mask with its old shape file, so names in either stack count
    // as in use.
    for (const auto* stack : {&history.undoStack, &history.redoStack})
        for (const ProjectEdits& snapshot : *stack)
            for (const MaskRegion& mask : snapshot.masks)
                if (mask.shapeFile)
                    named.insert(*mask.shapeFile);
    std::vector<std::string> gone;
    // Compares with the names found by the previous call: if those were a and b and now b and c
    // are named, a is forgotten and b and c are remembered.
    for (const std::string& file : m_namedShapeFiles)
        if (!named.contains(file))
            gone.push_back(file);
    // Replaced only after the loop, which still needs the old names, and done even when nothing is
    // dropped so that new names are known next time.
    m_namedShapeFiles = std::move(named);
    if (!gone.empty())
        m_core.services().maskAnalysis->forgetFrames(gone, m_core.bundle().url());
}

}  // namespace mirovan
