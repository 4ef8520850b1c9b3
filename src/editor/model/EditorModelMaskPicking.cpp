// Picking a mask in the preview: opening a pick, turning clicks and bands into its
// prompt, the runs that answer it, and committing it into the edit.
#include "editor/model/EditorModel.h"

#include <algorithm>
#include <cmath>

#include "editor/model/MaskUpdate.h"
#include "media/scene/SmartMaskHighlight.h"
#include "platform/core/Completion.h"
#include "model/mask/MaskFollowing.h"
#include "model/mask/MaskPromptRuns.h"
#include "model/mask/MaskTrack.h"
#include "model/mask/SmartMaskFrameEdits.h"

namespace mirovan {

namespace {

// Both limits serve the click and band handlers. kSameSpot is how near a repeated click must land
// to count as the same click, in the 0 to 1 coordinates of the video. kMostPointsBeforeAdding is
// the highest point count at which a prompt still takes one more point.
constexpr double kSameSpot = 0.02;
constexpr int kMostPointsBeforeAdding = 14;

// The braces fill time, box, clicks and level in that order, so this is a prompt that knows its
// frame but selects nothing yet.
SmartMaskPrompt emptyPrompt(double t) { return SmartMaskPrompt{t, std::nullopt, {}, std::nullopt}; }

// The click matcher of a text pick: the line under the point (grown by 0.02), else the
// nearest line centre closer than 0.06.
std::optional<std::vector<TextLine>> textLineNear(const std::vector<TextLine>& lines, Point v) {
    // The first line whose grown rectangle holds the point wins, even if a later line's centre is
    // nearer. With minX 0.30, a click at x 0.285 still counts as inside, because 0.30 - 0.02 is
    // 0.28.
    for (const TextLine& line : lines) {
        const Rect& r = line.rect;
        if (r.minX() - 0.02 <= v.x && v.x <= r.maxX() + 0.02 && r.minY() - 0.02 <= v.y && v.y <= r.maxY() + 0.02)
            return std::vector{line};
    }
    const TextLine* nearest = nullptr;
    // best doubles as the cutoff and the running minimum. The comparison is strict, so a centre
    // exactly 0.06 away is not taken, and of two equally near lines the earlier one stays.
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

// A line belongs to the box when its centre lies inside, edges included, so a band that only clips
// the end of a long line does not take it. An empty result becomes nullopt, which the text pick
// treats as no match.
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

// Runs beside the selector for a single click and hands its result over through the completion.
// Each path except cancellation has to reach setValue, because runSelection waits on that value
// before it goes on.
Task<void> readTextInto(std::shared_ptr<MaskAnalysis> analysis, ProjectContent content, double time,
                        Completion<std::vector<TextLine>> into) {
    // Text that cannot be read counts as none: the pick goes on as an object.
    std::vector<TextLine> lines;
    try {
        lines = co_await analysis->recognizeText(content, time);
    } catch (const CancelledError&) {
        throw;
    } catch (const std::exception&) {
        lines.clear();
    }
    into.setValue(std::move(lines));
}

// Turns a band into clicks for a prompt that already has content: the centre first, then four
// points a quarter in from the edges. For a box starting at x 0.2 with width 0.4, these fall at x
// 0.4, 0.3 and 0.5. The limit is tested before each point, so a nearly full prompt takes only the
// leading ones.
SmartMaskPrompt addingBoxPoints(SmartMaskPrompt prompt, const Rect& b, bool keeps) {
    static constexpr std::array<std::pair<double, double>, 5> kFractions{
        {{0.5, 0.5}, {0.25, 0.25}, {0.75, 0.25}, {0.25, 0.75}, {0.75, 0.75}}};
    for (const auto& [fx, fy] : kFractions)
        if (prompt.pointCount() <= kMostPointsBeforeAdding)
            prompt.clicks.push_back({{b.minX() + fx * b.width(), b.minY() + fy * b.height()}, keeps});
    return prompt;
}

}  // namespace

// Falls back to a square when the height is zero, which avoids a division by zero before a size is
// known.
double EditorModel::videoAspect() const {
    const Size size = m_content.meta.videoSize;
    return size.height > 0 ? size.width / size.height : 1;
}

void EditorModel::setPick(std::optional<MaskPicking> pick) { m_maskPicking.set(std::move(pick)); }

// Edits a copy and publishes it with a single set, so several fields change together. Without an
// open pick it does nothing, which lets callers skip that check. Read the pick again through get()
// after calling this instead of relying on values taken before.
void EditorModel::changePick(const std::function<void(MaskPicking&)>& change) {
    if (!m_maskPicking.get())
        return;
    MaskPicking pick = *m_maskPicking.get();
    change(pick);
    m_maskPicking.set(std::move(pick));
}

// Storing the new handle drops the one before it, so one pick task at a time is held and starting
// a run ends the previous one.
void EditorModel::startPickTask(Task<void> task) { m_maskPickingTask = spawn(m_services.main, std::move(task)); }

// --- Opening and ending a pick -------------------------------------------------------------

std::optional<MaskRegion> EditorModel::maskToPick(const Uuid& id, bool needsShapeFile) {
    if (!smartMasksInstalled())
        return std::nullopt;
    const auto mask = storedMask(id);
    if (!mask || (needsShapeFile && !mask->shapeFile))
        return std::nullopt;
    // Playback stops only once the mask has passed the checks, so a refused request leaves it
    // running.
    if (m_isPlaying.get())
        stop();
    return mask;
}

// The old task goes first, so a late answer meant for the previous pick can't land in this one.
// The selector needs the new pick in place, since it reads the prompt from there.
void EditorModel::openPick(MaskPicking pick, bool selects) {
    m_maskPickingTask = TaskHandle();
    m_maskHighlight.set(std::nullopt);
    setPick(std::move(pick));
    if (selects)
        runMaskSelector();
    rebuildRenderer(true);
}

void EditorModel::repickMask(const Uuid& id) {
    const auto mask = maskToPick(id, false);
    if (!mask)
        return;
    smartMaskOffer.set(std::nullopt);
    const double t = maskTime(*mask);
    // A source time may have no place in the output timeline. The playhead then stays where it is,
    // while the prompt still carries the mask's own time.
    if (const auto output = timeline().outputTime(t))
        setPlayhead(*output);
    openPick(MaskPicking::fresh(id, false, true, mask->style, emptyPrompt(t)), false);
}

void EditorModel::editMaskSelection(const Uuid& id) {
    const auto mask = maskToPick(id, false);
    if (!mask)
        return;
    SmartMaskPrompt prompt;
    // A stored prompt reopens the selection just as it was made, at its own time. A mask without
    // one starts from a plain box around its rectangle at the current mask time.
    if (mask->shapePrompt) {
        prompt = *mask->shapePrompt;
    } else {
        const double t = maskTime(*mask);
        prompt = SmartMaskPrompt{t, MaskTrack::rectAt(*mask, t), {}, std::nullopt};
    }
    if (const auto output = timeline().outputTime(prompt.time))
        setPlayhead(*output);
    openPick(MaskPicking::fresh(id, false, true, mask->style, prompt), true);
}

// Opens a pick that corrects one frame of a mask that already has a shape file. Unlike the other
// two openings it leaves the playhead alone, because the frame to fix is the one being shown.
void EditorModel::fixMaskFrame(const Uuid& id) {
    const auto mask = maskToPick(id, true);
    if (!mask)
        return;
    const double t = maskTime(*mask);
    // Without a stored prompt both times are equal and the flag passed below is false. With a
    // prompt made at 5 s, fixing the frame at 3 s gives true and fixing the one at 8 s gives
    // false.
    const double pickTime = mask->shapePrompt ? mask->shapePrompt->time : t;
    openPick(MaskPicking::fresh(id, true, pickTime > t, mask->style, fixPromptAt(*mask, t)), true);
}

// Builds the starting prompt of a fix from the stored shape at that frame. A mask first picked
// with a box gets the bounds of its shape as a box; the others get the shape's anchor points as
// keeping clicks. Without frames the prompt stays empty.
SmartMaskPrompt EditorModel::fixPromptAt(const MaskRegion& mask, double t) const {
    const auto frames = shapeFrames(mask);
    if (!frames)
        return emptyPrompt(t);
    if (mask.shapePrompt && mask.shapePrompt->box)
        return SmartMaskPrompt{t, frames->boundsAt(t), {}, std::nullopt};
    SmartMaskPrompt prompt = emptyPrompt(t);
    for (const Point& point : frames->anchorPoints(t))
        prompt.clicks.push_back({point, true});
    return prompt;
}

void EditorModel::setPickingBrush(MaskPickingBrush brush) {
    // Choosing the active brush again switches back to the plain pick brush, so the same button
    // works as a toggle.
    changePick([brush](MaskPicking& pick) { pick.brush = pick.brush == brush ? MaskPickingBrush::pick : brush; });
}

void EditorModel::setPickingMode(MaskPickingMode mode) {
    const auto& pick = m_maskPicking.get();
    if (!pick || pick->mode == mode)
        return;
    // A running task answers for the old mode, so it is dropped, and isWorking has to be cleared
    // by hand because that task will no longer do it. Going back to object mode runs the selector
    // again on the unchanged prompt; text mode waits for input.
    m_maskPickingTask = TaskHandle();
    changePick([mode](MaskPicking& p) {
        p.mode = mode;
        p.isWorking = false;
        p.failure.reset();
    });
    m_maskHighlight.set(std::nullopt);
    if (mode == MaskPickingMode::object)
        runMaskSelector();
}

void EditorModel::setPickingStyle(MaskStyle style) {
    changePick([style](MaskPicking& pick) { pick.style = style; });
}

void EditorModel::retryMaskPick() {
    const auto& pick = m_maskPicking.get();
    if (!pick || !pick->failure)
        return;
    // The failure is cleared both here and in the setup before the selector runs again, so the new
    // attempt doesn't start with the old error showing.
    changePick([](MaskPicking& p) { p.failure.reset(); });
    if (m_services.smartMaskSetup)
        m_services.smartMaskSetup->clearLoadFailure();
    runMaskSelector();
}

// Clears what was selected and moves the empty prompt to the given time. Mode, style, mask ID and
// the fix flag stay, so the user goes on with the same kind of pick on another frame.
void EditorModel::resetMaskPick(double time) {
    m_maskPickingTask = TaskHandle();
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
    m_maskHighlight.set(std::nullopt);
}

void EditorModel::syncPickToPlayhead() {
    const auto& pick = m_maskPicking.get();
    if (!pick)
        return;
    const double t = playheadSourceTime();
    // A pick belongs to one frame. Differences up to 0.01 s count as the same frame, so rounding
    // in the playhead time doesn't throw the selection away.
    if (std::abs(t - pick->prompt.time) <= 0.01)
        return;
    // A fix follows the playhead: inside the mask's time range it reopens for the new frame,
    // outside it or when the mask is gone it is cancelled. Both calls replace the pick that the
    // reference above points to, so nothing may read it after them.
    if (pick->isFix && pick->maskID) {
        const auto mask = storedMask(*pick->maskID);
        if (mask && mask->start <= t && t <= mask->end)
            fixMaskFrame(mask->id);
        else
            cancelMaskPicking();
        return;
    }
    resetMaskPick(t);
}

void EditorModel::cancelMaskPicking() {
    const auto& pick = m_maskPicking.get();
    if (!pick)
        return;
    // The ID is copied out because ending the pick clears the value it is read from.
    const std::optional<Uuid> id = pick->maskID;
    endMaskPicking();
    if (id)
        setSelection(EditorSelection::mask(*id));
}

// Drops the task before the pick and the highlight, so no run is left to write into a closed pick.
// The renderer is rebuilt last, when the pick is already gone from the state.
void EditorModel::endMaskPicking() {
    m_maskPickingTask = TaskHandle();
    setPick(std::nullopt);
    m_maskHighlight.set(std::nullopt);
    rebuildRenderer(true);
}

// --- Input -------------------------------------------------------------------------------------

std::optional<Point> EditorModel::videoPointForPreview(Point p) const {
    if (!m_pipeline || !m_pipeline->hasRenderer())
        return std::nullopt;
    const StageCamera& camera = m_shownCamera.get();
    // Undoes the preview camera. With zoom 2 and focus 0.5, a click at x 0.9 becomes 0.4 / 2 + 0.5
    // = 0.7 on the canvas. The zero-size rectangle below then lets the rectangle conversion serve
    // for a single point.
    const Point c{(p.x - 0.5) / camera.zoom + camera.focus.x, (p.y - 0.5) / camera.zoom + camera.focus.y};
    const Point v = m_pipeline->videoRelativeRect(Rect{c, {0, 0}}).origin;
    // Clicks slightly outside the video are pulled to its edge and those further out are ignored:
    // 1.02 becomes 1.0, while 1.04 gives no point.
    if (v.x < -0.03 || v.x > 1.03 || v.y < -0.03 || v.y > 1.03)
        return std::nullopt;
    return Point{std::clamp(v.x, 0.0, 1.0), std::clamp(v.y, 0.0, 1.0)};
}

// Decides what a click means. In text mode it picks a line. In object mode it extends the prompt,
// steps to another level when it repeats the only click, or else starts a new selection.
void EditorModel::pickAtPoint(Point point, bool shift, bool option) {
    const auto& pick = m_maskPicking.get();
    if (!pick)
        return;
    const bool adds = shift || pick->brush == MaskPickingBrush::add;
    const bool removes = option || pick->brush == MaskPickingBrush::remove;
    const auto v = videoPointForPreview(point);
    if (!v)
        return;
    if (pick->mode == MaskPickingMode::text) {
        const Point at = *v;
        runTextPick([at](const std::vector<TextLine>& lines) { return textLineNear(lines, at); }, adds);
        return;
    }
    const bool emptyPrompt = isEmptyPrompt(pick->prompt);
    // Adding to an empty prompt falls through and starts a fresh selection, as there is nothing to
    // add to. When both adding and removing are asked for, removing wins, since the click is
    // stored with keeps set to !removes.
    if ((adds || removes) && !(emptyPrompt && !removes)) {
        if (emptyPrompt || pick->prompt.pointCount() > kMostPointsBeforeAdding)
            return;  // a negative click needs something to take away from
        changePick([&](MaskPicking& p) { p.prompt = p.prompt.addingClick(*v, !removes); });
        runMaskSelector();
        return;
    }
    // Stepping the level needs an answer to compare with. While the first click has no selection
    // yet, a second one on the same spot just restarts the pick.
    if (pick->prompt.isSingleClick(*v, kSameSpot) && pick->selection) {
        cycleMaskLevel();
        return;
    }
    // A fresh click keeps only the time. The box, earlier clicks and the chosen level are dropped,
    // so the selector starts again from its default level.
    changePick([&](MaskPicking& p) { p.prompt = SmartMaskPrompt{p.prompt.time, std::nullopt, {{*v, true}}, std::nullopt}; });
    runMaskSelector();
}

void EditorModel::pickInBox(const Rect& band, bool shift, bool option) {
    const auto& pick = m_maskPicking.get();
    if (!pick || !m_pipeline || !m_pipeline->hasRenderer())
        return;
    const StageCamera& camera = m_shownCamera.get();
    // Position and size are converted separately: the corner is shifted and scaled like a click,
    // while width and height are only divided by the zoom.
    const Rect canvas{{(band.minX() - 0.5) / camera.zoom + camera.focus.x, (band.minY() - 0.5) / camera.zoom + camera.focus.y},
                      {band.width() / camera.zoom, band.height() / camera.zoom}};
    const Rect onVideo = m_pipeline->videoRelativeRect(canvas);
    const double x0 = std::max(0.0, onVideo.minX());
    const double y0 = std::max(0.0, onVideo.minY());
    const double x1 = std::min(1.0, onVideo.maxX());
    const double y1 = std::min(1.0, onVideo.maxY());
    // After clipping to the video, this rejects bands that are too thin and also those that miss
    // it. A band from 1.2 to 1.5 clips to x0 1.2 and x1 1.0, a width of -0.2.
    if (x1 - x0 <= 0.01 || y1 - y0 <= 0.005)
        return;
    const Rect b{{x0, y0}, {x1 - x0, y1 - y0}};
    if (pick->mode == MaskPickingMode::text) {
        runTextPick([b](const std::vector<TextLine>& lines) { return textLinesInBox(lines, b); }, false);
        return;
    }
    // An empty prompt is replaced by the box whatever the brush. Otherwise the pick brush replaces
    // it unless shift or option is held, while the add and remove brushes extend what is there.
    bool replaces = isEmptyPrompt(pick->prompt);
    bool removes = false;
    switch (pick->brush) {
    case MaskPickingBrush::remove: removes = true; break;
    case MaskPickingBrush::add: removes = option; break;
    case MaskPickingBrush::pick:
        replaces = replaces || (!shift && !option);
        removes = option;
        break;
    }
    if (!replaces) {
        if (pick->prompt.pointCount() > kMostPointsBeforeAdding)
            return;
        changePick([&](MaskPicking& p) { p.prompt = addingBoxPoints(p.prompt, b, !removes); });
        runMaskSelector();
        return;
    }
    changePick([&](MaskPicking& p) { p.prompt = SmartMaskPrompt{p.prompt.time, b, {}, std::nullopt}; });
    // The selector answers a plain box at once and clears isWorking. The text search has to come
    // after it, because it sets isWorking again for its own run. A fix skips the search, so its
    // box stays an object selection.
    runMaskSelector();
    if (!m_maskPicking.get()->isFix)
        findTextInPickedBox(b);
}

// --- Runs ----------------------------------------------------------------------------------------

void EditorModel::runMaskSelector() {
    // The one entry point for answering the current prompt. An empty prompt clears the selection,
    // a box without clicks is answered here directly, and a prompt with clicks goes to a task. It
    // replaces the running task first, so callers only need to update the prompt.
    const auto& pick = m_maskPicking.get();
    if (!pick)
        return;
    m_maskPickingTask = TaskHandle();
    changePick([](MaskPicking& p) { p.failure.reset(); });
    const SmartMaskPrompt prompt = m_maskPicking.get()->prompt;
    if (!prompt.box && prompt.clicks.empty()) {
        changePick([](MaskPicking& p) {
            p.selection.reset();
            p.selectionContour.clear();
        });
        m_maskHighlight.set(std::nullopt);
        return;
    }
    if (prompt.box && prompt.clicks.empty()) {
        // A plain box needs no model: it shows at once.
        changePick([&](MaskPicking& p) {
            p.selection = prompt.boxMask(MaskPicking::kSide, 255, 0);
            p.selectionRegion = {{0, 0}, {1, 1}};
            p.selectionContour.clear();
            p.isWorking = false;
        });
        m_maskHighlight.set(maskShapeBitmap(*prompt.box, videoAspect(), 0));
        return;
    }
    if (!m_services.maskAnalysis)
        return;
    changePick([](MaskPicking& p) { p.isWorking = true; });
    startPickTask(runSelection(m_services.main, weak_from_this(), m_services.maskAnalysis, prompt, m_content));
}

// Shows an error only if the pick still asks the question that failed. If the prompt has changed
// meanwhile, the failure belongs to an abandoned run and is dropped.
void EditorModel::applyPickFailure(const SmartMaskPrompt& prompt, bool loadFailed) {
    const auto& pick = m_maskPicking.get();
    if (m_closed || !pick || !(pick->prompt == prompt))
        return;
    changePick([loadFailed](MaskPicking& p) {
        p.isWorking = false;
        p.failure = loadFailed ? "Smart masks couldn't load. See the inspector." : "Something went wrong. Try again.";
    });
}

// Answers a prompt with clicks: it loads the models, selects, tidies the shape, checks for clicked
// text and draws the result. It works on its own copies of prompt and content and locks the model
// only when it has something to deliver, so a long run doesn't keep the editor alive.
Task<void> EditorModel::runSelection(Executor& main, std::weak_ptr<EditorModel> weak,
                                     std::shared_ptr<MaskAnalysis> analysis, SmartMaskPrompt prompt,
                                     ProjectContent content) {
    PickedMask selection;
    std::vector<TextLine> lines;
    // Only one keeping click without a box is ambiguous between an object and the text on it, so
    // only then is the text read as well.
    const bool singleClick = !prompt.box && prompt.clicks.size() == 1 && prompt.clicks.front().keeps;
    try {
        co_await analysis->loadModels();
    } catch (const CancelledError&) {
        throw;
    } catch (const std::exception&) {
        // Loading has its own try block so that its failure gives the message that points to the
        // inspector, and a failed selection the one that suggests trying again.
        if (auto model = weak.lock())
            model->applyPickFailure(prompt, true);
        co_return;
    }
    try {
        // The text check of a single click reads the frame while the selector runs.
        Completion<std::vector<TextLine>> textLines;
        TaskHandle textCheck;
        if (singleClick)
            textCheck = spawn(main, readTextInto(analysis, content, prompt.time, textLines));
        // textCheck lives in this block, so its handle is released when select throws and the text
        // result is no longer needed.
        selection = co_await analysis->select(prompt, content);
        if (singleClick)
            lines = co_await textLines.wait();
    } catch (const CancelledError&) {
        throw;
    } catch (const std::exception&) {
        if (auto model = weak.lock())
            model->applyPickFailure(prompt, false);
        co_return;
    }
    const bool allKeep =
        std::all_of(prompt.clicks.begin(), prompt.clicks.end(), [](const SmartMaskClick& c) { return c.keeps; });
    // The shape is rebuilt only when no click removes anything. It is wrapped as a sequence of one
    // frame at time 0, because rebuildShapes works on frames.
    if (allKeep) {
        SmartMaskFrames one;
        one.times = {0};
        one.side = MaskPicking::kSide;
        one.pixels = selection.pixels;
        one.regions = {selection.region};
        selection.pixels = rebuildShapes(one, prompt.box.has_value()).pixels;
    }
    if (singleClick) {
        std::vector<Rect> rects;
        for (const TextLine& line : lines)
            rects.push_back(line.rect);
        const auto bounds = MaskFollowing::selectionBounds(selection.pixels, selection.region);
        // When the selection and the clicked point match a text line, the pick turns into a text
        // pick and the object selection found above is not stored.
        if (const auto i = MaskFollowing::clickedTextLine(bounds, rects, prompt.clicks.front().point)) {
            // Stops a run that was cancelled while its last step finished. Comparing prompts would
            // not catch all such cases: switching the mode cancels the task but leaves the prompt
            // as it was.
            co_await cancellationPoint();
            auto model = weak.lock();
            if (!model || model->m_closed || !model->m_maskPicking.get() || !(model->m_maskPicking.get()->prompt == prompt))
                co_return;
            model->takeTextLine(lines[*i].text, lines[*i].rect);
            co_return;
        }
    }
    SelectionDrawing drawing;
    try {
        drawing = co_await analysis->drawSelection(selection, content, !allKeep);
    } catch (const CancelledError&) {
        // A failed drawing is tolerated. The selection is still stored below, with the empty
        // contour and highlight of a default drawing.
        throw;
    } catch (const std::exception&) {
    }
    co_await cancellationPoint();
    auto model = weak.lock();
    // The editor may have closed, or the pick ended or changed, during the awaits. Only an answer
    // to the prompt still shown may be written.
    if (!model || model->m_closed || !model->m_maskPicking.get() || !(model->m_maskPicking.get()->prompt == prompt))
        co_return;
    model->changePick([&](MaskPicking& p) {
        p.selection = std::move(selection.pixels);
        p.selectionRegion = selection.region;
        p.selectionContour = std::move(drawing.contour);
        p.isWorking = false;
    });
    model->m_maskHighlight.set(std::move(drawing.highlight));
}

// Measures how much of the frame the current selection covers, then starts a run that looks for a
// larger level. The prompt is left unchanged until that run has chosen.
void EditorModel::cycleMaskLevel() {
    const auto& pick = m_maskPicking.get();
    if (!pick || !m_services.maskAnalysis)
        return;
    m_maskPickingTask = TaskHandle();
    double area = 0;
    if (pick->selection) {
        const auto inside = std::count_if(pick->selection->begin(), pick->selection->end(), [](uint8_t b) { return b >= 128; });
        // The share of set pixels is scaled by the region they cover. If 13107 of 65536 pixels are
        // at least 128, that is about 0.2; in a region half as wide and half as high as the frame
        // it makes an area of 0.05.
        area = double(inside) / 65536 * pick->selectionRegion.width() * pick->selectionRegion.height();
    }
    changePick([](MaskPicking& p) {
        p.isWorking = true;
        p.failure.reset();
    });
    startPickTask(runLevelCycle(weak_from_this(), m_services.maskAnalysis, m_maskPicking.get()->prompt, m_content, area));
}

Task<void> EditorModel::runLevelCycle(std::weak_ptr<EditorModel> weak, std::shared_ptr<MaskAnalysis> analysis,
                                      SmartMaskPrompt prompt, ProjectContent content, double area) {
    std::array<double, 3> coverage{};
    bool loaded = false;
    try {
        co_await analysis->loadModels();
        // Tells the two failures apart in the handler below: an exception before this line came
        // from loading, a later one from measuring coverage.
        loaded = true;
        coverage = co_await analysis->levelCoverage(prompt, content);
    } catch (const CancelledError&) {
        throw;
    } catch (const std::exception&) {
        if (auto model = weak.lock())
            model->applyPickFailure(prompt, !loaded);
        co_return;
    }
    co_await cancellationPoint();
    auto model = weak.lock();
    if (!model || model->m_closed || !model->m_maskPicking.get() || !(model->m_maskPicking.get()->prompt == prompt))
        co_return;
    std::array<int64_t, 3> order{0, 1, 2};
    // Takes the smallest level that is over 5% larger than the current area, or wraps round to the
    // smallest one. With coverage 0.30, 0.05 and 0.12 the order is 1, 2, 0: an area of 0.12 needs
    // more than 0.126 and gives level 0, and an area of 0.30 finds none and goes back to level 1.
    std::stable_sort(order.begin(), order.end(), [&](int64_t a, int64_t b) { return coverage[size_t(a)] < coverage[size_t(b)]; });
    int64_t level = order.front();
    for (int64_t candidate : order)
        if (coverage[size_t(candidate)] > 1.05 * area) {
            level = candidate;
            break;
        }
    model->changePick([level](MaskPicking& p) { p.prompt.level = level; });
    // This replaces the handle of the task that is running here, so it has to stay the last step,
    // with no await after it.
    model->runMaskSelector();
}

void EditorModel::findTextInPickedBox(const Rect& box) {
    if (!m_maskPicking.get() || !m_services.maskAnalysis)
        return;
    // Marking the pick as working keeps finishMaskPicking from committing the box while it may
    // still turn into a text pick.
    changePick([](MaskPicking& p) { p.isWorking = true; });
    // The box-only answer before it started no task, so nothing is cancelled here.
    m_maskPickingTask =
        spawn(m_services.main, runBoxTextCheck(weak_from_this(), m_services.maskAnalysis, m_maskPicking.get()->prompt,
                                               m_content, box));
}

Task<void> EditorModel::runBoxTextCheck(std::weak_ptr<EditorModel> weak, std::shared_ptr<MaskAnalysis> analysis,
                                        SmartMaskPrompt prompt, ProjectContent content, Rect box) {
    std::vector<TextLine> lines;
    try {
        lines = co_await analysis->recognizeText(content, prompt.time);
    } catch (const CancelledError&) {
        // Other errors leave lines empty, so unreadable text is treated like a box without text
        // and the plain box selection stands.
        throw;
    } catch (const std::exception&) {
    }
    co_await cancellationPoint();
    auto model = weak.lock();
    if (!model || model->m_closed || !model->m_maskPicking.get() || model->m_maskPicking.get()->prompt.box != box)
        co_return;
    // Cleared before the search for a block, so that a box without text can be committed even
    // though the function returns early.
    model->changePick([](MaskPicking& p) { p.isWorking = false; });
    std::vector<Rect> rects;
    for (const TextLine& line : lines)
        rects.push_back(line.rect);
    const auto block = MaskFollowing::textBlockInBox(rects, box);
    if (!block)
        co_return;
    std::string text;
    // Collects the text of the lines whose centres lie in the block, joined by spaces in the order
    // they were recognized.
    for (const TextLine& line : lines)
        if (block->minX() <= line.rect.midX() && line.rect.midX() <= block->maxX() && block->minY() <= line.rect.midY() &&
            line.rect.midY() <= block->maxY())
            text += (text.empty() ? "" : " ") + line.text;
    // The margins record how the drawn box sits around the text block, so the frame built from
    // them keeps the room the user left around the text.
    const TextMargins margins = MaskFollowing::textMarginsBetween(box, *block);
    model->changePick([&](MaskPicking& p) {
        p.mode = MaskPickingMode::text;
        p.textRect = block;
        p.textTarget = text;
        p.textMargins = margins;
    });
    model->m_maskHighlight.set(maskShapeBitmap(MaskFollowing::textFrame(*block, margins), model->videoAspect(), 0));
}

// Shared by clicks and bands in text mode, which differ only in the matcher they pass. The matcher
// runs after the text has been read, so it has to hold its point or box by value.
void EditorModel::runTextPick(TextMatcher matcher, bool adds) {
    if (!m_maskPicking.get() || !m_services.maskAnalysis)
        return;
    m_maskPickingTask = TaskHandle();
    changePick([](MaskPicking& p) { p.isWorking = true; });
    startPickTask(runTextPickTask(weak_from_this(), m_services.maskAnalysis, m_maskPicking.get()->prompt.time, m_content,
                                  std::move(matcher), adds));
}

Task<void> EditorModel::runTextPickTask(std::weak_ptr<EditorModel> weak, std::shared_ptr<MaskAnalysis> analysis,
                                        double time, ProjectContent content, TextMatcher matcher, bool adds) {
    std::vector<TextLine> lines;
    try {
        lines = co_await analysis->recognizeText(content, time);
    } catch (const CancelledError&) {
        throw;
    } catch (const std::exception&) {
    }
    co_await cancellationPoint();
    auto model = weak.lock();
    if (!model || model->m_closed || !model->m_maskPicking.get())
        co_return;
    // Working ends even when nothing matches. In that case the text picked earlier and its
    // highlight stay as they are.
    model->changePick([](MaskPicking& p) { p.isWorking = false; });
    const auto chosen = matcher(lines);
    if (!chosen || chosen->empty())
        co_return;
    Rect rect = chosen->front().rect;
    std::string text;
    for (const TextLine& line : *chosen) {
        rect = MaskFollowing::unionOf(rect, line.rect);
        text += (text.empty() ? "" : " ") + line.text;
    }
    const MaskPicking& pick = *model->m_maskPicking.get();
    // Adding joins the new lines to the earlier pick: the rectangles are united and the new text
    // goes after the old, so "Total" and then "42" become "Total 42". Without an earlier text pick
    // the new lines simply stand alone.
    if (adds && pick.textRect && pick.textTarget) {
        rect = MaskFollowing::unionOf(*pick.textRect, rect);
        text = *pick.textTarget + " " + text;
    }
    model->changePick([&](MaskPicking& p) {
        p.textTarget = text;
        p.textRect = rect;
        // Margins from an earlier box were measured around another rectangle, so they no longer
        // apply.
        p.textMargins.reset();
    });
    model->m_maskHighlight.set(maskShapeBitmap(MaskFollowing::textFrame(rect, std::nullopt), model->videoAspect(), 0.3));
}

// Turns a pick that began as an object click into a text pick. The object selection and contour
// are cleared, and the pick stops working so that it can be committed straight away.
void EditorModel::takeTextLine(const std::string& text, const Rect& rect) {
    changePick([&](MaskPicking& p) {
        p.isWorking = false;
        p.mode = MaskPickingMode::text;
        p.selection.reset();
        p.selectionContour.clear();
        p.textRect = rect;
        p.textTarget = text;
        p.textMargins.reset();
    });
    m_maskHighlight.set(maskShapeBitmap(MaskFollowing::textFrame(rect, std::nullopt), videoAspect(), 0.3));
}

// --- Committing ----------------------------------------------------------------------------------

namespace {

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

void EditorModel::finishMaskPicking() {
    const auto& open = m_maskPicking.get();
    if (!open)
        return;
    // A copy is needed because the paths below end the pick, which clears the value that open
    // refers to, and still use its fields afterwards.
    const MaskPicking pick = *open;
    // Object mode needs a selection, text mode a rectangle, and neither may still be working. A
    // fix passes here without a selection and is checked by selectsAnything instead.
    const bool ready = (pick.mode == MaskPickingMode::object ? pick.isFix || pick.selection.has_value()
                                                              : pick.textRect.has_value()) &&
                       !pick.isWorking;
    if (!ready)
        return;
    if (pick.isFix && pick.maskID) {
        if (!pick.selectsAnything())
            return;
        const auto bounds = MaskFollowing::selectionBounds(*pick.selection, pick.selectionRegion);
        endMaskPicking();
        setSelection(EditorSelection::mask(*pick.maskID));
        std::optional<MaskWorkingShape> shape;
        // Without bounds no working shape is passed, but the follow run still starts from the
        // corrected prompt.
        if (bounds)
            shape = MaskWorkingShape{*bounds, pick.prompt.time, pick.selectionContour, 0.6};
        runMaskFollow(*pick.maskID, pick.prompt, shape);
        return;
    }
    if (pick.mode == MaskPickingMode::object) {
        const auto bounds =
            pick.selection ? MaskFollowing::selectionBounds(*pick.selection, pick.selectionRegion) : std::nullopt;
        if (!bounds) {
            cancelMaskPicking();
            return;
        }
        MaskRegion picked = pickTemplate(pick.style, *bounds, 0);
        picked.shapePrompt = pick.prompt;
        const Uuid id = commitPickedMask(picked, pick.maskID, pick.prompt.time);
        endMaskPicking();
        // The job names the ID returned by the commit, which may be a new mask, so the commit has
        // to come first. The working shape carries the picked bounds and contour for the time of
        // the prompt.
        enqueueMaskFollow({id, MaskMotionMode::shape},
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
    enqueueMaskFollow({id, MaskMotionMode::text}, MaskWorkingShape{frame, pick.prompt.time, {}, 0.25});
}

void EditorModel::hideMaskFromFrame() {
    const auto& open = m_maskPicking.get();
    if (!open || !open->isFix || !open->maskID)
        return;
    // ID and time are read before the pick ends. The follow run then gets a prompt without box or
    // clicks and no working shape, which marks this frame as one where nothing is selected.
    const Uuid id = *open->maskID;
    const double time = open->prompt.time;
    endMaskPicking();
    setSelection(EditorSelection::mask(id));
    runMaskFollow(id, emptyPrompt(time), std::nullopt);
}

void EditorModel::keepPlainFrame() {
    const auto& open = m_maskPicking.get();
    if (!open || !open->prompt.box)
        return;
    const MaskPicking pick = *open;
    // Commits the drawn box itself as the mask's rectangle, ignoring any finer selection, and
    // starts no follow run for it.
    commitPickedMask(pickTemplate(pick.style, *pick.prompt.box, 0.25), pick.maskID, pick.prompt.time);
    endMaskPicking();
}

// Updates the given mask if it is still stored. If it has been deleted meanwhile, the pick becomes
// a new mask, so callers must use the returned ID and not the one they passed in.
Uuid EditorModel::commitPickedMask(MaskRegion picked, const std::optional<Uuid>& existing, double pickTime) {
    if (existing && storedMask(*existing)) {
        edit(std::nullopt, [&](ProjectEdits& e) {
            updateMask(e, *existing, [&](MaskRegion& mask) { MaskFollowing::takePick(mask, picked); });
        });
        setSelection(EditorSelection::mask(*existing));
        return *existing;
    }
    const double duration = recordingDuration();
    const double length = duration >= 3 ? 3 : duration;
    // A new mask lasts 3 s, or the whole recording if that is shorter, and is moved back to fit
    // before the end. Picked at 9 s of 10, it runs from 7 to 10; in a 2 s recording it always runs
    // from 0 to 2.
    picked.start = std::max(0.0, std::min(pickTime, duration - length));
    picked.end = std::min(picked.start + length, duration);
    edit(std::nullopt, [&](ProjectEdits& e) { e.masks.push_back(picked); });
    setSelection(EditorSelection::mask(picked.id));
    return picked.id;
}

// --- Geometry of a pick ----------------------------------------------------------------------------

std::optional<Rect> EditorModel::pickedRect() const {
    const auto& pick = m_maskPicking.get();
    if (!pick)
        return std::nullopt;
    if (pick->mode == MaskPickingMode::text)
        return pick->textRect ? std::optional(MaskFollowing::textFrame(*pick->textRect, pick->textMargins))
                              : std::nullopt;
    // A selection without bounds falls through to the prompt's box, so a drawn box still gives a
    // rectangle when no pixels count as selected.
    if (pick->selection)
        if (const auto bounds = MaskFollowing::selectionBounds(*pick->selection, pick->selectionRegion))
            return bounds;
    return pick->prompt.box;
}

std::optional<MaskWorkingShape> EditorModel::pickingWorkingShape() const {
    const auto& pick = m_maskPicking.get();
    // This shape stands in for the answer while a run is in progress; once the pick has settled it
    // returns nothing.
    if (!pick || !pick->isWorking)
        return std::nullopt;
    const auto rect = pickedRect();
    if (!rect)
        return std::nullopt;
    return MaskWorkingShape{*rect, pick->prompt.time,
                            pick->mode == MaskPickingMode::object ? pick->selectionContour : std::vector<Point>{},
                            0.6};
}

std::optional<EditorModel::PreviewMaskGeometry> EditorModel::previewMaskGeometry(const MaskWorkingShape& shape,
                                                                               Size size) const {
    // The shape is valid for one frame only, so it is hidden as soon as the playhead is 0.02 s or
    // more away from its time.
    if (std::abs(playheadSourceTime() - shape.time) >= 0.02)
        return std::nullopt;
    const auto area = previewRectForVideo(shape.rect);
    const auto screen = previewRectForVideo({{0, 0}, {1, 1}});
    if (!area || !screen)
        return std::nullopt;
    const double w = size.width, h = size.height;
    constexpr double kScreenInset = 3;
    const Rect inset{{screen->minX() * w + kScreenInset, screen->minY() * h + kScreenInset},
                     {screen->width() * w - 2 * kScreenInset, screen->height() * h - 2 * kScreenInset}};
    Rect frame{{area->minX() * w, area->minY() * h}, {area->width() * w, area->height() * h}};
    // Only shapes without a contour are kept 3 units inside the screen edge, so their frame stays
    // visible at the border. If nothing is left after clipping, the unclipped frame is used
    // instead of one with a negative size.
    if (shape.contour.empty()) {
        const double left = std::max(frame.minX(), inset.minX()), right = std::min(frame.maxX(), inset.maxX());
        const double top = std::max(frame.minY(), inset.minY()), bottom = std::min(frame.maxY(), inset.maxY());
        if (right > left && bottom > top)
            frame = {{left, top}, {right - left, bottom - top}};
    }
    std::vector<Point> contour;
    contour.reserve(shape.contour.size());
    // Contour points are relative to the whole video, not to the shape's rectangle, so they are
    // scaled by the screen area. On a screen starting at x 0.1 with width 0.8 and w 1000, a point
    // at 0.5 lands at 400 + 100 = 500.
    for (const Point& p : shape.contour)
        contour.push_back({screen->width() * w * p.x + screen->minX() * w, screen->height() * h * p.y + screen->minY() * h});
    return PreviewMaskGeometry{frame, std::move(contour), shape.roundness};
}

std::optional<Point> EditorModel::pickPulsePoint(Size size) const {
    const auto& pick = m_maskPicking.get();
    // The pulse marks the latest click while there is nothing else to show for it. A selection
    // that is already present or a box in the prompt suppresses it.
    if (!pick || !pick->isWorking || pick->mode != MaskPickingMode::object || pick->selection || pick->prompt.box ||
        pick->prompt.clicks.empty())
        return std::nullopt;
    const auto at = previewRectForVideo({pick->prompt.clicks.back().point, {0, 0}});
    if (!at)
        return std::nullopt;
    return Point{at->minX() * size.width, at->minY() * size.height};
}

}  // namespace mirovan
