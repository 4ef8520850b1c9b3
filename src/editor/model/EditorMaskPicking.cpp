// Picking a mask in the preview: opening a pick, turning clicks and bands into its
// prompt, the runs that answer it, and committing it into the edit.
#include "editor/model/EditorMaskPicking.h"

#include <algorithm>
#include <cmath>

#include "editor/model/MaskUpdate.h"
#include "editor/model/TextReading.h"
#include "media/scene/SmartMaskHighlight.h"
#include "model/mask/MaskFollowing.h"
#include "model/mask/MaskPromptRuns.h"
#include "model/mask/MaskTrack.h"
#include "model/mask/SmartMaskFrameEdits.h"
#include "platform/core/Completion.h"

namespace mirovan {

namespace {

// Holds the open pick in m_pick and answers it with coroutines whose handle sits in m_task. Input
// handlers rewrite the pick's prompt or choose text, then start a run; putting another handle, or
// an empty one, into m_task drops the run before it. A run holds the picker weakly, and after its
// awaits it checks that the picker and the pick still exist before it writes. Object runs also
// compare prompts, so a late answer to an older click is discarded. Text found under a click or in
// a box turns the pick into a text pick, and finishing branches on that mode and on whether the
// pick fixes one frame.
constexpr double kSameSpot = 0.02;
// Both uses let a prompt at exactly 14 points grow once more: adding is refused above 14, not at
// 14.
constexpr int kMostPointsBeforeAdding = 14;

SmartMaskPrompt emptyPrompt(double t) { return SmartMaskPrompt{t, std::nullopt, {}, std::nullopt}; }

// The click matcher of a text pick: the line under the point (grown by 0.02), else the
// nearest line centre closer than 0.06.
std::optional<std::vector<TextLine>> textLineNear(const std::vector<TextLine>& lines, Point v) {
    // First pass: when the grown rectangles of two lines both hold the point, the earlier line in
    // the list wins.
    for (const TextLine& line : lines) {
        const Rect& r = line.rect;
        if (r.minX() - 0.02 <= v.x && v.x <= r.maxX() + 0.02 && r.minY() - 0.02 <= v.y && v.y <= r.maxY() + 0.02)
            return std::vector{line};
    }
    const TextLine* nearest = nullptr;
    // Distances are in fractions of the video, so 0.06 spans more pixels along the longer side.
    // The comparison is strict: a centre at exactly 0.06 is no match.
    double best = 0.06;
    for (const TextLine& line : lines) {
        const double d = std::hypot(line.rect.midX() - v.x, line.rect.midY() - v.y);
        if (d < best) {
            best = d;
            nearest = &line;
        }
    }
    if (!nearest)
        return std::nullopt;
    return std::vector{*nearest};
}

// A line belongs to the box when its centre does, edges included, so a line cut by the band still
// counts if its middle is covered. No hit gives nullopt, not an empty list.
std::optional<std::vector<TextLine>> textLinesInBox(const std::vector<TextLine>& lines, const Rect& b) {
    std::vector<TextLine> inside;
    for (const TextLine& line : lines)
        if (b.minX() <= line.rect.midX() && line.rect.midX() <= b.maxX() && b.minY() <= line.rect.midY() &&
            line.rect.midY() <= b.maxY())
            inside.push_back(line);
    if (inside.empty())
        return std::nullopt;
    return inside;
}

// The parameters are taken by value because the coroutine outlives the call that starts it;
// references could dangle once it suspends.
Task<void> readTextInto(std::shared_ptr<MaskAnalysis> analysis, ProjectContent content, double time,
                        Completion<std::vector<TextLine>> into) {
    // Text that cannot be read counts as none: the pick goes on as an object.
    std::vector<TextLine> lines = co_await readTextOrNone(*analysis, content, time);
    into.setValue(std::move(lines));
}

// Stands in for a box when the prompt already has content: the centre and four quarter points
// become clicks that keep or take away. A box at 0.2, 0.2 with sides of 0.4 gives 0.4, 0.4 first,
// then 0.3, 0.3 and 0.5, 0.3 and so on.
SmartMaskPrompt addingBoxPoints(SmartMaskPrompt prompt, const Rect& b, bool keeps) {
    static constexpr std::array<std::pair<double, double>, 5> kFractions{
        {{0.5, 0.5}, {0.25, 0.25}, {0.75, 0.25}, {0.25, 0.75}, {0.75, 0.75}}};
    for (const auto& [fx, fy] : kFractions)
        if (prompt.pointCount() <= kMostPointsBeforeAdding)
            prompt.clicks.push_back({{b.minX() + fx * b.width(), b.minY() + fy * b.height()}, keeps});
    return prompt;
}

}  // namespace

void EditorMaskPicking::setPick(std::optional<MaskPicking> pick) { m_pick.set(std::move(pick)); }

// Changes a copy and stores it with one set, so several fields altered in one call appear
// together. Without an open pick the change is not run at all.
void EditorMaskPicking::changePick(const std::function<void(MaskPicking&)>& change) {
    if (!m_pick.get())
        return;
    MaskPicking pick = *m_pick.get();
    change(pick);
    m_pick.set(std::move(pick));
}

// Callers empty m_task first, and set isWorking before the new run starts, so the old run is gone
// by the time the pick shows as working.
void EditorMaskPicking::startPickTask(Task<void> task) { m_task = spawn(m_core.services().main, std::move(task)); }

// --- Opening and ending a pick -------------------------------------------------------------

std::optional<MaskRegion> EditorMaskPicking::maskToPick(const Uuid& id, bool needsShapeFile) {
    if (!m_core.smartMasksInstalled())
        return std::nullopt;
    const auto mask = m_core.storedMask(id);
    // Fixing a frame needs stored shape frames to correct; the other ways of opening a pick do
    // without them.
    if (!mask || (needsShapeFile && !mask->shapeFile))
        return std::nullopt;
    // Comes after the checks, so a refused request leaves playback running.
    if (m_view.isPlaying.get())
        m_view.stopPlayback();
    return mask;
}

void EditorMaskPicking::openPick(MaskPicking pick, bool selects) {
    // The previous pick's run has to go before the new pick is stored, or its answer could land in
    // the wrong one.
    m_task = TaskHandle();
    m_highlight.set(std::nullopt);
    setPick(std::move(pick));
    // runMaskSelector reads m_pick, so it must follow setPick. A pick opened with an empty prompt
    // has nothing to select and skips it.
    if (selects)
        runMaskSelector();
    m_view.rebuildRenderer();
}

// Starts over for an existing mask: it keeps the id and style but opens with an empty prompt at
// the mask's time.
void EditorMaskPicking::repickMask(const Uuid& id) {
    const auto mask = maskToPick(id, false);
    if (!mask)
        return;
    m_view.following.setSmartMaskOffer(std::nullopt);
    const double t = m_core.maskTime(*mask);
    // Mask times are source times while the playhead runs in output time. When the source time has
    // no place in the output, the playhead stays where it is.
    if (const auto output = m_core.timeline().outputTime(t))
        m_core.setPlayhead(*output);
    openPick(MaskPicking::fresh(id, false, true, mask->style, emptyPrompt(t)), false);
}

// Reopens a mask with the prompt it was picked with, on the frame of that prompt, and runs the
// selector at once so the selection is visible again.
void EditorMaskPicking::editMaskSelection(const Uuid& id) {
    const auto mask = maskToPick(id, false);
    if (!mask)
        return;
    SmartMaskPrompt prompt;
    if (mask->shapePrompt) {
        prompt = *mask->shapePrompt;
    } else {
        // A mask without a stored prompt gets its rectangle as a box prompt, which runMaskSelector
        // can answer without the model.
        const double t = m_core.maskTime(*mask);
        prompt = SmartMaskPrompt{t, MaskTrack::rectAt(*mask, t), {}, std::nullopt};
    }
    if (const auto output = m_core.timeline().outputTime(prompt.time))
        m_core.setPlayhead(*output);
    openPick(MaskPicking::fresh(id, false, true, mask->style, prompt), true);
}

// Opens a correction at the mask's current time and leaves the playhead alone. pickPlayheadMoved
// calls it again for each new frame while the fix is open.
void EditorMaskPicking::fixMaskFrame(const Uuid& id) {
    const auto mask = maskToPick(id, true);
    if (!mask)
        return;
    const double t = m_core.maskTime(*mask);
    // Tells on which side of this frame the original pick lies: a pick at 5.0 fixed at 3.0 gives
    // true. Without a stored prompt both times are equal and the answer is false.
    const double pickTime = mask->shapePrompt ? mask->shapePrompt->time : t;
    openPick(MaskPicking::fresh(id, true, pickTime > t, mask->style, fixPromptAt(*mask, t)), true);
}

// Seeds the fix from the shape already stored for this frame, in the manner the mask was picked: a
// box pick gives the bounds, any other gives the anchor points as keeping clicks.
SmartMaskPrompt EditorMaskPicking::fixPromptAt(const MaskRegion& mask, double t) const {
    const auto frames = m_core.shapeFrames(mask);
    if (!frames)
        return emptyPrompt(t);
    if (mask.shapePrompt && mask.shapePrompt->box)
        return SmartMaskPrompt{t, frames->boundsAt(t), {}, std::nullopt};
    SmartMaskPrompt prompt = emptyPrompt(t);
    for (const Point& point : frames->anchorPoints(t))
        prompt.clicks.push_back({point, true});
    return prompt;
}

void EditorMaskPicking::setPickingBrush(MaskPickingBrush brush) {
    // Choosing the brush that is already active switches back to the plain pick brush.
    changePick([brush](MaskPicking& pick) { pick.brush = pick.brush == brush ? MaskPickingBrush::pick : brush; });
}

void EditorMaskPicking::setPickingMode(MaskPickingMode mode) {
    const auto& pick = m_pick.get();
    // Choosing the current mode again must not reach the lines below, which would drop a run in
    // progress.
    if (!pick || pick->mode == mode)
        return;
    m_task = TaskHandle();
    changePick([mode](MaskPicking& p) {
        p.mode = mode;
        // The dropped run can no longer clear this flag, and a flag left set would block
        // finishMaskPicking.
        p.isWorking = false;
        p.failure.reset();
    });
    m_highlight.set(std::nullopt);
    // The prompt survives a visit to text mode, so the object highlight cleared above is rebuilt
    // from it. Text mode waits for a click or a band instead.
    if (mode == MaskPickingMode::object)
        runMaskSelector();
}

void EditorMaskPicking::setPickingStyle(MaskStyle style) {
    changePick([style](MaskPicking& pick) { pick.style = style; });
}

void EditorMaskPicking::retryMaskPick() {
    const auto& pick = m_pick.get();
    if (!pick || !pick->failure)
        return;
    changePick([](MaskPicking& p) { p.failure.reset(); });
    // The stored load failure is cleared before the selector runs, as the run begins by loading
    // the models again.
    if (m_core.services().smartMaskSetup)
        m_core.services().smartMaskSetup->clearLoadFailure();
    runMaskSelector();
}

// Empties the answers for a new frame but keeps the mask id, style, mode and fix flag, so the user
// goes on with the same pick.
void EditorMaskPicking::resetMaskPick(double time) {
    m_task = TaskHandle();
    changePick([time](MaskPicking& p) {
        p.prompt = emptyPrompt(time);
        p.selection.reset();
        p.selectionContour.clear();
        p.textRect.reset();
        p.textTarget.reset();
        p.textMargins.reset();
        p.failure.reset();
        p.isWorking = false;
        p.brush = MaskPickingBrush::pick;
    });
    m_highlight.set(std::nullopt);
}

void EditorMaskPicking::pickPlayheadMoved() {
    const auto& pick = m_pick.get();
    if (!pick)
        return;
    const double t = m_core.playheadSourceTime();
    // Small differences do not count as a move: a prompt at 2.00 survives a playhead at 2.005 but
    // not one at 2.04.
    if (std::abs(t - pick->prompt.time) <= 0.01)
        return;
    if (pick->isFix && pick->maskID) {
        const auto mask = m_core.storedMask(*pick->maskID);
        // A fix follows the playhead inside the mask's range, ends included. Outside it, or when
        // the mask is gone, there is no frame to fix and the pick is cancelled.
        if (mask && mask->start <= t && t <= mask->end)
            fixMaskFrame(mask->id);
        else
            cancelMaskPicking();
        return;
    }
    resetMaskPick(t);
}

void EditorMaskPicking::cancelMaskPicking() {
    const auto& pick = m_pick.get();
    if (!pick)
        return;
    // Copied out first, because endMaskPicking empties the pick that the reference above looks
    // into.
    const std::optional<Uuid> id = pick->maskID;
    endMaskPicking();
    if (id)
        m_core.setSelection(EditorSelection::mask(*id));
}

void EditorMaskPicking::endMaskPicking() {
    // The run is dropped before the pick is cleared; the renderer is rebuilt last, once no pick is
    // set.
    m_task = TaskHandle();
    setPick(std::nullopt);
    m_highlight.set(std::nullopt);
    m_view.rebuildRenderer();
}

// --- Input -------------------------------------------------------------------------------------

std::optional<Point> EditorMaskPicking::videoPointForPreview(Point p) const {
    if (!m_view.pipeline || !m_view.pipeline->hasRenderer())
        return std::nullopt;
    const StageCamera& camera = m_view.shownCamera.get();
    // Undoes the preview camera, which shows a canvas point at (c - focus) * zoom + 0.5. With zoom
    // 2 and focus 0.25, a click at 0.75 is 0.25 / 2 + 0.25 = 0.375 on the canvas.
    const Point c{(p.x - 0.5) / camera.zoom + camera.focus.x, (p.y - 0.5) / camera.zoom + camera.focus.y};
    // The pipeline maps rectangles, so the point travels as the origin of one with no size.
    const Point v = m_view.pipeline->videoRelativeRect(Rect{c, {0, 0}}).origin;
    // Clicks slightly off the video are pulled to its edge: 1.02 becomes 1.0, while 1.05 is
    // refused.
    if (v.x < -0.03 || v.x > 1.03 || v.y < -0.03 || v.y > 1.03)
        return std::nullopt;
    return Point{std::clamp(v.x, 0.0, 1.0), std::clamp(v.y, 0.0, 1.0)};
}

// Sorts a click into one of four outcomes: a text pick, another click on the prompt, the next
// selection level, or a fresh prompt. Shift and option act like the add and remove brushes, and
// when both apply, removing wins.
void EditorMaskPicking::pickAtPoint(Point point, bool shift, bool option) {
    const auto& pick = m_pick.get();
    if (!pick)
        return;
    const bool adds = shift || pick->brush == MaskPickingBrush::add;
    const bool removes = option || pick->brush == MaskPickingBrush::remove;
    const auto v = videoPointForPreview(point);
    if (!v)
        return;
    if (pick->mode == MaskPickingMode::text) {
        // The matcher runs later inside the task, so it captures its own copy of the point.
        const Point at = *v;
        runTextPick([at](const std::vector<TextLine>& lines) { return textLineNear(lines, at); }, adds);
        return;
    }
    const bool emptyPrompt = isEmptyPrompt(pick->prompt);
    // Adding to an empty prompt is the same as a first click, so that case falls through to the
    // fresh prompt at the end. Removing from an empty prompt enters here and stops.
    if ((adds || removes) && !(emptyPrompt && !removes)) {
        if (emptyPrompt || pick->prompt.pointCount() > kMostPointsBeforeAdding)
            return;  // a negative click needs something to take away from
        changePick([&](MaskPicking& p) { p.prompt = p.prompt.addingClick(*v, !removes); });
        runMaskSelector();
        return;
    }
    // A second click on the same spot asks for a larger or smaller shape. It needs a finished
    // selection, whose area decides which level comes next.
    if (pick->prompt.isSingleClick(*v, kSameSpot) && pick->selection) {
        cycleMaskLevel();
        return;
    }
    changePick([&](MaskPicking& p) {
        // Keeps the time and drops the box, the other clicks and the level, so a new spot starts
        // without the level chosen for the last one.
        p.prompt = SmartMaskPrompt{p.prompt.time, std::nullopt, {{*v, true}}, std::nullopt};
    });
    runMaskSelector();
}

void EditorMaskPicking::pickInBox(const Rect& band, bool shift, bool option) {
    const auto& pick = m_pick.get();
    if (!pick || !m_view.pipeline || !m_view.pipeline->hasRenderer())
        return;
    const StageCamera& camera = m_view.shownCamera.get();
    // The same camera reversal as for a click; the size is divided by the zoom as well, so a band
    // 0.2 wide at zoom 2 covers 0.1 of the canvas.
    const Rect canvas{
        {(band.minX() - 0.5) / camera.zoom + camera.focus.x, (band.minY() - 0.5) / camera.zoom + camera.focus.y},
        {band.width() / camera.zoom, band.height() / camera.zoom}};
    const Rect onVideo = m_view.pipeline->videoRelativeRect(canvas);
    // Cuts the band to the video. A band wholly outside ends with x1 below x0 or y1 below y0 and
    // fails the size test below.
    const double x0 = std::max(0.0, onVideo.minX());
    const double y0 = std::max(0.0, onVideo.minY());
    const double x1 = std::min(1.0, onVideo.maxX());
    const double y1 = std::min(1.0, onVideo.maxY());
    if (x1 - x0 <= 0.01 || y1 - y0 <= 0.005)
        return;
    const Rect b{{x0, y0}, {x1 - x0, y1 - y0}};
    if (pick->mode == MaskPickingMode::text) {
        // A band in text mode replaces the text picked so far, even with shift held.
        runTextPick([b](const std::vector<TextLine>& lines) { return textLinesInBox(lines, b); }, false);
        return;
    }
    // With an empty prompt the box becomes the prompt whatever the brush or keys, since there is
    // nothing to add to or take from.
    bool replaces = isEmptyPrompt(pick->prompt);
    bool removes = false;
    switch (pick->brush) {
    case MaskPickingBrush::remove: removes = true; break;
    // Option turns the add brush into a removing one for this band. With the plain brush, shift
    // adds, option removes, and neither starts over.
    case MaskPickingBrush::add: removes = option; break;
    case MaskPickingBrush::pick:
        replaces = replaces || (!shift && !option);
        removes = option;
        break;
    }
    if (!replaces) {
        if (pick->prompt.pointCount() > kMostPointsBeforeAdding)
            return;
        // The band turns into clicks because a prompt holds a single box. A box already in the
        // prompt stays, and the clicks then send it through the model.
        changePick([&](MaskPicking& p) { p.prompt = addingBoxPoints(p.prompt, b, !removes); });
        runMaskSelector();
        return;
    }
    changePick([&](MaskPicking& p) { p.prompt = SmartMaskPrompt{p.prompt.time, b, {}, std::nullopt}; });
    runMaskSelector();
    // Must follow runMaskSelector, which empties m_task and marks the plain box as done; the text
    // check then sets isWorking again. A fix stays an object pick, so it skips the check.
    if (!m_pick.get()->isFix)
        findTextInPickedBox(b);
}

// --- Runs ----------------------------------------------------------------------------------------

void EditorMaskPicking::runMaskSelector() {
    const auto& pick = m_pick.get();
    if (!pick)
        return;
    // Dropped even when the new prompt needs no run, so an older answer cannot overwrite what is
    // set below.
    m_task = TaskHandle();
    changePick([](MaskPicking& p) { p.failure.reset(); });
    // A copy, because the run carries it and later compares it with the pick's prompt to learn
    // whether its answer is still wanted.
    const SmartMaskPrompt prompt = m_pick.get()->prompt;
    if (!prompt.box && prompt.clicks.empty()) {
        changePick([](MaskPicking& p) {
            p.selection.reset();
            p.selectionContour.clear();
        });
        m_highlight.set(std::nullopt);
        return;
    }
    if (prompt.box && prompt.clicks.empty()) {
        // A plain box needs no model: it shows at once.
        changePick([&](MaskPicking& p) {
            p.selection = prompt.boxMask(MaskPicking::kSide, 255, 0);
            // The box is drawn into a mask of the whole frame, so the region must say so.
            // selectionBounds reads pixels and region together, and an old region would misplace
            // the box.
            p.selectionRegion = {{0, 0}, {1, 1}};
            p.selectionContour.clear();
            p.isWorking = false;
        });
        m_highlight.set(maskShapeBitmap(*prompt.box, m_core.videoAspect(), 0));
        return;
    }
    if (!m_core.services().maskAnalysis)
        return;
    changePick([](MaskPicking& p) { p.isWorking = true; });
    // The run gets a weak reference to the picker, so it does not keep it alive while the model
    // works.
    startPickTask(runSelection(m_core.services().main, m_core.weak(this), m_core.services().maskAnalysis, prompt,
                               m_core.content()));
}

// Reports a failed run only while the pick still holds the prompt it was asked with; a failure of
// an older prompt must not cover the current one.
void EditorMaskPicking::applyPickFailure(const SmartMaskPrompt& prompt, bool loadFailed) {
    const auto& pick = m_pick.get();
    if (m_core.isClosed() || !pick || !(pick->prompt == prompt))
        return;
    changePick([loadFailed](MaskPicking& p) {
        p.isWorking = false;
        p.failure = loadFailed ? "Smart masks couldn't load. See the inspector." : "Something went wrong. Try again.";
    });
}

// Loads the models, selects, then either hands over to a text line or draws the selection.
// Cancellation is rethrown at every step, ahead of the general catch, so a dropped run does not
// show as a failure.
Task<void> EditorMaskPicking::runSelection(Executor& main, Self self, std::shared_ptr<MaskAnalysis> analysis,
                                           SmartMaskPrompt prompt, ProjectContent content) {
    PickedMask selection;
    std::vector<TextLine> lines;
    // Only one keeping click without a box may turn into a text pick; further clicks or a box show
    // that an object is meant.
    const bool singleClick = !prompt.box && prompt.clicks.size() == 1 && prompt.clicks.front().keeps;
    try {
        // Loading has a try block of its own so that its failure gets the message about loading
        // instead of the general one.
        co_await analysis->loadModels();
    } catch (const CancelledError&) {
        throw;
    } catch (const std::exception&) {
        if (auto picking = self.lock())
            picking->applyPickFailure(prompt, true);
        co_return;
    }
    try {
        // The text check of a single click reads the frame while the selector runs.
        Completion<std::vector<TextLine>> textLines;
        // Lives inside the try block and is declared after the completion, so an exception from
        // select lets go of the text check first.
        TaskHandle textCheck;
        if (singleClick)
            textCheck = spawn(main, readTextInto(analysis, content, prompt.time, textLines));
        selection = co_await analysis->select(prompt, content);
        if (singleClick)
            lines = co_await textLines.wait();
    } catch (const CancelledError&) {
        throw;
    } catch (const std::exception&) {
        if (auto picking = self.lock())
            picking->applyPickFailure(prompt, false);
        co_return;
    }
    const bool allKeep =
        std::all_of(prompt.clicks.begin(), prompt.clicks.end(), [](const SmartMaskClick& c) { return c.keeps; });
    // With keeping clicks alone the mask goes through rebuildShapes. A removing click leaves the
    // model's pixels as they are, and drawSelection is told so by its last argument.
    if (allKeep) {
        // rebuildShapes works on a series of frames, so the selection is wrapped as a series of
        // one. Its time of 0 is just a filler, and the region stays unchanged.
        SmartMaskFrames one;
        one.times = {0};
        one.side = MaskPicking::kSide;
        one.pixels = selection.pixels;
        one.regions = {selection.region};
        selection.pixels = rebuildShapes(one, prompt.box.has_value()).pixels;
    }
    if (singleClick) {
        // Built in the order of lines, so the index found by textLineAt is valid for both lists.
        std::vector<Rect> rects;
        for (const TextLine& line : lines)
            rects.push_back(line.rect);
        const auto bounds = MaskFollowing::selectionBounds(selection.pixels, selection.region);
        if (const auto i = MaskFollowing::textLineAt(bounds, rects, prompt.clicks.front().point)) {
            // From here the run touches the picker. During the awaits the picker may have gone,
            // the edit closed, or the prompt changed, and each of these ends the run without a
            // write.
            co_await cancellationPoint();
            auto picking = self.lock();
            if (!picking || picking->m_core.isClosed() || !picking->m_pick.get() ||
                !(picking->m_pick.get()->prompt == prompt))
                co_return;
            picking->takeTextLine(lines[*i].text, lines[*i].rect);
            co_return;
        }
    }
    SelectionDrawing drawing;
    try {
        // A drawing that fails is not a failed pick: the selection is still delivered, with an
        // empty drawing in place of the contour and highlight.
        drawing = co_await analysis->drawSelection(selection, content, !allKeep);
    } catch (const CancelledError&) {
        throw;
    } catch (const std::exception&) {
    }
    co_await cancellationPoint();
    auto picking = self.lock();
    if (!picking || picking->m_core.isClosed() || !picking->m_pick.get() || !(picking->m_pick.get()->prompt == prompt))
        co_return;
    // The pixels, their region and the end of the work go in together, so no reader sees new
    // pixels with an old region.
    picking->changePick([&](MaskPicking& p) {
        p.selection = std::move(selection.pixels);
        p.selectionRegion = selection.region;
        p.selectionContour = std::move(drawing.contour);
        p.isWorking = false;
    });
    picking->m_highlight.set(std::move(drawing.highlight));
}

void EditorMaskPicking::cycleMaskLevel() {
    const auto& pick = m_pick.get();
    if (!pick || !m_core.services().maskAnalysis)
        return;
    m_task = TaskHandle();
    double area = 0;
    if (pick->selection) {
        const auto inside =
            std::count_if(pick->selection->begin(), pick->selection->end(), [](uint8_t b) { return b >= 128; });
        // Share of the whole frame, the measure that levelCoverage is compared in. With 16384
        // pixels at 128 or above and a region of 0.5 by 0.5, it is 0.25 * 0.25 = 0.0625.
        area = double(inside) / 65536 * pick->selectionRegion.width() * pick->selectionRegion.height();
    }
    changePick([](MaskPicking& p) {
        p.isWorking = true;
        p.failure.reset();
    });
    startPickTask(
        runLevelCycle(m_core.weak(this), m_core.services().maskAnalysis, m_pick.get()->prompt, m_core.content(), area));
}

Task<void> EditorMaskPicking::runLevelCycle(Self self, std::shared_ptr<MaskAnalysis> analysis, SmartMaskPrompt prompt,
                                            ProjectContent content, double area) {
    std::array<double, 3> coverage{};
    // Tells the shared catch which of the two awaits threw, and so which message to show.
    bool loaded = false;
    try {
        co_await analysis->loadModels();
        loaded = true;
        coverage = co_await analysis->levelCoverage(prompt, content);
    } catch (const CancelledError&) {
        throw;
    } catch (const std::exception&) {
        if (auto picking = self.lock())
            picking->applyPickFailure(prompt, !loaded);
        co_return;
    }
    co_await cancellationPoint();
    auto picking = self.lock();
    if (!picking || picking->m_core.isClosed() || !picking->m_pick.get() || !(picking->m_pick.get()->prompt == prompt))
        co_return;
    std::array<int64_t, 3> order{0, 1, 2};
    std::stable_sort(order.begin(), order.end(),
                     [&](int64_t a, int64_t b) { return coverage[size_t(a)] < coverage[size_t(b)]; });
    // Takes the smallest level that is clearly larger than the present selection, else wraps to
    // the smallest. Coverage 0.05, 0.20, 0.10 with area 0.10 sorts to levels 0, 2, 1; the limit is
    // 0.105, so level 1 is chosen. From area 0.20 nothing passes 0.21 and level 0 comes back.
    int64_t level = order.front();
    for (int64_t candidate : order)
        if (coverage[size_t(candidate)] > 1.05 * area) {
            level = candidate;
            break;
        }
    picking->changePick([level](MaskPicking& p) { p.prompt.level = level; });
    // This must be the last step: runMaskSelector replaces m_task, which holds the handle of this
    // very run.
    picking->runMaskSelector();
}

void EditorMaskPicking::findTextInPickedBox(const Rect& box) {
    if (!m_pick.get() || !m_core.services().maskAnalysis)
        return;
    // Holds back finishMaskPicking until the check has decided between a plain box and text.
    changePick([](MaskPicking& p) { p.isWorking = true; });
    // The box-only answer before it started no task, so nothing is cancelled here.
    m_task = spawn(m_core.services().main, runBoxTextCheck(m_core.weak(this), m_core.services().maskAnalysis,
                                                           m_pick.get()->prompt, m_core.content(), box));
}

// Looks for text inside a drawn box and, if it finds a block, makes this a text pick. Without one
// the box stands as the object selection already shown.
Task<void> EditorMaskPicking::runBoxTextCheck(Self self, std::shared_ptr<MaskAnalysis> analysis, SmartMaskPrompt prompt,
                                              ProjectContent content, Rect box) {
    const std::vector<TextLine> lines = co_await readTextOrNone(*analysis, content, prompt.time);
    co_await cancellationPoint();
    auto picking = self.lock();
    // Compares the box alone, since the answer depends on nothing else in the prompt but its time.
    if (!picking || picking->m_core.isClosed() || !picking->m_pick.get() || picking->m_pick.get()->prompt.box != box)
        co_return;
    // Cleared before the search for a block, so the early return below also leaves the pick ready
    // to finish.
    picking->changePick([](MaskPicking& p) { p.isWorking = false; });
    std::vector<Rect> rects;
    for (const TextLine& line : lines)
        rects.push_back(line.rect);
    const auto block = MaskFollowing::textBlockInBox(rects, box);
    if (!block)
        co_return;
    std::string text;
    // Joins the lines centred in the block with single spaces, in the order they were read.
    for (const TextLine& line : lines)
        if (block->minX() <= line.rect.midX() && line.rect.midX() <= block->maxX() &&
            block->minY() <= line.rect.midY() && line.rect.midY() <= block->maxY())
            text += (text.empty() ? "" : " ") + line.text;
    // Keeps the space the user left between box and text, so the frame is built from the text
    // block plus these margins.
    const TextMargins margins = MaskFollowing::textMarginsBetween(box, *block);
    picking->changePick([&](MaskPicking& p) {
        // The prompt keeps its box, which lets keepPlainFrame still commit it as drawn.
        p.mode = MaskPickingMode::text;
        p.textRect = block;
        p.textTarget = text;
        p.textMargins = margins;
    });
    picking->m_highlight.set(
        maskShapeBitmap(MaskFollowing::textFrame(*block, margins), picking->m_core.videoAspect(), 0));
}

void EditorMaskPicking::runTextPick(TextMatcher matcher, bool adds) {
    if (!m_pick.get() || !m_core.services().maskAnalysis)
        return;
    m_task = TaskHandle();
    changePick([](MaskPicking& p) { p.isWorking = true; });
    // Text is read from the frame alone, so the run takes the prompt's time and not its clicks.
    startPickTask(runTextPickTask(m_core.weak(this), m_core.services().maskAnalysis, m_pick.get()->prompt.time,
                                  m_core.content(), std::move(matcher), adds));
}

Task<void> EditorMaskPicking::runTextPickTask(Self self, std::shared_ptr<MaskAnalysis> analysis, double time,
                                              ProjectContent content, TextMatcher matcher, bool adds) {
    const std::vector<TextLine> lines = co_await readTextOrNone(*analysis, content, time);
    co_await cancellationPoint();
    auto picking = self.lock();
    // No prompt to compare here: a text click leaves the prompt alone, while a change of mode, a
    // reset or a newer run drops this task.
    if (!picking || picking->m_core.isClosed() || !picking->m_pick.get())
        co_return;
    picking->changePick([](MaskPicking& p) { p.isWorking = false; });
    const auto chosen = matcher(lines);
    // A miss changes nothing else, so text chosen earlier stays picked.
    if (!chosen || chosen->empty())
        co_return;
    Rect rect = chosen->front().rect;
    std::string text;
    for (const TextLine& line : *chosen) {
        rect = MaskFollowing::unionOf(rect, line.rect);
        text += (text.empty() ? "" : " ") + line.text;
    }
    const MaskPicking& pick = *picking->m_pick.get();
    // Grows the earlier choice to cover both rectangles and appends the new text after the old,
    // whatever their places in the frame. With no earlier text, adding acts as a first choice.
    if (adds && pick.textRect && pick.textTarget) {
        rect = MaskFollowing::unionOf(*pick.textRect, rect);
        text = *pick.textTarget + " " + text;
    }
    picking->changePick([&](MaskPicking& p) {
        p.textTarget = text;
        p.textRect = rect;
        // Margins belong to a drawn box; text chosen by its lines uses the frame textFrame gives
        // without them.
        p.textMargins.reset();
    });
    picking->m_highlight.set(
        maskShapeBitmap(MaskFollowing::textFrame(rect, std::nullopt), picking->m_core.videoAspect(), 0.3));
}

// Turns an object click on a text line into a text pick. The object selection is cleared, while
// the prompt with its click stays and would be run again on a return to object mode.
void EditorMaskPicking::takeTextLine(const std::string& text, const Rect& rect) {
    changePick([&](MaskPicking& p) {
        p.isWorking = false;
        p.mode = MaskPickingMode::text;
        p.selection.reset();
        p.selectionContour.clear();
        p.textRect = rect;
        p.textTarget = text;
        p.textMargins.reset();
    });
    m_highlight.set(maskShapeBitmap(MaskFollowing::textFrame(rect, std::nullopt), m_core.videoAspect(), 0.3));
}

// --- Committing ----------------------------------------------------------------------------------

namespace {

// Leaves start and end unset: commitPickedMask fills them in for a new mask, and an existing one
// goes through takePick.
MaskRegion pickTemplate(MaskStyle style, const Rect& rect, double roundness) {
    MaskRegion mask;
    mask.style = style;
    mask.rect = rect;
    mask.strength = 0.6;
    mask.roundness = roundness;
    mask.softEdge = true;
    mask.transition = MaskTransition::none;
    return mask;
}

}  // namespace

void EditorMaskPicking::finishMaskPicking() {
    const auto& open = m_pick.get();
    if (!open)
        return;
    // A full copy, because endMaskPicking empties m_pick while the values are still needed for the
    // follow run.
    const MaskPicking pick = *open;
    // A fix passes without a selection and is stopped by selectsAnything further down. Any run in
    // progress blocks all kinds of pick.
    const bool ready =
        (pick.mode == MaskPickingMode::object ? pick.isFix || pick.selection.has_value() : pick.textRect.has_value()) &&
        !pick.isWorking;
    if (!ready)
        return;
    // A fix edits no mask here: the prompt goes to the follow run, along with a working shape when
    // the selection has bounds.
    if (pick.isFix && pick.maskID) {
        if (!pick.selectsAnything())
            return;
        const auto bounds = MaskFollowing::selectionBounds(*pick.selection, pick.selectionRegion);
        endMaskPicking();
        m_core.setSelection(EditorSelection::mask(*pick.maskID));
        std::optional<MaskWorkingShape> shape;
        if (bounds)
            shape = MaskWorkingShape{*bounds, pick.prompt.time, pick.selectionContour, 0.6};
        m_view.following.runMaskFollow(*pick.maskID, pick.prompt, shape);
        return;
    }
    if (pick.mode == MaskPickingMode::object) {
        const auto bounds =
            pick.selection ? MaskFollowing::selectionBounds(*pick.selection, pick.selectionRegion) : std::nullopt;
        // A selection with no pixels to bound gives no rectangle to commit, so the pick ends as
        // cancelled.
        if (!bounds) {
            cancelMaskPicking();
            return;
        }
        MaskRegion picked = pickTemplate(pick.style, *bounds, 0);
        // Stored with the mask so that editMaskSelection can open the same prompt again.
        picked.shapePrompt = pick.prompt;
        // Committed before the pick ends, since the follow run needs an id that exists in the
        // edit.
        const Uuid id = commitPickedMask(picked, pick.maskID, pick.prompt.time);
        endMaskPicking();
        m_view.following.enqueueMaskFollow(
            {id, MaskMotionMode::shape},
            MaskWorkingShape{*bounds, pick.prompt.time, pick.selectionContour, pick.prompt.box ? 0.0 : 0.6});
        return;
    }
    if (!pick.textTarget) {
        cancelMaskPicking();
        return;
    }
    const Rect frame = MaskFollowing::textFrame(*pick.textRect, pick.textMargins);
    MaskRegion picked = pickTemplate(pick.style, frame, 0.25);
    picked.textTarget = pick.textTarget;
    picked.textMargins = pick.textMargins;
    const Uuid id = commitPickedMask(picked, pick.maskID, pick.prompt.time);
    endMaskPicking();
    m_view.following.enqueueMaskFollow({id, MaskMotionMode::text}, MaskWorkingShape{frame, pick.prompt.time, {}, 0.25});
}

void EditorMaskPicking::hideMaskFromFrame() {
    const auto& open = m_pick.get();
    if (!open || !open->isFix || !open->maskID)
        return;
    // Id and time are copied before endMaskPicking empties the pick they come from.
    const Uuid id = *open->maskID;
    const double time = open->prompt.time;
    endMaskPicking();
    m_core.setSelection(EditorSelection::mask(id));
    // Passes an empty prompt for this frame and no working shape: the frame has nothing selected.
    m_view.following.runMaskFollow(id, emptyPrompt(time), std::nullopt);
}

// Commits the box exactly as drawn and starts no follow run. It does not wait for isWorking, so it
// also works during the text check, which endMaskPicking then drops.
void EditorMaskPicking::keepPlainFrame() {
    const auto& open = m_pick.get();
    if (!open || !open->prompt.box)
        return;
    const MaskPicking pick = *open;
    commitPickedMask(pickTemplate(pick.style, *pick.prompt.box, 0.25), pick.maskID, pick.prompt.time);
    endMaskPicking();
}

Uuid EditorMaskPicking::commitPickedMask(MaskRegion picked, const std::optional<Uuid>& existing, double pickTime) {
    // The mask may have been deleted while the pick was open; the pick is then committed as a new
    // mask.
    if (existing && m_core.storedMask(*existing)) {
        m_core.edit(std::nullopt, [&](ProjectEdits& e) {
            updateMask(e, *existing, [&](MaskRegion& mask) { MaskFollowing::takePick(mask, picked); });
        });
        m_core.setSelection(EditorSelection::mask(*existing));
        return *existing;
    }
    const double duration = m_core.recordingDuration();
    // A new mask lasts 3, or the whole recording if that is shorter. With a duration of 10 and a
    // pick at 9 it runs from 7 to 10; with a duration of 2 it runs from 0 to 2.
    const double length = duration >= 3 ? 3 : duration;
    picked.start = std::max(0.0, std::min(pickTime, duration - length));
    picked.end = std::min(picked.start + length, duration);
    m_core.edit(std::nullopt, [&](ProjectEdits& e) { e.masks.push_back(picked); });
    m_core.setSelection(EditorSelection::mask(picked.id));
    // The edit stored a copy of picked, so this id names the mask in the edit.
    return picked.id;
}

// --- Geometry of a pick ----------------------------------------------------------------------------

std::optional<Rect> EditorMaskPicking::pickedRect() const {
    const auto& pick = m_pick.get();
    if (!pick)
        return std::nullopt;
    if (pick->mode == MaskPickingMode::text)
        return pick->textRect ? std::optional(MaskFollowing::textFrame(*pick->textRect, pick->textMargins))
                              : std::nullopt;
    // A selection is tighter than the box, so it goes first. The box serves while there is no
    // selection or when the selection is empty.
    if (pick->selection)
        if (const auto bounds = MaskFollowing::selectionBounds(*pick->selection, pick->selectionRegion))
            return bounds;
    return pick->prompt.box;
}

std::optional<MaskWorkingShape> EditorMaskPicking::pickingWorkingShape() const {
    const auto& pick = m_pick.get();
    // This shape is for a run in progress; a finished pick is shown by m_highlight.
    if (!pick || !pick->isWorking)
        return std::nullopt;
    const auto rect = pickedRect();
    if (!rect)
        return std::nullopt;
    return MaskWorkingShape{*rect, pick->prompt.time,
                            pick->mode == MaskPickingMode::object ? pick->selectionContour : std::vector<Point>{}, 0.6};
}

std::optional<EditorMaskPicking::PreviewMaskGeometry> EditorMaskPicking::previewMaskGeometry(
    const MaskWorkingShape& shape, Size size) const {
    // The shape belongs to one frame, so it is hidden once the playhead is 0.02 or more away from
    // it.
    if (std::abs(m_core.playheadSourceTime() - shape.time) >= 0.02)
        return std::nullopt;
    const auto area = m_view.previewRectForVideo(shape.rect);
    const auto screen = m_view.previewRectForVideo({{0, 0}, {1, 1}});
    if (!area || !screen)
        return std::nullopt;
    const double w = size.width, h = size.height;
    constexpr double kScreenInset = 3;
    const Rect inset{{screen->minX() * w + kScreenInset, screen->minY() * h + kScreenInset},
                     {screen->width() * w - 2 * kScreenInset, screen->height() * h - 2 * kScreenInset}};
    Rect frame{{area->minX() * w, area->minY() * h}, {area->width() * w, area->height() * h}};
    // A frame without a contour is held 3 units inside the video so its outline stays visible.
    // With the video at 0 to 1000, a frame from 0 to 400 becomes 3 to 400.
    if (shape.contour.empty()) {
        const double left = std::max(frame.minX(), inset.minX()), right = std::min(frame.maxX(), inset.maxX());
        const double top = std::max(frame.minY(), inset.minY()), bottom = std::min(frame.maxY(), inset.maxY());
        // When frame and video do not overlap, the cut would have a negative size, so the frame is
        // left as it was.
        if (right > left && bottom > top)
            frame = {{left, top}, {right - left, bottom - top}};
    }
    std::vector<Point> contour;
    contour.reserve(shape.contour.size());
    // Contour points are fractions of the video. With the video starting at 0.1 and 0.8 wide in a
    // view of 1000, x = 0.5 lands at 800 * 0.5 + 100 = 500.
    for (const Point& p : shape.contour)
        contour.push_back(
            {screen->width() * w * p.x + screen->minX() * w, screen->height() * h * p.y + screen->minY() * h});
    return PreviewMaskGeometry{frame, std::move(contour), shape.roundness};
}

std::optional<Point> EditorMaskPicking::pickPulsePoint(Size size) const {
    const auto& pick = m_pick.get();
    // Covers the wait that pickingWorkingShape cannot: a first click with neither a selection nor
    // a box has no rectangle to show, so the click itself marks the place.
    if (!pick || !pick->isWorking || pick->mode != MaskPickingMode::object || pick->selection || pick->prompt.box ||
        pick->prompt.clicks.empty())
        return std::nullopt;
    // Uses the latest click, again as a rectangle without size to get through the mapping.
    const auto at = m_view.previewRectForVideo({pick->prompt.clicks.back().point, {0, 0}});
    if (!at)
        return std::nullopt;
    return Point{at->minX() * size.width, at->minY() * size.height};
}

}  // namespace mirovan
