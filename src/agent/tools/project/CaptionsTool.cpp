/*
 * Turns the captions an agent asks for into caption lines of a project and stores them with its
 * edits. Each request is first placed in edit time, either just before a numbered action or at a
 * given start and end, then the requests are sorted, clipped against each other and converted to
 * recording time. The set_captions handler loads the project, runs that conversion, applies the
 * optional look settings and stores everything in one go. A refused argument returns before
 * anything is stored, so the project's earlier captions stay as they were.
 */
#include "agent/tools/project/CaptionsTool.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "agent/server/ToolArguments.h"
#include "agent/tools/project/RecordingActions.h"
#include "platform/core/NumberFormat.h"

namespace mirovan {
namespace {

// How long before its action a caption appears, in seconds, so that it can be read before the
// touch.
constexpr double kLeadTime = 0.35;
constexpr double kDefaultDuration = 2.5;
constexpr double kMinimumLength = 0.6;
// What is left of a caption after clipping must last at least this long, or it is dropped. This is
// lower than the minimum asked of the input, so a caption may lose some time to its neighbour.
constexpr double kKeepThreshold = 0.3;

// A caption in seconds of the edit, before clipping and before the change to recording time.
struct Entry {
    double start;
    double end;
    std::string text;
};

}  // namespace

std::variant<std::vector<CaptionLine>, std::string> captionLines(const JSONValue::Array& captions,
                                                                 const std::vector<TouchGesture>& actions,
                                                                 const EditTimeline& timeline) {
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < captions.size(); ++i) {
        const JSONValue& element = captions[i];
        const std::string number = std::to_string(i + 1);
        const std::string text = trimmedText(stringArgument(element, "text").value_or(""));
        if (text.empty())
            return "Caption " + number + " has no text.";
        if (auto action = numberArgument(element, "action")) {
            // Fractions are cut off, so 2.7 means action 2. The negated range test below also
            // refuses NaN, and it refuses every number when the recording has no actions.
            const double n = std::trunc(*action);
            if (!(n >= 1 && n <= static_cast<double>(actions.size())))
                return "Caption " + number + ": action must be an action number from scenes, 1-" +
                       std::to_string(actions.size()) + ".";
            // An action at 5.0 s of the edit gets a caption from 4.65 to 7.15 s by default. One at
            // 0.2 s starts at 0 instead of before the edit.
            const double t = timeline.clampedOutputTime(actions[static_cast<std::size_t>(n) - 1].start);
            const double start = std::max(0.0, t - kLeadTime);
            double length = kDefaultDuration;
            // A length that is too short is raised here, not refused: 0.4 becomes 0.6. Explicit
            // start and end times further down are refused instead.
            if (auto seconds = numberArgument(element, "seconds"))
                length = *seconds > kMinimumLength ? *seconds : kMinimumLength;
            entries.push_back({start, start + length, text});
            continue;
        }
        const auto start = numberArgument(element, "start");
        const auto end = numberArgument(element, "end");
        if (!start || !end)
            return "Caption " + number + " needs an action number, or start and end in seconds of the edit.";
        // Written as a negation so that NaN in either time is refused as well.
        if (!(*start >= 0 && *end - *start >= kMinimumLength))
            return "Caption " + number + ": end must come at least 0.6 s after start.";
        entries.push_back({*start, *end, text});
    }
    // Must come before the clipping, which takes the following entry as the next caption in time.
    // Equal starts keep the order they were given in.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.start < b.start; });

    const double length = timeline.outputDuration();
    std::vector<CaptionLine> lines;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Captions never overlap: with 1.0-3.5 and 3.0-5.5 the first one ends at 3.0.
        double end = std::min(entries[i].end, length);
        if (i + 1 < entries.size())
            end = std::min(end, entries[i + 1].start);
        // With starts at 1.0 and 1.2 the first caption would last only 0.2 s and is left out. The
        // same happens to the earlier of two with equal starts, and to one starting at or after
        // the end of the edit.
        if (end - entries[i].start < kKeepThreshold)
            continue;
        CaptionLine line;
        // Converted only now, because the sorting and clipping above compare times of the edit.
        line.start = timeline.sourceTime(entries[i].start);
        line.end = timeline.sourceTime(end);
        line.text = entries[i].text;
        lines.push_back(std::move(line));
    }
    return lines;
}

MCPToolResult setProjectCaptions(ProjectAccess& access, const JSONValue& arguments) {
    const auto bundle = access.resolveProject(arguments);
    if (!bundle)
        return MCPToolResult::error(access.noProjectText(arguments));
    const JSONValue* captions = arguments["captions"];
    if (!captions || !captions->asArray())
        return MCPToolResult::error("captions must be a list.");
    try {
        const ProjectContent content = ProjectAccess::loadContent(*bundle);
        // Starts from the project's current edits, so everything not set below is stored again as
        // it was.
        ProjectEdits edits = access.currentEdits(*bundle);
        const EditTimeline timeline{edits.slices};
        auto lines = captionLines(*captions->asArray(), recordingActions(content.log), timeline);
        if (const auto* refusal = std::get_if<std::string>(&lines))
            return MCPToolResult::error(*refusal);
        // Without a style the present look stays. An unknown name is refused, and the same holds
        // for the animation.
        if (auto style = stringArgument(arguments, "style")) {
            auto look = fromRawText<CaptionLook>(*style);
            if (!look)
                return MCPToolResult::error("style must be box, light, outline, shadow or karaoke.");
            edits.captionStyle.look = *look;
        }
        if (auto name = stringArgument(arguments, "animation")) {
            auto animation = fromRawText<CaptionAnimation>(*name);
            if (!animation)
                return MCPToolResult::error("animation must be none, fade, pop, rise or words.");
            edits.captionStyle.animation = *animation;
        }
        // Out-of-range values are moved to the nearest limit, not refused: 1.5 becomes 0.94.
        if (auto position = numberArgument(arguments, "position"))
            edits.captionStyle.position = std::clamp(*position, 0.06, 0.94);
        // Replaces the whole list, so an empty one removes the captions. The same happens when
        // every caption given was dropped as too short.
        edits.captions = std::get<std::vector<CaptionLine>>(std::move(lines));
        edits.showsCaptions = true;
        access.storeEdits(edits, *bundle);

        if (edits.captions.empty())
            return MCPToolResult::text("Removed all captions.");
        // Counts the lines that were kept, which can be fewer than the agent sent. Their times are
        // turned back into edit time, the scale the agent works in.
        std::string report = "Set " + std::to_string(edits.captions.size()) + " captions:";
        for (const CaptionLine& line : edits.captions)
            report += "\n- " + formatFixed(timeline.clampedOutputTime(line.start), 1) + "-" +
                      formatFixed(timeline.clampedOutputTime(line.end), 1) + " s: " + line.text;
        return MCPToolResult::text(report);
    } catch (const std::exception& error) {
        return MCPToolResult::error(std::string("Could not set captions: ") + error.what());
    }
}

}  // namespace mirovan
