/*
 * Replaces a project's zooms with ones planned around its recorded actions. Each requested element
 * becomes a list of camera shots, or a refusal that ends the call before anything is stored. The
 * lists are joined into one timeline, each shot becomes a zoom block, and the clip's slices are
 * then widened, split and slowed to normal speed to fit the blocks. Planning works in recording
 * seconds and stage fractions; only the closing report converts to edit time, so it needs the
 * fitted slices.
 */
#include "agent/tools/project/ZoomTool.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "agent/server/ToolArguments.h"
#include "agent/tools/project/PromoShot.h"
#include "agent/tools/project/RecordingActions.h"
#include "agent/tools/project/ToolGeometry.h"
#include "model/project/edit/EditTimeline.h"
#include "model/project/edit/SliceEdits.h"
#include "platform/core/NumberFormat.h"

namespace mirovan {
namespace {

constexpr double kLeadIn = 1.0;
constexpr double kGapAfterPrevious = 0.3;
constexpr double kReleaseDelay = 0.15;
constexpr double kResultDelay = 0.25;
constexpr double kEstablishingDelay = 1.2;
constexpr double kHoldLength = 2.5;
constexpr double kNextActionMargin = 0.2;
// Applies twice: a zoom span shorter than this is refused, while a hold shorter than this is only
// left out.
constexpr double kShortest = 0.5;
constexpr double kFollowLead = 0.35;
constexpr double kFollowStep = 0.1;
constexpr double kSliceMargin = 0.05;
constexpr double kTail = 0.5;
constexpr double kMostZoom = 3;

// What every element's plan reads of the project.
struct ZoomContext {
    // Held by reference, as is the renderer, so both must outlive the context.
    const std::vector<TouchGesture>& actions;
    const ProjectRenderer& renderer;
    Size screen;
    double duration;
};

Rect insideStage(Point centre, Size size) {
    // Shifts the view back inside rather than shrinking it: centre 0.9 with side 0.4 would start
    // at 0.7 and is moved to 0.6, ending exactly at the edge.
    auto origin = [](double c, double side) { return std::min(std::max(0.0, c - side / 2), 1 - side); };
    return {{origin(centre.x, size.width), origin(centre.y, size.height)}, size};
}

// The shots of one element, or its refusal.
std::variant<std::vector<PromoShot>, std::string> planZoom(const JSONValue& element, const ZoomContext& context) {
    const auto& actions = context.actions;
    const double n = static_cast<double>(actions.size());
    const auto firstNumber = numberArgument(element, "first_action");
    const double f = firstNumber ? std::trunc(*firstNumber) : 0;
    // Fractions are cut off, so 2.7 means action 2. A missing number became 0 and is refused here,
    // and the negated test refuses NaN as well, before the cast to an index.
    if (!(f >= 1 && f <= n))
        return std::string("first_action must be an action number from scenes.");
    const auto first = static_cast<std::size_t>(f) - 1;
    std::size_t last = first;
    if (auto lastNumber = numberArgument(element, "last_action")) {
        const double l = std::trunc(*lastNumber);
        if (!(l >= f && l <= n))
            return std::string("last_action must not come before first_action.");
        last = static_cast<std::size_t>(l) - 1;
    }
    const auto x = numberArgument(element, "x");
    const auto y = numberArgument(element, "y");
    const auto width = numberArgument(element, "width");
    const auto height = numberArgument(element, "height");
    if (!x || !y || !width || !height || !(*width > 0) || !(*height > 0))
        return std::string("Give x, y, width and height of the region in device pixels.");

    const ProjectRenderer& renderer = context.renderer;
    const Size screen = context.screen;
    // Device pixels become fractions of the screen video first, which the renderer then maps to
    // the canvas.
    const Rect region = renderer.canvasRelativeRect(
        {{*x / screen.width, *y / screen.height}, {*width / screen.width, *height / screen.height}});
    const double share = renderer.videoRect().height() / renderer.scene().stageSize.height;
    const Rect regionView = PromoShot::viewportFor(region, share, kMostZoom);

    const bool holdsResult = flagArgument(element, "holds_result").value_or(false);
    const bool followsTaps = flagArgument(element, "follows_taps").value_or(true);
    const bool establishes = flagArgument(element, "establishes").value_or(false);

    const double earliest = first > 0 ? actions[first - 1].end + kGapAfterPrevious : 0;
    // Starts a second before the action, but not until 0.3 s after the previous one ended. With
    // that end at 4.0 and this action at 4.6, the start is 4.3 rather than 3.6.
    const double zoomStart = std::max(actions[first].start - kLeadIn, earliest);
    const double next = last + 1 < actions.size() ? actions[last + 1].start : context.duration;
    const double holdFrom = actions[last].end + (establishes ? kEstablishingDelay : kResultDelay);
    const double base = establishes ? actions[last].end + kEstablishingDelay : actions[last].end;
    // The hold stops 0.2 s before the next action. If the last action ends at 10 with nothing
    // close behind, a plain hold runs from 10.25 to 12.5 and an establishing one from 11.2 to
    // 13.7.
    const double holdEnd = std::min(next - kNextActionMargin, base + kHoldLength);
    double zoomEnd = actions[last].start + kReleaseDelay;
    bool addsHold = false;
    // An establishing hold leaves zoomEnd at the last action's start plus 0.15 s, so a gap stays
    // open before the hold.
    if (holdsResult && establishes) {
        addsHold = holdEnd - holdFrom >= kShortest;
    } else if (holdsResult) {
        addsHold = holdEnd - holdFrom >= kShortest;
        // Without establishing, the action's shots run right up to the hold. When the hold is too
        // short for a shot of its own, they are stretched to its end instead.
        zoomEnd = addsHold ? holdFrom : holdEnd;
    }
    // Continuing the case of 4.3 above: an action at 4.6 gives an end of 4.75, and 0.45 s is
    // refused.
    if (zoomEnd - zoomStart < kShortest)
        return "Actions " + std::to_string(first + 1) + "-" + std::to_string(last + 1) +
               " are too close to the previous action to zoom.";

    std::vector<PromoShot> shots;
    if (followsTaps) {
        for (std::size_t i = first; i <= last; ++i) {
            // Later shots start 0.35 s ahead of their action, yet at least 0.1 s after the
            // previous shot's start, which keeps the starts in order when actions come quickly.
            const double start =
                i == first ? zoomStart : std::max(actions[i].start - kFollowLead, shots.back().start + kFollowStep);
            // The previous shot was given zoomEnd provisionally; cutting it here makes the shots
            // meet without gap or overlap.
            if (!shots.empty())
                shots.back().end = start;
            // Only the region's size is used while following: the view centres on where the finger
            // lands. The region's own position matters for the hold and when taps are not
            // followed.
            shots.push_back({start, zoomEnd, insideStage(stageRelativePoint(renderer, actions[i].from),
                                                         regionView.size)});
        }
    } else {
        shots.push_back({zoomStart, zoomEnd, regionView});
    }
    if (addsHold)
        shots.push_back({holdFrom, holdEnd, regionView});
    return PromoShot::mergeRepeats(shots);
}

ZoomBlock zoomBlock(const PromoShot& shot, const RecordingScene& scene) {
    const double w = shot.viewport.width();
    // Width 0.5 gives 2x, 0.9 is raised to 1.2x and 0.2 is capped at 3x. The width test avoids
    // dividing by zero; its 1000 ends at the cap too.
    const double zoom = std::min(kMostZoom, w <= 0.001 ? 1000 : std::max(1.2, 1 / w));
    const double half = 1 / (2 * zoom);
    // Keeps the zoomed view within the stage: at 2x the centre must lie between 0.25 and 0.75.
    const double cx = std::clamp(shot.viewport.midX(), half, 1 - half);
    const double cy = std::clamp(shot.viewport.midY(), half, 1 - half);
    const Rect& phone = scene.phoneRect;
    // NaN is handled apart because std::clamp would let it through.
    auto unit = [](double v) { return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0); };
    ZoomBlock block;
    block.start = shot.start;
    block.end = shot.end;
    block.zoom = zoom;
    // Undoes stageRelativePoint, turning a stage fraction back into a fraction of the phone's
    // rectangle, limited to its edges.
    block.target = {unit((cx * scene.stageSize.width - phone.minX()) / phone.width()),
                    unit((cy * scene.stageSize.height - phone.minY()) / phone.height())};
    block.transition = ZoomTransition::smooth;
    block.isManual = true;
    block.allowsCrop = true;
    block.origin = ZoomOrigin::edited;
    return block;
}

// The clip reaches over every block and its tail, and plays them at normal speed.
std::vector<ClipSlice> fittedSlices(std::vector<ClipSlice> slices, const std::vector<ZoomBlock>& blocks,
                                    double duration) {
    // Needs at least one block; the caller checks for that.
    double earliest = blocks.front().start;
    double latest = blocks.front().end;
    for (const ZoomBlock& block : blocks) {
        earliest = std::min(earliest, block.start);
        latest = std::max(latest, block.end);
    }
    slices = SliceEdits::widenedToCover(slices, earliest, latest + kTail, duration);
    for (const ZoomBlock& block : blocks) {
        // Cutting at both ends first lets the speed change stop at the block's edges instead of
        // reaching the rest of a longer slice.
        slices = SliceEdits::split(SliceEdits::split(slices, block.start), block.end);
        // The margin accepts slices whose edges are slightly off: for a block from 4.0 to 6.0, one
        // from 3.97 to 6.03 still counts.
        for (ClipSlice& slice : slices)
            if (slice.start >= block.start - kSliceMargin && slice.end <= block.end + kSliceMargin) {
                slice.speed = 1;
                slice.isPauseSpeedup = false;
            }
    }
    return slices;
}

double editTime(const EditTimeline& timeline, double t) {
    // The clamped time stands in when the timeline has no output time for this moment.
    return timeline.outputTime(t).value_or(timeline.clampedOutputTime(t));
}

}  // namespace

