// Following masks through the recording: the queue, one run at a time, and the runs that
// move a mask with the content, the shape or the text under it. Every run holds the
// editor weakly and carries its run number; after each await it checks both, so a run
// that was cancelled, superseded or outlived its editor writes nothing.
#include "editor/model/EditorModel.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <type_traits>

#include "editor/model/MaskUpdate.h"
#include "model/mask/MaskFollowing.h"
#include "model/mask/MaskPromptRuns.h"
#include "model/mask/MaskTrack.h"
#include "model/mask/TextSegments.h"

namespace mirovan {

namespace {

// Turns a request to follow a mask into a coroutine that asks MaskAnalysis for a track, shape
// frames or text sightings and writes the result into the edit document. An entry method declines
// while a run is active; otherwise it copies what the run needs from the stored mask, takes a
// number from beginMaskTracking() and spawns the coroutine into m_maskTrackingTask. Progress comes
// back through progressReporter(). A run ends in finishMaskRun() or failMaskFollow(), which also
// start the next queued request, and its result is applied after that. Shape and fix runs first
// compare the mask with the copy they began from.
double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The latest progress of a run, posted to the main thread at most once at a time: a
// worker never waits for the main thread, and a burst of reports costs one update.
struct LatestProgress {
    std::atomic<double> value{0};
    // True from the report that posts an update until that update runs; reports in between only
    // overwrite the value.
    std::atomic<bool> posted{false};
};

}  // namespace

MaskAnalysis::Progress EditorModel::progressReporter(std::uint64_t run) {
    auto latest = std::make_shared<LatestProgress>();
    std::weak_ptr<EditorModel> weak = weak_from_this();
    // Workers post through this pointer and never lock the editor themselves, since a worker
    // holding the last reference would destroy it off the main thread. The executor must outlive
    // every copy of the reporter.
    MainExecutor* main = &m_services.main;
    return [latest, weak, run, main](double progress) {
        latest->value.store(progress);
        // The value is stored before this test: if 0.2 posts an update and 0.3 and 0.4 arrive
        // before it runs, they return here and the update shows 0.4.
        if (latest->posted.exchange(true))
            return;
        main->post([latest, weak, run] {
            // Lowered before the value is read, so a report landing in between posts again and the
            // last value is not lost.
            latest->posted.store(false);
            if (auto model = weak.lock())
                model->updateMaskTracking(run, latest->value.load());
        });
    };
}

void EditorModel::enqueueMaskFollow(const MaskFollowRequest& request, std::optional<MaskWorkingShape> shape) {
    if (m_closed)
        return;
    // When idle the request starts at once and the given shape is shown; when busy only the
    // request is queued and the shape is dropped.
    if (!m_maskTracking.get()) {
        maskWorkingShape.set(std::move(shape));
        startMaskFollow(request);
        // Starting can decline, for example when the mask is gone or its mode is stay, and then
        // the shape must not linger.
        if (!m_maskTracking.get())
            maskWorkingShape.set(std::nullopt);
        return;
    }
    std::vector<MaskFollowRequest> queue = m_maskFollowQueue.get();
    // One request per mask, the newest at the back: with A and B waiting, a new request for A
    // leaves B, then A.
    std::erase_if(queue, [&](const MaskFollowRequest& r) { return r.id == request.id; });
    queue.push_back(request);
    m_maskFollowQueue.set(std::move(queue));
}

void EditorModel::startMaskFollow(const MaskFollowRequest& request) {
    // A queued request can outlive its mask, which may be deleted while the request waits.
    if (!storedMask(request.id))
        return;
    switch (request.mode) {
    case MaskMotionMode::content: followContent(request.id); return;
    case MaskMotionMode::shape: followShape(request.id, false, std::nullopt); return;
    case MaskMotionMode::text: followText(request.id); return;
    case MaskMotionMode::stay: return;
    }
}

void EditorModel::startNextMaskFollow() {
    // A loop, because a request may decline to start; each pass removes one request, so it ends
    // with a run active or the queue empty.
    while (!m_maskTracking.get() && !m_maskFollowQueue.get().empty() && !m_closed) {
        std::vector<MaskFollowRequest> queue = m_maskFollowQueue.get();
        const MaskFollowRequest next = queue.front();
        queue.erase(queue.begin());
        // The shortened queue is stored before the request starts, so the same request cannot be
        // taken twice.
        m_maskFollowQueue.set(std::move(queue));
        startMaskFollow(next);
    }
}

void EditorModel::removeMaskFollowRequest(const Uuid& id) {
    std::vector<MaskFollowRequest> queue = m_maskFollowQueue.get();
    std::erase_if(queue, [&](const MaskFollowRequest& r) { return r.id == id; });
    m_maskFollowQueue.set(std::move(queue));
}

void EditorModel::cancelMaskTracking() {
    // Dropping the handle cancels the run. Tracking is cleared next, which makes the run's number
    // stale, and only then can the queue move on, since it starts nothing while tracking is set.
    m_maskTrackingTask = TaskHandle();
    setMaskTracking(std::nullopt);
    startNextMaskFollow();
}

std::uint64_t EditorModel::beginMaskTracking(const Uuid& id, MaskMotionMode mode) {
    // Numbers only grow, so a late report from an earlier run can never pass for the current one.
    const std::uint64_t run = ++m_maskRuns;
    maskFollowFailed.set(std::nullopt);
    // An offer for another mask stays.
    if (smartMaskOffer.get() == id)
        smartMaskOffer.set(std::nullopt);
    setMaskTracking(MaskTracking{id, 0, mode, steadySeconds(), run});
    return run;
}

bool EditorModel::isCurrentMaskRun(std::uint64_t run) const {
    const auto& tracking = m_maskTracking.get();
    // If run 4 was cancelled and run 5 has started, whatever run 4 still delivers compares 4 with
    // 5 and is ignored.
    return !m_closed && tracking && tracking->run == run;
}

void EditorModel::updateMaskTracking(std::uint64_t run, double progress) {
    if (!isCurrentMaskRun(run))
        return;
    // Changed on a copy and set as a whole, so that the new progress goes through
    // setMaskTracking() like every other change of the tracking state.
    MaskTracking tracking = *m_maskTracking.get();
    tracking.progress = progress;
    setMaskTracking(tracking);
}

bool EditorModel::finishMaskRun(std::uint64_t run) {
    // False tells the caller that the run no longer owns the tracking state, which is then left
    // untouched.
    if (!isCurrentMaskRun(run))
        return false;
    // Called from inside the run: its handle lets go without cancelling it.
    m_maskTrackingTask.detach();
    setMaskTracking(std::nullopt);
    startNextMaskFollow();
    return true;
}

void EditorModel::failMaskFollow(std::uint64_t run) {
    const auto& tracking = m_maskTracking.get();
    if (!tracking)
        return;
    // Copied now, because finishing clears the tracking state that the reference points to.
    const Uuid id = tracking->id;
    if (!finishMaskRun(run))
        return;
    // Set last: finishing may start the next queued run, and beginMaskTracking() clears this
    // value, so an earlier failure mark would be wiped at once.
    maskFollowFailed.set(id);
}

// --- Entries --------------------------------------------------------------------------------

void EditorModel::followShape(const Uuid& id, bool wholeRecording, std::optional<std::vector<SmartMaskPrompt>> fixes) {
    if (m_maskTracking.get() || !smartMasksInstalled())
        return;
    const auto mask = storedMask(id);
    if (!mask)
        return;
    const double time = maskTime(*mask);
    // A mask that was never picked by shape gets a prompt made from its own rectangle at the
    // current mask time.
    const SmartMaskPrompt prompt = mask->shapePrompt.value_or(SmartMaskPrompt{time, MaskTrack::rectAt(*mask, time), {}, {}});
    // Prompt and fixes go onto a copy; the stored mask stays as it is until the run delivers.
    MaskRegion workingCopy = *mask;
    workingCopy.shapePrompt = prompt;
    if (fixes)
        workingCopy.shapeFixes = *fixes;
    const bool needsTracking = needsShapeTracking(*mask);
    const bool wide = needsTracking || wholeRecording;
    // For a mask from 4 to 9 s in a 60 s recording, a wide run covers 0 to 60 and passes 0.5 as
    // its give-up value; a narrow one covers 4 to 9 and passes none.
    const std::pair<double, double> range = wide ? std::pair(0.0, recordingDuration()) : std::pair(mask->start, mask->end);
    const std::optional<double> giveUpAfter = wide ? std::optional(0.5) : std::nullopt;
    // Divides the range among the prompt and its fixes; each segment is tracked from its own
    // prompt.
    std::vector<PromptRun> segments = promptRuns(workingCopy, range.first, range.second);
    // Begun before the spawn, because the coroutine stops as soon as it finds its number is not
    // the current one.
    const std::uint64_t run = beginMaskTracking(id, MaskMotionMode::shape);
    updateWorkingShape(*mask, prompt.time);
    // The last argument is the mask as stored now; the run compares against it at the end to see
    // whether its result still applies.
    m_maskTrackingTask = spawn(m_services.main,
                               runShapeFollow(weak_from_this(), m_services.maskAnalysis, std::move(segments), m_content,
                                              giveUpAfter, run, workingCopy, range, m_bundle.url(), prompt,
                                              wholeRecording, needsTracking, *mask));
}

void EditorModel::runMaskFollow(const Uuid& id, SmartMaskPrompt prompt, std::optional<MaskWorkingShape> shape) {
    if (m_maskTracking.get() || !m_services.maskAnalysis)
        return;
    const auto mask = storedMask(id);
    // A fix corrects existing shape frames, so a mask without a shape file has nothing to splice
    // into.
    if (!mask || !mask->shapeFile)
        return;
    auto stored = shapeFrames(*mask);
    if (!stored)
        return;
    // Moves the fix onto the time of a stored frame, so that it refers to a frame that exists.
    if (const auto index = stored->frameIndex(prompt.time))
        prompt.time = stored->times[*index];
    const MaskRegion withFix = addingFix(*mask, prompt);
    std::optional<PromptSpan> governed;
    // Looks for the stretch that the new fix governs once it is among the mask's prompts; only
    // that stretch is tracked again and the other stored frames are reused.
    for (const PromptRun& segment : promptRuns(withFix, mask->start, mask->end))
        if (segment.prompt == prompt) {
            governed = segment.span;
            break;
        }
    // A fix that governs no part of the mask changes nothing, so no run begins.
    if (!governed)
        return;
    const std::uint64_t run = beginMaskTracking(id, MaskMotionMode::shape);
    if (shape)
        maskWorkingShape.set(std::move(shape));
    else
        updateWorkingShape(*mask, prompt.time);
    m_maskTrackingTask = spawn(
        m_services.main, runFixFollow(weak_from_this(), m_services.maskAnalysis, std::move(stored), prompt,
                                      {governed->lower, governed->upper}, m_content, run, m_bundle.url(), withFix,
                                      {mask->start, mask->end}, *mask->shapeFile, *mask));
}

void EditorModel::followText(const Uuid& id) {
    if (m_maskTracking.get() || !m_services.maskAnalysis || !m_services.maskAnalysis->follows(MaskMotionMode::text))
        return;
    const auto mask = storedMask(id);
    if (!mask || !mask->textTarget)
        return;
    const double time = maskTime(*mask);
    // The search starts from the rectangle of the text itself, derived from the mask's rectangle
    // and its margins, not from the whole mask.
    const Rect textRect = MaskFollowing::textInFrame(MaskTrack::rectAt(*mask, time), mask->textMargins);
    const std::uint64_t run = beginMaskTracking(id, MaskMotionMode::text);
    updateWorkingShape(*mask, time);
    m_maskTrackingTask = spawn(m_services.main, runTextFollow(weak_from_this(), m_services.maskAnalysis,
                                                              *mask->textTarget, textRect, time, m_content, run,
                                                              mask->textMargins, id));
}

void EditorModel::findTextToFollow(const Uuid& id) {
    if (m_maskTracking.get() || !m_services.maskAnalysis || !m_services.maskAnalysis->follows(MaskMotionMode::text))
        return;
    const auto mask = storedMask(id);
    if (!mask)
        return;
    const double time = maskTime(*mask);
    // Cleared before looking again, so that an earlier miss does not stay on show during the new
    // search.
    maskTextMissing.set(std::nullopt);
    const std::uint64_t run = beginMaskTracking(id, MaskMotionMode::text);
    updateWorkingShape(*mask, time);
    m_maskTrackingTask = spawn(m_services.main, runTextFind(weak_from_this(), m_services.maskAnalysis, time, m_content,
                                                            run, MaskTrack::rectAt(*mask, time), id));
}

void EditorModel::followContent(const Uuid& id) {
    if (m_maskTracking.get() || !m_services.maskAnalysis || !m_services.maskAnalysis->follows(MaskMotionMode::content))
        return;
    const auto mask = storedMask(id);
    if (!mask)
        return;
    // The rectangle at this moment is the template; the run searches from here in both directions.
    const double time = maskTime(*mask);
    const std::uint64_t run = beginMaskTracking(id, MaskMotionMode::content);
    updateWorkingShape(*mask, time);
    m_maskTrackingTask = spawn(m_services.main, runContentFollow(weak_from_this(), m_services.maskAnalysis, time,
                                                                 MaskTrack::rectAt(*mask, time), *mask, m_content, run));
}

// --- Runs -------------------------------------------------------------------------------------

namespace {

// Two absent prompts count as equal.
bool samePrompt(const std::optional<SmartMaskPrompt>& a, const std::optional<SmartMaskPrompt>& b) { return a == b; }

// The run may go on: its editor is open and it is still the current run.
std::shared_ptr<EditorModel> liveRun(const std::weak_ptr<EditorModel>& weak, std::uint64_t run) {
    // Holding the result keeps the editor alive, so the runs let go of it before their long
    // awaits.
    auto model = weak.lock();
    if (!model || !model->isCurrentMaskRun(run))
        return nullptr;
    return model;
}

// Runs `work` on the editor's workers (here when it has none) while the run is current;
// nothing once it is not. A long follow's cells run to hundreds of megabytes: assembling,
// copying or freeing them there keeps finishing from holding the main thread.
template <class Work>
Task<std::optional<std::invoke_result_t<Work&>>> onWorkers(const std::weak_ptr<EditorModel>& weak, std::uint64_t run,
                                                           Work& work) {
    // Only this address is kept across the await, not the editor, so the executor must outlive the
    // work. The work itself is taken by reference: callers await the result at once, which keeps
    // the lambda and the locals it captures alive in their own frame.
    Executor* workers = nullptr;
    if (auto model = liveRun(weak, run))
        workers = model->workers();
    else
        co_return std::nullopt;
    if (!workers)
        co_return work();
    // The run is not checked again after the work; writeRunFrames() does that before it writes.
    co_return co_await runBlocking(*workers, work);
}

// The editor comes as a strong reference because the callers finish and apply the result without
// another await.
struct WrittenFrames {
    std::shared_ptr<EditorModel> model;
    std::string name;
};

// Writes a run's frames file off the main thread; a failure ends the run. Gives the
// editor and the file's name only while the run is still current (a stale run's file
// stays unnamed).
Task<std::optional<WrittenFrames>> writeRunFrames(std::weak_ptr<EditorModel> weak,
                                                  std::shared_ptr<MaskAnalysis> analysis, std::uint64_t run,
                                                  SmartMaskFrames frames, std::filesystem::path bundle) {
    if (!liveRun(weak, run))
        co_return std::nullopt;
    std::string name;
    try {
        name = co_await analysis->writeFrames(std::move(frames), std::move(bundle));
    } catch (const CancelledError&) {
        // Caught ahead of the general handler, so a cancelled run unwinds instead of being marked
        // as failed.
        throw;
    } catch (const std::exception&) {
        // A plain lock is enough here, since failMaskFollow() checks the run number itself.
        if (auto model = weak.lock())
            model->failMaskFollow(run);
        co_return std::nullopt;
    }
    // Checked anew, because the run may have been cancelled or replaced while the file was being
    // written.
    auto model = liveRun(weak, run);
    if (!model)
        co_return std::nullopt;
    co_return WrittenFrames{std::move(model), std::move(name)};
}

}  // namespace

Task<void> EditorModel::runShapeFollow(std::weak_ptr<EditorModel> weak, std::shared_ptr<MaskAnalysis> analysis,
                                       std::vector<PromptRun> segments, ProjectContent content,
                                       std::optional<double> giveUpAfter, std::uint64_t run, MaskRegion workingCopy,
                                       std::pair<double, double> range, std::filesystem::path bundle,
                                       SmartMaskPrompt prompt, bool wholeRecording, bool needsShapeTracking,
                                       MaskRegion before) {
    std::optional<SmartMaskFrames> accumulated;
    try {
        co_await analysis->loadModels();
        // An empty prompt gives the tracker nothing to look for. If none is left, the run finishes
        // without a result and without a failure mark.
        std::erase_if(segments, [](const PromptRun& s) { return isEmptyPrompt(s.prompt); });
        if (segments.empty()) {
            if (auto model = liveRun(weak, run))
                model->finishMaskRun(run);
            co_return;
        }
        const std::size_t n = segments.size();
        for (std::size_t i = 0; i < n; ++i) {
            MaskAnalysis::Progress overall;
            if (auto model = liveRun(weak, run)) {
                MaskAnalysis::Progress report = model->progressReporter(run);
                // Spreads the segments over one bar: halfway through the second of four, (1 + 0.5)
                // / 4 gives 0.375.
                overall = [report, i, n](double fraction) { report((double(i) + fraction) / double(n)); };
            } else {
                co_return;
            }
            const PromptRun& segment = segments[i];
            SmartMaskFrames frames = co_await analysis->trackPrompt(segment.prompt, segment.span.lower, segment.span.upper,
                                                                    content, giveUpAfter, overall);
            // The first segment's frames are taken as they are; each later one is spliced in over
            // its own span.
            accumulated = accumulated ? MaskFollowing::splicing(*accumulated, frames, segment.span.lower, segment.span.upper)
                                      : std::move(frames);
        }
    } catch (const CancelledError&) {
        throw;
    } catch (const std::exception&) {
        if (auto model = weak.lock())
            model->failMaskFollow(run);
        co_return;
    }
    auto assemble = [&] {
        // Moves the accumulated frames out, so this may run only once.
        SmartMaskFrames assembled = trackFromFrames(workingCopy, std::move(*accumulated), range.first, range.second);
        // Read before the frames are moved into the returned pair.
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
    const std::shared_ptr<EditorModel> model = written->model;
    const std::string& name = written->name;
    // The result can be ignored: writeRunFrames() has just confirmed the run and nothing was
    // awaited since.
    model->finishMaskRun(run);
    const double duration = content.meta.duration;
    if (needsShapeTracking) {
        // A fresh pick's shape joins every snapshot that still holds that pick, so undo
        // and redo past the pick keep it.
        model->rewriteHistory([&](ProjectEdits& e) {
            for (MaskRegion& mask : e.masks) {
                if (mask.id != workingCopy.id)
                    continue;
                // A snapshot that already has a shape, or holds a different pick, is left alone.
                if (!mask.shapeFile && mask.shapePrompt == prompt)
                    MaskFollowing::applyShapeResult(mask, name, prompt, workingCopy, wholeRecording, span, duration);
                break;
            }
        });
        co_return;
    }
    // An undo, commit or new pick during the run changed what it followed: its result is stale.
    const auto now = model->storedMask(workingCopy.id);
    // Compared with the mask as it was at the start, not with the working copy, whose prompt and
    // fixes may already differ from the stored ones. A deleted mask also ends here.
    if (!now || now->shapeFile != before.shapeFile || !samePrompt(now->shapePrompt, before.shapePrompt) ||
        now->shapeFixes != before.shapeFixes)
        co_return;
    model->edit(std::nullopt, [&](ProjectEdits& e) {
        // The mask is looked up again by id, so the result goes onto the mask as it is now and not
        // onto the run's old copy.
        updateMask(e, workingCopy.id, [&](MaskRegion& mask) {
            MaskFollowing::applyShapeResult(mask, name, prompt, workingCopy, wholeRecording, span, duration);
        });
    });
}

Task<void> EditorModel::runFixFollow(std::weak_ptr<EditorModel> weak, std::shared_ptr<MaskAnalysis> analysis,
                                     std::shared_ptr<const SmartMaskFrames> stored, SmartMaskPrompt fix,
                                     std::pair<double, double> fixRange, ProjectContent content, std::uint64_t run,
                                     std::filesystem::path bundle, MaskRegion withFix,
                                     std::pair<double, double> maskRange, std::string shapeFile, MaskRegion before) {
    std::optional<SmartMaskFrames> fixed;
    try {
        co_await analysis->loadModels();
        // An empty fix is not tracked; the stored frames then go through assembly unchanged, with
        // the new list of fixes.
        if (!isEmptyPrompt(fix)) {
            MaskAnalysis::Progress report;
            if (auto model = liveRun(weak, run))
                report = model->progressReporter(run);
            else
                co_return;
            fixed = co_await analysis->trackPrompt(fix, fixRange.first, fixRange.second, content, 0.5, report);
        }
    } catch (const CancelledError&) {
        throw;
    } catch (const std::exception&) {
        if (auto model = weak.lock())
            model->failMaskFollow(run);
        co_return;
    }
    // The stored cells are copied and spliced there, and the fix's freed.
    auto assemble = [&] {
        // Only the fix's range takes new frames. The stored ones are copied in either case,
        // because they are shared and const.
        SmartMaskFrames frames =
            fixed ? MaskFollowing::splicing(*stored, *fixed, fixRange.first, fixRange.second) : *stored;
        fixed.reset();
        return trackFromFrames(withFix, std::move(frames), maskRange.first, maskRange.second);
    };
    auto final = co_await onWorkers(weak, run, assemble);
    if (!final)
        co_return;
    auto written = co_await writeRunFrames(weak, analysis, run, std::move(*final), bundle);
    if (!written)
        co_return;
    const std::shared_ptr<EditorModel> model = written->model;
    const std::string& name = written->name;
    model->finishMaskRun(run);
    const auto now = model->storedMask(withFix.id);
    // The result was spliced from this shape file's frames, so if the mask has since moved to
    // another file, writing it would undo the newer shape.
    if (!now || now->shapeFile != shapeFile || now->shapeFixes != before.shapeFixes ||
        !samePrompt(now->shapePrompt, before.shapePrompt))
        co_return;
    model->edit(std::nullopt, [&](ProjectEdits& e) {
        updateMask(e, withFix.id, [&](MaskRegion& mask) {
            MaskFollowing::applyFixResult(mask, name, withFix, fix, fixRange, maskRange);
        });
    });
}

Task<void> EditorModel::runContentFollow(std::weak_ptr<EditorModel> weak, std::shared_ptr<MaskAnalysis> analysis,
                                         double time, Rect rect, MaskRegion mask, ProjectContent content,
                                         std::uint64_t run) {
    MaskAnalysis::Progress report;
    if (auto model = liveRun(weak, run))
        report = model->progressReporter(run);
    else
        co_return;
    // Sample times 30 a second each way from the mask time, each computed from its index.
    std::vector<double> forward;
    std::vector<double> backward;
    for (std::size_t k = 0;; ++k) {
        // For a mask from 2.0 to 2.1 s and a time of 2.05, forward gets 2.05 and 2.083, and
        // backward gets 2.05 and 2.017. Both lists begin with the mask time.
        const double t = time + double(k) * (1.0 / 30);
        if (t > mask.end)
            break;
        forward.push_back(t);
    }
    for (std::size_t k = 0;; ++k) {
        const double t = time - double(k) * (1.0 / 30);
        if (t < mask.start)
            break;
        backward.push_back(t);
    }
    // At least 1, so the total that progress is measured against is never zero.
    const std::size_t total = std::max<std::size_t>(1, forward.size() + backward.size());
    std::vector<MaskKey> ahead = co_await analysis->searchTemplate(forward, backward, rect, content, 0, total, report);
    co_await cancellationPoint();
    // Passes the forward count as its starting point, so the second search carries progress on
    // from the first: in the example above, from 2 of 4.
    std::vector<MaskKey> behind =
        co_await analysis->searchTemplate(backward, {}, rect, content, forward.size(), total, report);
    auto model = liveRun(weak, run);
    if (!model)
        co_return;
    // Last chance to stop before the run is finished and its keys are written.
    co_await cancellationPoint();
    std::vector<MaskKey> keys;
    // This search went back in time, so it is reversed to run forwards. Its first key, at the mask
    // time, is left out because the forward search has that one too.
    if (!behind.empty())
        keys.assign(behind.rbegin(), behind.rend() - 1);
    keys.insert(keys.end(), ahead.begin(), ahead.end());
    model->finishMaskRun(run);
    // A single key describes no movement, so the mask stays as it was.
    if (keys.size() < 2)
        co_return;
    model->edit(std::nullopt, [&](ProjectEdits& e) {
        updateMask(e, mask.id, [&](MaskRegion& m) { m = MaskTrack::withTrack(m, keys); });
    });
}

Task<void> EditorModel::runTextFollow(std::weak_ptr<EditorModel> weak, std::shared_ptr<MaskAnalysis> analysis,
                                      std::string target, Rect textRect, double time, ProjectContent content,
                                      std::uint64_t run, std::optional<TextMargins> margins, Uuid id) {
    MaskAnalysis::Progress report;
    if (auto model = liveRun(weak, run))
        report = model->progressReporter(run);
    else
        co_return;
    std::vector<TextSighting> sightings;
    try {
        sightings = co_await analysis->trackText(target, textRect, time, content, report);
    } catch (const CancelledError&) {
        throw;
    } catch (const std::exception&) {
        if (auto model = weak.lock())
            model->failMaskFollow(run);
        co_return;
    }
    auto model = liveRun(weak, run);
    if (!model)
        co_return;
    // Finished first; applyTextSegments() then looks the mask up again and does nothing if it has
    // been deleted.
    model->finishMaskRun(run);
    model->applyTextSegments(textSegments(sightings, content.meta.duration, 0.5, margins), id);
}

void EditorModel::applyTextSegments(const std::vector<TextSegment>& segments, const Uuid& id) {
    const auto mask = storedMask(id);
    if (!mask || segments.empty())
        return;
    // Following again reuses the group, so the new copies replace those of the previous follow.
    const Uuid group = mask->followGroup.value_or(Uuid::random());
    std::vector<MaskRegion> copies;
    for (const TextSegment& segment : segments) {
        if (segment.keys.empty())
            continue;
        MaskRegion copy = *mask;
        // The first copy keeps the mask's own id, so references to it stay valid. The test is on
        // the copies made, not the segment index: if the first of three segments has no keys, the
        // second keeps the id and the third gets a new one.
        if (!copies.empty())
            copy.id = Uuid::random();
        copy.followGroup = group;
        copy.start = segment.start;
        copy.end = segment.end;
        copy.rect = segment.keys.front().rect;
        copy = MaskTrack::withTrack(copy, segment.keys);
        // Set again after withTrack(), so the segment's bounds hold whatever the track did to
        // them.
        copy.start = segment.start;
        copy.end = segment.end;
        copies.push_back(std::move(copy));
    }
    if (copies.empty())
        return;
    // The old group and the new copies change places in one edit, hence one undo step.
    edit(std::nullopt, [&](ProjectEdits& e) { e.masks = MaskTrack::replacingGroup(e.masks, id, copies); });
}

Task<void> EditorModel::runTextFind(std::weak_ptr<EditorModel> weak, std::shared_ptr<MaskAnalysis> analysis,
                                    double time, ProjectContent content, std::uint64_t run, Rect maskRect, Uuid id) {
    std::vector<TextLine> lines;
    try {
        lines = co_await analysis->recognizeText(content, time);
    } catch (const CancelledError&) {
        throw;
    } catch (const std::exception&) {
        lines.clear();  // unread text counts as none
    }
    auto model = liveRun(weak, run);
    if (!model)
        co_return;
    co_await cancellationPoint();
    model->finishMaskRun(run);
    std::vector<TextLine> hits;
    for (const TextLine& line : lines) {
        // A line counts by its centre: with a mask from 0.2 to 0.6 across, a line from 0.5 to 0.9
        // overlaps it but has its centre at 0.7 and is left out.
        const double x = line.rect.midX();
        const double y = line.rect.midY();
        if (maskRect.minX() <= x && x <= maskRect.maxX() && maskRect.minY() <= y && y <= maskRect.maxY())
            hits.push_back(line);
    }
    if (hits.empty()) {
        // Finding no text is kept apart from maskFollowFailed: the search worked, but no line lay
        // under the mask.
        model->maskTextMissing.set(id);
        co_return;
    }
    Rect box = hits.front().rect;
    for (const TextLine& hit : hits)
        box = MaskFollowing::unionOf(box, hit.rect);
    model->edit(std::nullopt, [&](ProjectEdits& e) {
        updateMask(e, id, [&](MaskRegion& mask) { MaskFollowing::takeTextTarget(mask, hits, maskRect, box); });
    });
    // Queued after the edit, because followText() declines a mask without a stored text target. It
    // starts at once unless finishing this run has already started another one.
    model->enqueueMaskFollow({id, MaskMotionMode::text}, std::nullopt);
}

}  // namespace mirovan
