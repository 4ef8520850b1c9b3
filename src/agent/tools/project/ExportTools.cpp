/*
 * Runs exports for an agent on the host's one stage exporter and words its state as the answer.
 * Starting an export and asking for its status end in the same wait, which gives up after the time
 * limit while the export runs on, so a long export is one starting call followed by status calls
 * that join the same run. Nothing is remembered here between calls: the exporter's state alone
 * tells them what is running or how the last run ended.
 */
#include "agent/tools/project/ExportTools.h"

#include <cmath>

#include "agent/server/ToolArguments.h"
#include "agent/tools/project/MasksTool.h"
#include "media/project/ProjectExporter.h"
#include "platform/core/Completion.h"

namespace mirovan {
namespace {

// How long one call waits for an export before it answers with the progress; the
// official client gives up on a call after 60 s.
constexpr Seconds kExportWait{45};

using State = ProjectExporter::State;

// Progress is a fraction, rounded to a whole percent: 0.426 reads "43% rendered".
std::string stateWords(const State& state) {
    switch (state.kind) {
    case State::Kind::exporting:
        return std::to_string(static_cast<long long>(std::round(state.progress * 100))) + "% rendered";
    case State::Kind::compressing: return "compressing";
    case State::Kind::idle: return "idle";
    case State::Kind::finished: return "finished";
    case State::Kind::failed: return "failed";
    }
    return "idle";
}

// Ends when the stage exporter stops running or the wait's budget is spent, whichever
// comes first, and words its state.
Task<MCPToolResult> waitForExport(ProjectToolsHost& host) {
    ProjectExporter& exporter = host.stageExporter();
    // An export that has already ended skips the wait and is answered at once.
    if (exporter.state().isBusy()) {
        Completion<void> settled;
        const Connection watch = exporter.observeState([settled](const State& state) mutable {
            if (!state.isBusy())
                settled.setValue();
        });
        const DelayedCall deadline = host.main().postAfter(kExportWait, [settled]() mutable { settled.setValue(); });
        co_await settled.wait();
        deadline.cancel();
    }
    // Read after the wait, since the state seen before it may be out of date by now.
    const State& state = exporter.state();
    if (state.kind == State::Kind::failed)
        co_return MCPToolResult::error("Export failed: " + state.message);
    if (state.kind == State::Kind::finished) {
        MCPToolResult result = MCPToolResult::text("Exported: " + state.url.string());
        if (!state.message.empty())
            result.content.push_back(MCPToolResult::text(state.message).content.front());
        co_return result;
    }
    co_return MCPToolResult::text("Still exporting, " + stateWords(state) + ". Call export_status to keep waiting.");
}

}  // namespace

ExportSettings agentExportSettings(const JSONValue& arguments, const Appearance& look) {
    ExportSettings settings{look.exportFrameRate, look.exportResolution, look.exportFormat};
    // Comes before the argument is read, so that only an explicit "0p" can bring the window's size
    // back. A look set to window gives 1080p with no argument, or with an unknown one such as
    // "4k".
    if (settings.resolution == RecordingResolution::window)
        settings.resolution = RecordingResolution::p1080;
    const auto resolution = stringArgument(arguments, "resolution");
    if (resolution == "1080p")
        settings.resolution = RecordingResolution::p1080;
    else if (resolution == "1440p")
        settings.resolution = RecordingResolution::p1440;
    else if (resolution == "2160p")
        settings.resolution = RecordingResolution::p2160;
    else if (resolution == "0p")
        settings.resolution = RecordingResolution::window;
    const auto format = stringArgument(arguments, "format");
    if (format == "hevc")
        settings.format = RecordingFormat::hevc;
    else if (format == "h264")
        settings.format = RecordingFormat::h264;
    return settings;
}

Task<MCPToolResult> exportProject(std::shared_ptr<ProjectAccess> access, JSONValue arguments) {
    const auto bundle = access->resolveProject(arguments);
    if (!bundle)
        co_return MCPToolResult::error(
            access->noProjectText(arguments, "No project to export. Record one or pass project_path."));
    ProjectToolsHost& host = access->host();
    ProjectExporter& exporter = host.stageExporter();
    // Refused before anything is written. No co_await lies between this check and the start below,
    // so no other task on this thread can start an export in between.
    if (exporter.state().isBusy())
        co_return MCPToolResult::error("Another export is running.");
    // The export reads project.json: an open editor's unsaved changes go there first.
    if (auto live = host.editorEdits(*bundle)) {
        try {
            ProjectBundle::writeEdits(*live, bundle->editsFile());
        } catch (const std::exception&) {
            // The export then shows the edits saved last.
        }
    }
    const std::optional<std::string> warning = maskTrackingWarning(*access, *bundle);
    exporter.exportProject(*bundle, std::nullopt, agentExportSettings(arguments, host.stageLook()), host.frames(),
                           host.backgroundPictures());
    MCPToolResult result = co_await waitForExport(host);
    // Added to a "still exporting" answer too; later status calls don't repeat it.
    if (!result.isError && warning)
        result.content.push_back(MCPToolResult::text(*warning).content.front());
    co_return result;
}

Task<MCPToolResult> exportStatus(std::shared_ptr<ProjectAccess> access, JSONValue) {
    // Idle is answered here because the wait words every state but failed and finished as still
    // exporting.
    if (access->host().stageExporter().state().kind == State::Kind::idle)
        co_return MCPToolResult::text("No export has run yet.");
    co_return co_await waitForExport(access->host());
}

}  // namespace mirovan
