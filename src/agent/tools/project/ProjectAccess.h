#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "agent/server/ProjectToolsHost.h"
#include "media/project/ProjectContent.h"
#include "media/project/ProjectRenderer.h"
#include "model/project/edit/ProjectEdits.h"
#include "platform/core/JSONValue.h"

namespace mirovan {

// The refusal texts several project tools share.
inline constexpr std::string_view kNoProjectText = "No project. Record one or pass project_path.";
inline constexpr std::string_view kBeingRecordedText = "This project is still being recorded. Stop the recording first.";
inline constexpr std::string_view kNoLayoutText = "Could not lay out the project.";

// How a project tool finds its bundle, reads its current edits and stores changed ones:
// into the editor window open on it as one undo step, else into its project.json.
// Main thread only; keeps nothing between calls.
class ProjectAccess {
public:
    explicit ProjectAccess(ProjectToolsHost& host) : m_host(host) {}

    ProjectToolsHost& host() { return m_host; }

    // `project_path` when given as a string, else the last recording. Either must be an
    // absolute path without ".." naming a folder that holds the project's meta.json;
    // anything else (a relative path, a file, a folder of something else, a vanished
    // recording) gives none, so no tool ever reads or writes relative to the program's
    // working folder.
    // The bundle the stage is still recording into gives none too: it has no edit yet.
    std::optional<ProjectBundle> resolveProject(const JSONValue& arguments);
    // Why resolveProject gave none: kBeingRecordedText for the bundle being recorded,
    // else `otherwise`.
    std::string noProjectText(const JSONValue& arguments, std::string_view otherwise = kNoProjectText);

    // The bundle's content with its screen movies checked: throws UnreadableMovieError when
    // one cannot be read, so that no tool works from a recording it cannot see.
    static ProjectContent loadContent(const ProjectBundle& bundle);
    // The open editor's live edits, else the bundle's project.json (its errors thrown).
    ProjectEdits currentEdits(const ProjectBundle& bundle);
    // Throws when it writes project.json and that fails, or when a movie of the screen
    // video cannot be read (UnreadableMovieError); the old file then stays.
    void storeEdits(const ProjectEdits& edits, const ProjectBundle& bundle);
    // A renderer at the render size of the edits' aspect, with the stage's background
    // pictures; none when the scene cannot be laid out.
    std::unique_ptr<ProjectRenderer> makeRenderer(const ProjectContent& content, const ProjectEdits& edits);

    // The whole-pixel output size for a stage of `stage` points in `aspect`.
    static Size renderSize(Size stage, CanvasAspect aspect);
    // True for a plain absolute path naming a folder with a meta.json file in it.
    static bool isProjectFolder(const std::filesystem::path& path);

private:
    // `project_path` when given as a string, else the last recording, unchecked.
    std::optional<std::filesystem::path> candidateProject(const JSONValue& arguments);
    bool isBeingRecorded(const std::filesystem::path& candidate);

    ProjectToolsHost& m_host;
};

// The bundle's name without its extension ("Demo" for ".../Demo.mirovan").
std::string projectName(const ProjectBundle& bundle);

}  // namespace mirovan