// An empty list is valid and removes all zooms, leaving the slices as they are.
MCPToolResult setProjectZooms(ProjectAccess& access, const JSONValue& arguments) {
    const auto bundle = access.resolveProject(arguments);
    if (!bundle)
        return MCPToolResult::error(access.noProjectText(arguments));
    const JSONValue* zooms = arguments["zooms"];
    if (!zooms || !zooms->asArray())
        return MCPToolResult::error("zooms must be a list.");
    try {
        const ProjectContent content = ProjectAccess::loadContent(*bundle);
        ProjectEdits edits = access.currentEdits(*bundle);
        const auto renderer = access.makeRenderer(content, edits);
        if (!renderer)
            return MCPToolResult::error(std::string(kNoLayoutText));
        const std::vector<TouchGesture> actions = recordingActions(content.log);
        const ZoomContext context{actions, *renderer, content.meta.videoSize, content.meta.duration};

        std::vector<std::vector<PromoShot>> lists;
        for (const JSONValue& element : *zooms->asArray()) {
            auto planned = planZoom(element, context);
            // One refused element rejects the whole request, and the stored edits stay untouched.
            if (auto* refusal = std::get_if<std::string>(&planned))
                return MCPToolResult::error(*refusal);
            lists.push_back(std::get<std::vector<PromoShot>>(std::move(planned)));
        }
        edits.zooms.clear();
        for (const PromoShot& shot : PromoShot::timeline(std::move(lists)))
            edits.zooms.push_back(zoomBlock(shot, renderer->scene()));
        if (!edits.zooms.empty())
            edits.slices = fittedSlices(std::move(edits.slices), edits.zooms, content.meta.duration);
        access.storeEdits(edits, *bundle);

        if (edits.zooms.empty())
            return MCPToolResult::text("Removed all zooms.");
        const EditTimeline timeline{edits.slices};
        // The two counts can differ, since one requested zoom may yield a shot per action plus a
        // hold.
        std::string report = "Set " + std::to_string(zooms->asArray()->size()) + " zooms, " +
                             std::to_string(edits.zooms.size()) + " camera moves:";
        for (const ZoomBlock& block : edits.zooms) {
            const double start = editTime(timeline, block.start);
            const double end = editTime(timeline, block.end);
            // Length is judged in edit time, after any speed changes and cuts, not in recording
            // time.
            report += "\n- " + formatFixed(start, 1) + "-" + formatFixed(end, 1) + " s in the edit, " +
                      formatFixed(block.zoom, 1) + "x" + (end - start < 1.0 ? " (short: under a second on screen)" : "");
        }
        return MCPToolResult::text(report +
                                   "\nWide gaps between them show the whole screen. If a held result is short, drop "
                                   "holds_result or establishes for that zoom.");
    } catch (const std::exception& error) {
        return MCPToolResult::error(std::string("Could not set zooms: ") + error.what());
    }
}

}  // namespace mirovan
