#pragma once

#include "agent/server/ProjectToolsHost.h"
#include "app/agent/ScreenTextPlaces.h"

namespace mirovan {

class AppModel;

// The project tools' view of the application: the stage recorder's last recording, the
// open editors, the stage look and exporter, the projects folder.
class ProjectToolsAppHost final : public ProjectToolsHost {
public:
    explicit ProjectToolsAppHost(AppModel& app) : m_app(app) {}

    MainExecutor& main() override;
    Executor& workers() override;
    std::optional<std::filesystem::path> lastRecording() override;
    std::optional<std::filesystem::path> recordingInProgress() override;
    std::optional<ProjectEdits> editorEdits(const ProjectBundle& bundle) override;
    bool commitToEditor(const ProjectBundle& bundle, const ProjectEdits& edits) override;
    void openEditor(const std::filesystem::path& bundle) override;
    DeviceFrameService& frames() override;
    BackgroundPictureSource& backgroundPictures() override;
    Appearance stageLook() override;
    ProjectExporter& stageExporter() override;
    std::filesystem::path projectsFolder() override;
    void reloadLibrary() override;
    TextPlaceReader* textReader() override;

private:
    AppModel& m_app;
    ScreenTextPlaces m_textPlaces;
};

}  // namespace mirovan
