#pragma once

#include <QWidget>

#include <filesystem>
#include <functional>

namespace mirovan {

class AnalyticsService;
class AppearanceSettings;
class DeviceFrameService;
class OpenEditors;
class WallpaperProvider;
struct ExportSummary;

// Stand-in for an editor window's content until the editor is built: it knows its
// project and the services the editor will open it with, and opens nothing yet.
class EditorWindow : public QWidget {
public:
    struct Services {
        OpenEditors& openEditors;
        DeviceFrameService& frames;
        WallpaperProvider& wallpaper;
        AppearanceSettings& appearance;
        AnalyticsService& analytics;
        // Called after each successful export from this window.
        std::function<void(const ExportSummary&)> onExportFinished;
    };

    // Throws std::invalid_argument when a procedure of `services` is missing.
    EditorWindow(Services services, std::filesystem::path project, QWidget* parent = nullptr);

    const Services services;
    const std::filesystem::path project;
};

}  // namespace mirovan
