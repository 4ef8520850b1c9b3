#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "services/AnalyticsService.h"
#include "services/SceneOpener.h"

namespace mirovan::apptest {

// Notes the events it is asked to send.
struct RecordingAnalyticsClient : AnalyticsClient {
    std::vector<std::string> events;
    void setUp(bool) override {}
    void setOptedOut(bool) override {}
    void capture(std::string_view event, const AnalyticsProperties&) override { events.emplace_back(event); }
};

// Notes the windows and editors it is asked to open.
struct RecordingSceneOpener : SceneOpener {
    std::vector<std::string> windows;
    std::vector<std::filesystem::path> editors;
    void openWindow(std::string_view id) override { windows.emplace_back(id); }
    void openEditor(const std::filesystem::path& project) override { editors.push_back(project); }
};

}  // namespace mirovan::apptest
