#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "agent/server/MCPController.h"
#include "services/GlobalHotKeys.h"
#include "services/SceneRequests.h"
#include "app/UpdaterService.h"
#include "services/WallpaperProvider.h"
#include "device/viewer/DeviceViewerModel.h"
#include "library/model/LibraryModel.h"
#include "media/project/ExportSummary.h"
#include "media/project/OpenEditors.h"
#include "media/scene/DeviceFrameService.h"
#include "model/look/Appearance.h"
#include "model/look/AppearanceSettings.h"
#include "model/look/DeferredSave.h"
#include "model/phone/WifiHint.h"
#include "platform/core/MainExecutor.h"
#include "platform/core/Signal.h"
#include "platform/core/Task.h"
#include "presenting/PresentationController.h"
#include "stage/model/StageModel.h"
#include "presenting/SpeakerNotesController.h"
#include "media/scene/AmbientBackground.h"
#include "device/viewer/LogcatModel.h"

namespace mirovan {

class AnalyticsService;
class OtherCopies;
class ProjectToolsHost;
class PhoneToolsAppHost;
class SecretStore;
class SettingsStore;
class VideoImportFlow;

// The root of the process's object graph: builds, wires and owns every long-lived
// service, holds the openers through which projects and the projects window open, and
// the projects asked for before those openers exist. Lives on the main thread.
class AppModel {
public:
    struct Platform {
        MainExecutor& executor;
        // File and picture work that must not hold up the main thread.
        Executor& background;
        SettingsStore& settings;
        SecretStore& secrets;
        AnalyticsService& analytics;
        // Where emulator skins are looked for, earliest first, and where their masks are
        // cached (an empty path keeps them in memory only).
        std::vector<std::filesystem::path> skinRoots;
        std::filesystem::path skinMaskCache;
        std::function<void(const std::string&)> copyToClipboard;
        std::string version;
        // The agent server's loopback port; 0 takes a free one.
        uint16_t agentPort = MCPController::defaultPort;
        // "Mirovan" in the videos folder: recordings, imports and exported movies.
        std::filesystem::path projectsFolder;
        // The adb server every adb command goes to; blocks, throws ADBClientError.
        std::function<ADBClient()> resolveADB;
        // Where the scrcpy server file is looked for besides the settings; none: where a
        // scrcpy install puts it and the program's data folder.
        std::optional<ScrcpyServerPlaces> scrcpyServerPlaces = std::nullopt;
    };

    static constexpr std::string_view kFirstExportKey = "analytics.firstExportCompleted";
    static constexpr std::string_view showsFrameRateKey = "showsFrameRate";

    explicit AppModel(Platform platform);
    ~AppModel();
    AppModel(const AppModel&) = delete;
    AppModel& operator=(const AppModel&) = delete;

    // The services, in the order they are built.
    DeviceViewerModel& device() { return *m_device; }
    AppearanceSettings& appearance() { return *m_appearance; }
    WallpaperProvider& wallpaper() { return *m_wallpaper; }
    DeviceFrameService& frames() { return *m_frames; }
    OpenEditors& openEditors() { return *m_openEditors; }
    SpeakerNotesController& speakerNotes() { return *m_speakerNotes; }
    LogcatModel& logcat() { return *m_logcat; }
    LibraryModel& library() { return *m_library; }
    UpdaterService& updater() { return *m_updater; }
    GlobalHotKeys& hotKeys() { return *m_hotKeys; }
    AmbientBackground& ambient() { return *m_ambient; }
    StageModel& stage() { return *m_stage; }
    PresentationController& presentation() { return *m_presentation; }
    CaptureDevices& captureDevices() { return *m_captureDevices; }
    // Made on first read, then kept.
    MCPController& mcp();
    VideoImportFlow& videoImport();

    MainExecutor& executor() { return m_platform.executor; }
    Executor& background() { return m_platform.background; }
    const std::filesystem::path& projectsFolder() const { return m_platform.projectsFolder; }
    SettingsStore& settings() { return m_platform.settings; }
    const std::string& version() const { return m_platform.version; }
    AnalyticsService& analytics() { return m_platform.analytics; }
    // Requests to open a project's editor; they wait until the stage window attaches.
    SceneRequests& sceneRequests() { return m_sceneRequests; }
    // Whether the stage's toolbar shows the frame rate; kept in the settings.
    Observed<bool>& showsFrameRate() { return m_showsFrameRate; }
    // When the Wi-Fi tip was last shown in this run; outlives the stage window.
    const WifiHint& wifiHint() const { return m_wifiHint; }

    // What every exporter of the application is made with.
    ProjectExporter::Services exporting();

    // Once, after other running copies have been dealt with.
    void start();

    // "Restore Device": resets the look's demo settings in one change and puts the phone
    // back.
    void restoreDevice();
    // Whether the Wi-Fi tip may show now for the phone: never while the stage is being
    // presented (busy or floating). A yes is remembered as the tip shown.
    bool shouldShowWifiHint(const AndroidDevice& device);
    void exportFinished(const ExportSummary& summary);
    void recordFirstExport();
    void registerHotKeys();

    // The single-instance rule: asks every other copy to quit, waits up to 5 s (looking
    // every 0.1 s), forces those still running, then calls `done` on the main thread.
    static void terminateOtherInstances(MainExecutor& executor, OtherCopies& copies,
                                        std::function<void()> done);

private:
    void syncCleanStatusBar();
    static Task<void> restorePhone(AppModel* model);

    Platform m_platform;
    SceneRequests m_sceneRequests;
    Observed<bool> m_showsFrameRate;
    Connection m_showsFrameRateSave;
    WifiHint m_wifiHint;
    // Built in this order; destroyed in reverse.
    std::unique_ptr<DeviceViewerModel> m_device;
    std::unique_ptr<DeferredSave<Appearance>> m_lookSave;
    std::unique_ptr<AppearanceSettings> m_appearance;
    std::unique_ptr<WallpaperProvider> m_wallpaper;
    std::unique_ptr<DeviceFrameService> m_frames;
    std::unique_ptr<OpenEditors> m_openEditors;
    std::unique_ptr<ProjectToolsHost> m_projectToolsHost;
    // The agent's phone tools reach the phone and the stage through it; it outlives them.
    std::unique_ptr<PhoneToolsAppHost> m_phoneToolsHost;
    std::unique_ptr<MCPController> m_mcp;
    std::unique_ptr<SpeakerNotesController> m_speakerNotes;
    std::unique_ptr<LogcatModel> m_logcat;
    std::unique_ptr<LibraryModel> m_library;
    std::unique_ptr<UpdaterService> m_updater;
    std::unique_ptr<VideoImportFlow> m_videoImport;
    std::unique_ptr<GlobalHotKeys> m_hotKeys;
    std::unique_ptr<AmbientBackground> m_ambient;
    std::unique_ptr<CaptureDevices> m_captureDevices;
    std::unique_ptr<StageModel> m_stage;
    std::unique_ptr<PresentationController> m_presentation;
    TaskHandle m_restoreTask;
    Connection m_cleanStatusBarWatch;
};

}  // namespace mirovan
