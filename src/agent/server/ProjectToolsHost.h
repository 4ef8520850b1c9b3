#pragma once

#include <filesystem>
#include <optional>

#include "media/project/ProjectBundle.h"
#include "model/look/Appearance.h"
#include "model/project/edit/ProjectEdits.h"
#include "platform/core/MainExecutor.h"

namespace mirovan {

class BackgroundPictureSource;
class DeviceFrameService;
class ProjectExporter;
class TextPlaceReader;

// What the project tools need of the application: the last recording, the editor windows,
// the stage's look and exporter, the projects folder. The app implements it over its
// models; tests implement it over real bundles. Main thread only.
class ProjectToolsHost {
public:
    virtual ~ProjectToolsHost() = default;

    virtual MainExecutor& main() = 0;
    // Where file copies, probes, imports and frame reading run, away from the main thread.
    virtual Executor& workers() = 0;

    // The bundle of the last stage recording made since the program started, if any.
    virtual std::optional<std::filesystem::path> lastRecording() = 0;
    // The bundle the stage is recording into now (recording, paused or being finished).
    virtual std::optional<std::filesystem::path> recordingInProgress() = 0;

    // The edits of the editor window open on the bundle, saved or not; none when no
    // editor has it open.
    virtual std::optional<ProjectEdits> editorEdits(const ProjectBundle& bundle) = 0;
    // Makes `edits` the open editor's document as one undo step of its own (nothing when
    // they equal what it holds). False when no editor has the bundle open.
    virtual bool commitToEditor(const ProjectBundle& bundle, const ProjectEdits& edits) = 0;
    // Opens an editor window on the bundle (queued until the stage can open one).
    virtual void openEditor(const std::filesystem::path& bundle) = 0;

    virtual DeviceFrameService& frames() = 0;
    // The wallpaper and custom pictures the stage's backgrounds show.
    virtual BackgroundPictureSource& backgroundPictures() = 0;
    virtual Appearance stageLook() = 0;
    virtual ProjectExporter& stageExporter() = 0;

    // Where imported projects go, and the library's refresh after one arrives.
    virtual std::filesystem::path projectsFolder() = 0;
    virtual void reloadLibrary() = 0;

    // Reads the texts of a picture for text masks; null when no reader is installed.
    virtual TextPlaceReader* textReader() = 0;
};

}  // namespace mirovan
