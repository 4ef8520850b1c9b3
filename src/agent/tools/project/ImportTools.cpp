#include "agent/tools/project/ImportTools.h"

#include <exception>
#include <stop_token>

#include "agent/server/ToolArguments.h"
#include "agent/tools/project/GivenPath.h"
#include "media/import/ImportedVideo.h"
#include "media/import/VideoImporter.h"
#include "platform/core/Completion.h"
#include "platform/core/NumberFormat.h"

namespace mirovan {
namespace {

// How long an import may run before it is stopped: the serial gate stays closed to the
// other tools while it runs, so even a video whose every frame is slow to decode must
// end in an answer. Far beyond what a phone's recording of some minutes takes.
constexpr Seconds kImportLimit{300};

struct ImportOutcome {
    std::optional<ProjectBundle> bundle;
    std::string failure;
};

// The import as a task of its own, so that the deadline can stop it.
Task<void> runImport(VideoImporter importer, ImportedVideo video, VideoImportOptions options,
                     std::filesystem::path folder, Completion<ImportOutcome> outcome) {
    ImportOutcome result;
    try {
        result.bundle = co_await importer.importVideo(std::move(video), std::move(options), std::move(folder));
    } catch (const std::exception& error) {
        result.failure = error.what();
    }
    outcome.setValue(std::move(result));
}

}  // namespace

Task<MCPToolResult> importVideo(std::shared_ptr<ProjectAccess> access, JSONValue arguments) {
    const auto given = existingAbsolutePath(arguments, "video_path");
    if (!given)
        co_return MCPToolResult::error("No video at video_path.");
    const std::filesystem::path source = *given;
    ProjectToolsHost& host = access->host();

    std::optional<ImportedVideo> video;
    VideoImportOptions options;
    ImportOutcome outcome;
    try {
        auto probe = [source] { return ImportedVideo::load(source); };
        video = co_await runBlocking(host.workers(), probe);
    } catch (const std::exception& error) {
        outcome.failure = error.what();
    }
    if (video) {
        options.iPhone = IPhoneDisplay::matching(video->size.width, video->size.height);
        options.suggestsZooms = flagArgument(arguments, "suggest_zooms").value_or(true);
        Completion<ImportOutcome> ended;
        // Leaving this scope (an answer) stops an import still running; it then removes its
        // bundle.
        TaskHandle running =
            spawn(host.main(), runImport(VideoImporter{host.frames(), host.stageLook(), host.workers()}, *video,
                                         options, host.projectsFolder(), ended));
        // A call cancelled at the program's end stops the import at once: this task resumes
        // only when the main loop runs again, which it no longer does then.
        const std::stop_callback stopImport(co_await currentStopToken(), [&running] { running.cancel(); });
        const DelayedCall deadline = host.main().postAfter(kImportLimit, [ended]() mutable {
            ended.setValue(ImportOutcome{
                std::nullopt,
                "it took longer than " + formatFixed(kImportLimit.count() / 60, 0) + " minutes, so it was stopped."});
        });
        outcome = co_await ended.wait();
        deadline.cancel();
    }
    const std::optional<ProjectBundle>& bundle = outcome.bundle;
    if (!bundle)
        co_return MCPToolResult::error("Import failed: " + outcome.failure);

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
