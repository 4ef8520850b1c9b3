/*
 * Builds a project's masks from a list of requests and, before an export, names the masks whose
 * shape data can't be read. A request passes through three steps: its element is checked and a box
 * is turned into a finished mask, a text is then searched in the recording and gives one mask for
 * each place found, and the collected masks are written into freshly read edits. Nothing is stored
 * before the last step, so a refusal leaves the project unchanged. Rectangles are kept as
 * fractions of the video's size and times in seconds of the recording, not of the edit.
 */
#include "agent/tools/project/MasksTool.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "agent/server/ToolArguments.h"
#include "agent/tools/project/RecordingActions.h"
#include "agent/tools/project/TextPlaces.h"
#include "media/project/ProjectContent.h"
#include "media/project/RecordedMedia.h"
#include "model/mask/MaskTrack.h"
#include "model/mask/SmartMaskStore.h"
#include "model/project/edit/EditTimeline.h"
#include "platform/core/ConfinedPath.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/ThreadPool.h"

namespace mirovan {
namespace {

constexpr double kActionLead = 0.3;
constexpr double kActionTail = 1.0;

// What one element asks for before any text is searched.
struct MaskRequest {
    MaskStyle style = MaskStyle::blur;
    MaskTransition transition = MaskTransition::none;
    double strength = 0.6;
    std::string text;        // a text mask when not empty
    MaskRegion box;          // otherwise
};

// Gives box and text masks the same look; the rectangle and the time span are left to the caller.
MaskRegion styledMask(const MaskRequest& request) {
    MaskRegion mask;
    mask.style = request.style;
    mask.strength = request.strength;
    mask.transition = request.transition;
    mask.roundness = 0.25;
    mask.softEdge = true;
    return mask;
}

// What the checks need to know of the recording, gathered once for all elements. The timeline
// turns times of the edit into times of the recording.
struct Recording {
    Size videoSize;
    double duration = 0;
    std::vector<TouchGesture> actions;
    EditTimeline timeline;
};

// Checks one element and makes its box mask (text masks are searched later); the
// refusal text otherwise.
std::variant<MaskRequest, std::string> readElement(const JSONValue& element, std::size_t index,
                                                  const Recording& recording) {
    const std::string prefix = "Mask " + std::to_string(index);
    const std::string needsText = prefix + " needs text, or x, y, width and height in device pixels.";
    const auto* object = element.asObject();
    if (!object || object->empty())
        return needsText;
    MaskRequest request;
    if (auto style = stringArgument(element, "style")) {
        auto known = fromRawText<MaskStyle>(*style);
        if (!known)
            return prefix + ": style must be blur, pixelate, redact or highlight.";
        request.style = *known;
    }
    // An unknown transition quietly becomes none, where an unknown style is refused.
    if (auto transition = stringArgument(element, "transition"))
        request.transition = fromRawText<MaskTransition>(*transition).value_or(MaskTransition::none);
    if (auto strength = numberArgument(element, "strength"))
        request.strength = std::clamp(*strength, 0.0, 1.0);
    request.text = trimmedText(stringArgument(element, "text").value_or(""));
    // Text wins over a box: coordinates and times in the same element aren't read.
    if (!request.text.empty())
        return request;

    const auto x = numberArgument(element, "x");
    const auto y = numberArgument(element, "y");
    const auto width = numberArgument(element, "width");
    const auto height = numberArgument(element, "height");
    if (!x || !y || !width || !height || !(*width > 0) || !(*height > 0))
        return needsText;
    const Size video = recording.videoSize;
    // Pixels become fractions of the video and are cut at its edges: on a video 1000 wide, x -100
    // with width 300 covers 0 to 0.2.
    const double minX = std::max(0.0, *x / video.width);
    const double minY = std::max(0.0, *y / video.height);
    const double maxX = std::min(1.0, (*x + *width) / video.width);
    const double maxY = std::min(1.0, (*y + *height) / video.height);
    // A box wholly outside ends up reversed or empty after the cut: x 1200 on that video gives 1.2
    // to 1.0.
    if (!(maxX > minX && maxY > minY))
        return prefix + " lies outside the screen.";

    MaskRegion mask = styledMask(request);
    mask.rect = {{minX, minY}, {maxX - minX, maxY - minY}};
    const std::size_t count = recording.actions.size();
    if (auto first = numberArgument(element, "first_action")) {
        // Action numbers count from 1 and lose their fraction. Without `last_action` the span is
        // the first action alone. The range is checked before the numbers index the list, and a
        // recording without actions refuses every number.
        const double i = std::trunc(*first);
        const double j = std::trunc(numberArgument(element, "last_action").value_or(*first));
        const double n = static_cast<double>(count);
        if (!(i >= 1 && i <= n && j >= 1 && j <= n && j >= i))
            return prefix + ": first_action and last_action must be action numbers from scenes, 1-" +
                   std::to_string(count) + ".";
        mask.start = std::max(0.0, recording.actions[static_cast<std::size_t>(i) - 1].start - kActionLead);
        mask.end = std::min(recording.duration, recording.actions[static_cast<std::size_t>(j) - 1].end + kActionTail);
    } else if (auto start = numberArgument(element, "start"), end = numberArgument(element, "end");
               start && end && *end > *start) {
        // These times are on the edit's timeline and are turned into recording time, in which
        // masks are stored.
        mask.start = recording.timeline.sourceTime(*start);
        mask.end = recording.timeline.sourceTime(*end);
    } else {
        // Also reached when only one of the times is given or the end isn't after the start.
        mask.start = 0;
        mask.end = recording.duration;
    }
    request.box = std::move(mask);
    return request;
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

// The arguments are held by value, so `replace` can still be read after the text search has
// suspended this task.
Task<MCPToolResult> setProjectMasks(std::shared_ptr<ProjectAccess> access, JSONValue arguments) {
    const auto bundle = access->resolveProject(arguments);
    if (!bundle)
        co_return MCPToolResult::error(access->noProjectText(arguments));
    const JSONValue* masks = arguments["masks"];
    if (!masks || !masks->asArray())
        co_return MCPToolResult::error("masks must be a list.");

    std::optional<ProjectContent> content;
    std::optional<ProjectEdits> edits;
    std::string failure;
    try {
        content = ProjectAccess::loadContent(*bundle);
        edits = access->currentEdits(*bundle);
    } catch (const std::exception& error) {
        failure = error.what();
    }
    // The edits are assigned last, so their absence covers a failure of either load.
    if (!edits)
        co_return MCPToolResult::error("Could not set masks: " + failure);

    const Recording recording{content->meta.videoSize, content->meta.duration, recordingActions(content->log),
                              EditTimeline{edits->slices}};
    // Every element is checked before any text is searched, so a refusal costs no reading.
    std::vector<MaskRequest> requests;
    const JSONValue::Array& elements = *masks->asArray();
    for (std::size_t i = 0; i < elements.size(); ++i) {
        auto request = readElement(elements[i], i + 1, recording);
        if (auto* refusal = std::get_if<std::string>(&request))
            co_return MCPToolResult::error(*refusal);
        requests.push_back(std::get<MaskRequest>(std::move(request)));
    }

    std::vector<MaskRegion> added;
    std::vector<std::string> notes;
    for (const MaskRequest& request : requests) {
        if (request.text.empty()) {
            added.push_back(request.box);
            continue;
        }
        // Asked for only when a text comes up, so calls with boxes alone work without a reader.
        // Returning here drops the boxes collected so far as well.
        TextPlaceReader* reader = access->host().textReader();
        if (!reader)
            co_return MCPToolResult::error("Text masks need the on-screen text reader, which is not available. "
                                           "Give the box in device pixels instead.");
        const std::vector<TextPlace> places =
            co_await findTextPlaces(request.text, *content, *reader, access->host().workers(),
                                    ThreadPool::usableCoreCount());
        for (const TextPlace& place : places) {
            MaskRegion mask = styledMask(request);
            mask.start = place.start;
            mask.end = place.end;
            mask.rect = place.rect;
            mask.track = MaskKeys(place.keys);
            added.push_back(std::move(mask));
        }
        if (places.empty())
            notes.push_back(quoted(request.text) + " was not found on screen.");
        else
            notes.push_back(quoted(request.text) + " is covered in " + std::to_string(places.size()) + " place" +
                            (places.size() == 1 ? "" : "s") + ".");
    }

    // The edits are read afresh: an editor may have changed them while the text was read.
    try {
        ProjectEdits latest = access->currentEdits(*bundle);
        // Only an explicit false keeps the old masks; a missing flag compares unequal to false and
        // replaces. An empty list, or texts that were all not found, then clears the project's
        // masks.
        if (flagArgument(arguments, "replace") == false)
            latest.masks.insert(latest.masks.end(), added.begin(), added.end());
        else
            latest.masks = added;
        access->storeEdits(latest, *bundle);
        // The report below lists what was stored, including masks kept from before.
        edits = std::move(latest);
    } catch (const std::exception& error) {
        co_return MCPToolResult::error(std::string("Could not set masks: ") + error.what());
    }

    std::string report;
    for (const std::string& note : notes)
        report += note + "\n";
    report += edits->masks.empty() ? "No masks." : std::to_string(edits->masks.size()) + " masks:";
    for (const MaskRegion& mask : edits->masks)
        report += "\n- " + std::string(rawText(mask.style)) + " " + formatFixed(mask.start, 1) + "-" +
                  formatFixed(mask.end, 1) + " s of the recording";
    co_return MCPToolResult::text(report);
}

std::optional<std::string> maskTrackingWarning(ProjectAccess& access, const ProjectBundle& bundle) {
    std::vector<MaskRegion> masks;
    try {
        masks = access.currentEdits(bundle).masks;
    } catch (const std::exception&) {
        // Unreadable edits give no warning rather than stopping the export.
        return std::nullopt;
    }
    const std::map<Uuid, std::string> labels = MaskTrack::uniqueLabels(masks);
    // Measured once, and only when a file is read: a recording that cannot be loaded has
    // no pictures to follow.
    std::optional<uint64_t> pictures;
    const auto largestFrameCount = [&] {
        if (!pictures) {
            try {
                pictures = recordedPictureLimit(ProjectContent::load(bundle));
            } catch (const std::exception&) {
                // Keeps the 0 of a failed load too, so the load isn't tried again for the next
                // mask.
                pictures = 0;
            }
        }
        return *pictures;
    };
    std::string named;
    for (const MaskRegion& mask : masks) {
        // Masks without a shape file have no tracking data to lose.
        if (!mask.shapeFile)
            continue;
        // A file that is there but does not decode loses the tracking all the same.
        if (SmartMaskStore::shared().frames(*mask.shapeFile, bundle.url(), largestFrameCount))
            continue;
        const auto label = labels.find(mask.id);
        named += (named.empty() ? "" : ", ") + quoted(label == labels.end() ? "" : label->second);
    }
    if (named.empty())
        return std::nullopt;
    return "Warning: tracking data is missing for " + named +
           ". These masks cover the box where the object was picked and don't follow it, so check that moving "
           "objects stay hidden. Follow the shape again in the editor to fix it.";
}

}  // namespace mirovan
