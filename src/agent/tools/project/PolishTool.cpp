/*
 * Runs the automatic polish over a project's current edits and reports what came out. The format
 * argument is checked before anything is loaded, so a wrong one costs no reading and changes
 * nothing. Loading, polishing and storing share one try block, and the success text is built only
 * after the store went through.
 */
#include "agent/tools/project/PolishTool.h"

#include <exception>

#include "agent/server/ToolArguments.h"
#include "model/project/edit/EditPolish.h"
#include "model/project/edit/EditTimeline.h"
#include "model/look/CanvasAspectTitle.h"
#include "platform/core/NumberFormat.h"

namespace mirovan {
namespace {

// Matches the whole title exactly. CanvasAspect::free is left out of the list, so it cannot be
// asked for by name.
std::optional<CanvasAspect> formatAspect(std::string_view text) {
    for (CanvasAspect aspect : {CanvasAspect::widescreen, CanvasAspect::portrait, CanvasAspect::square,
                                CanvasAspect::classic})
        if (canvasAspectTitle(aspect) == text)
            return aspect;
    return std::nullopt;
}

}  // namespace

MCPToolResult polishProject(ProjectAccess& access, const JSONValue& arguments) {
    const auto bundle = access.resolveProject(arguments);
    if (!bundle)
        return MCPToolResult::error(access.noProjectText(arguments));
    std::optional<CanvasAspect> chosen;
    if (auto format = stringArgument(arguments, "format")) {
        chosen = formatAspect(*format);
        if (!chosen)
            return MCPToolResult::error("format must be 9:16, 1:1, 16:9 or 4:3.");
    }
    try {
        const ProjectContent content = ProjectAccess::loadContent(*bundle);
        const ProjectEdits edits = access.currentEdits(*bundle);
        // Only a free canvas gets a default. With another aspect and no format argument, chosen
        // stays empty when it is handed to polished.
        if (!chosen && edits.aspect == CanvasAspect::free)
            chosen = CanvasAspect::portrait;
        const ProjectEdits result = polished(edits, content.log.samples, content.log.keystrokes, chosen, true,
                                             content.meta.duration);
        access.storeEdits(result, *bundle);
        // The first length is the whole recording's, not that of the edit before polishing; the
        // second is the play time of the new slices.
        return MCPToolResult::text("Polished " + projectName(*bundle) + ": " +
                                   formatFixed(content.meta.duration, 1) + " s \u2192 " +
                                   formatFixed(EditTimeline{result.slices}.outputDuration(), 1) + " s, format " +
                                   std::string(canvasAspectTitle(result.aspect)) + ", " +
                                   std::to_string(result.zooms.size()) + " zooms.");
    } catch (const std::exception& error) {
        return MCPToolResult::error(std::string("Could not polish: ") + error.what());
    }
}

}  // namespace mirovan
