#include "agent/tools/project/ImportTools.h"

#include <exception>

#include "agent/server/ToolArguments.h"
#include "agent/tools/project/GivenPath.h"
#include "media/import/ImportedVideo.h"
#include "media/import/VideoImporter.h"
#include "platform/core/NumberFormat.h"

namespace mirovan {

Task<MCPToolResult> importVideo(std::shared_ptr<ProjectAccess> access, JSONValue arguments) {
    const auto given = existingAbsolutePath(arguments, "video_path");
    if (!given)
        co_return MCPToolResult::error("No video at video_path.");
    const std::filesystem::path source = *given;
    ProjectToolsHost& host = access->host();

    std::optional<ImportedVideo> video;
    std::optional<ProjectBundle> bundle;
    VideoImportOptions options;
    std::string failure;
    try {
        auto probe = [source] { return ImportedVideo::load(source); };
        video = co_await runBlocking(host.workers(), probe);
        options.iPhone = IPhoneDisplay::matching(video->size.width, video->size.height);
        options.suggestsZooms = flagArgument(arguments, "suggest_zooms").value_or(true);
        VideoImporter importer{host.frames(), host.stageLook(), host.workers()};
        bundle = co_await importer.importVideo(*video, options, host.projectsFolder());
    } catch (const std::exception& error) {
        failure = error.what();
    }
    if (!bundle)
        co_return MCPToolResult::error("Import failed: " + failure);

    host.reloadLibrary();
    if (flagArgument(arguments, "open_editor").value_or(false))
        host.openEditor(bundle->url());
    std::size_t zooms = 0;
    try {
        zooms = access->currentEdits(*bundle).zooms.size();
    } catch (const std::exception&) {
        // An unreadable edit counts as no suggested zooms.
    }
    co_return MCPToolResult::text("Project: " + bundle->url().string() + "\nDevice: " +
                                  (options.iPhone ? options.iPhone->name : std::string("Android or other phone")) +
                                  "\nDuration: " + formatFixed(video->duration, 1) + " s\nSuggested zooms: " +
                                  std::to_string(zooms));
}

MCPToolResult openProjectEditor(ProjectAccess& access, const JSONValue& arguments) {
    const auto bundle = access.resolveProject(arguments);
    if (!bundle)
        return MCPToolResult::error(access.noProjectText(arguments));
    access.host().openEditor(bundle->url());
    return MCPToolResult::text("Opened " + projectName(*bundle) +
                               " in the editor. Changes you make with the project tools appear there right away "
                               "and can be undone with Ctrl+Z.");
}

}  // namespace mirovan
