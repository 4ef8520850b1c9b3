/*
 * Builds the services in one constructor, each taking references to those made before it, and
 * leaves the agent server and the video import to be made on first use. start() then copies the
 * saved look's wishes to the device, connects, registers the hot keys and starts or stops the
 * agent server. Look changes flow from AppearanceSettings to a deferred save and, for the clean
 * status bar, to the device. terminateOtherInstances needs no model: AppDelegate calls it first
 * and runs start() from its callback.
 */
#include "app/AppModel.h"

#include <QUrl>

#include "agent/server/MCPController.h"
#include "agent/tools/phone/PhoneTools.h"
#include "agent/tools/project/ProjectTools.h"
#include "app/agent/PhoneToolsAppHost.h"
#include "app/ProjectToolsAppHost.h"
#include "services/AnalyticsService.h"
#include "services/ApplicationEvents.h"
#include "app/OtherCopies.h"
#include "media/recording/QtCaptureDevices.h"
#include "library/VideoImportFlow.h"
#include "platform/core/SettingsStore.h"
#include "platform/qt/ShowInFiles.h"
#include "platform/qt/Trash.h"
#include "stage/window/ScreenDisplayLink.h"

namespace mirovan {
namespace {

constexpr Seconds kLookSaveDelay{0.3};
constexpr Seconds kOtherCopiesPoll{0.1};
constexpr Seconds kOtherCopiesPatience{5.0};

}  // namespace

// The order here follows the members' declarations, and destruction runs the other way. Moving a
// member in the header can leave a service holding a reference to one already destroyed.
AppModel::AppModel(Platform platform) : m_platform(platform) {
    DeviceViewerModel::Services device{m_platform.executor, m_platform.settings, m_platform.analytics,
                                       m_platform.resolveADB};
    device.serverPlaces = m_platform.scrcpyServerPlaces;
    m_device = std::make_unique<DeviceViewerModel>(std::move(device));

    SettingsStore& settings = m_platform.settings;
    // Besides the delay, the save is given the termination signal, so that a change made just
    // before quitting need not wait out the 0.3 s.
    m_lookSave = std::make_unique<DeferredSave<Appearance>>(
        m_platform.executor, kLookSaveDelay,
        [&settings](const Appearance& look) { Appearance::save(look, settings); },
        &applicationWillTerminate());
    // The callback holds a bare pointer to the deferred save, which is valid because m_lookSave is
    // declared before m_appearance and so outlives it.
    m_appearance = std::make_unique<AppearanceSettings>(
        Appearance::load(settings),
        [save = m_lookSave.get()](const Appearance& look) { save->schedule(look); });

    m_wallpaper = std::make_unique<WallpaperProvider>(
        WallpaperProvider::Services{m_platform.executor, m_platform.background});
    m_frames = std::make_unique<DeviceFrameService>(m_platform.executor, m_platform.background,
                                                    m_platform.skinRoots, SkinMaskStore(m_platform.skinMaskCache));
    m_openEditors = std::make_unique<OpenEditors>();
    m_speakerNotes = std::make_unique<SpeakerNotesController>(m_platform.settings, m_platform.executor);
    m_logcat = std::make_unique<LogcatModel>(m_platform.executor);
    m_library = std::make_unique<LibraryModel>(LibraryModel::Services{
        m_platform.executor, m_platform.background, m_platform.projectsFolder,
        [](const std::filesystem::path& bundle) { moveToTrash(bundle); },
        [](const std::filesystem::path& folder) { openFolder(folder); }});
    // No update framework ships: Debian's package manager updates the program.
    m_updater = std::make_unique<UpdaterService>(m_platform.executor, nullptr, std::string());
    m_hotKeys = std::make_unique<GlobalHotKeys>();
    m_ambient = std::make_unique<AmbientBackground>(m_device->frameHub(), m_platform.executor);
    m_captureDevices = std::make_unique<QtCaptureDevices>();
    // The stored value is assigned before the observer below exists, so loading it does not write
    // it back.
    m_showsFrameRate = settings.boolValue(showsFrameRateKey, false);
    m_showsFrameRateSave =
        m_showsFrameRate.observe([&settings](bool shows) { settings.setBool(showsFrameRateKey, shows); });

    // The stage keeps references to the services above, so it is built after them. The exporting()
    // call inside is possible during construction because it reads only m_platform.
    m_stage = std::make_unique<StageModel>(StageModel::Services{
        *m_device,
        *m_appearance,
        *m_wallpaper,
        *m_frames,
        *m_ambient,
        m_platform.executor,
        screenDisplayLinkFactory(m_platform.executor),
        m_device->phoneFeed(),
        *m_captureDevices,
        [&analytics = m_platform.analytics](std::string_view event, const RecordingEventProperties& properties) {
            AnalyticsProperties converted;
            // Each variant value is unpacked to its own type and stored under the same key. The
            // key is captured by name through an initialiser because a structured binding cannot
            // be captured directly before C++20.
            for (const auto& [key, value] : properties)
                std::visit([&, &key = key](const auto& v) { converted.emplace(key, v); }, value);
            analytics.capture(event, converted);
        },
        [this](const ExportSummary& summary) { exportFinished(summary); },
        exporting(),
        &m_platform.settings,
    });
    m_presentation = std::make_unique<PresentationController>(*m_stage);
}

AppModel::~AppModel() = default;

// The callbacks hold the analytics service itself or nothing, not this model, so they do not
// depend on the AppModel that made them.
ProjectExporter::Services AppModel::exporting() {
    AnalyticsService& analytics = m_platform.analytics;
    auto openFile = [](const std::filesystem::path& file) {
        openWithDesktop(QUrl::fromLocalFile(QString::fromStdString(file.string())).toString().toStdString());
    };
    return {
        m_platform.executor,
        m_platform.background,
        m_platform.projectsFolder,
        [&analytics](std::string_view event, const AnalyticsProperties& properties) {
            analytics.capture(event, properties);
        },
        [](const std::filesystem::path& file) { showInFiles(file); },
        openFile,
    };
}

// Needs m_device and m_stage, so it can be called only once the constructor has built them.
MCPController& AppModel::mcp() {
    if (!m_mcp) {
        m_phoneToolsHost = std::make_unique<PhoneToolsAppHost>(*m_device, *m_stage);
        // The warm-up callback below keeps this bare pointer. The host is declared before m_mcp,
        // so it is destroyed after the controller that may call it.
        PhoneToolsAppHost* phoneHost = m_phoneToolsHost.get();
        AnalyticsService& analytics = m_platform.analytics;
        m_mcp = std::make_unique<MCPController>(MCPController::Environment{
            m_platform.executor,
            m_platform.settings,
            m_platform.secrets,
            [&analytics](std::string_view event, const AgentUsageProperties& properties) {
                analytics.capture(event, properties);
            },
            m_platform.copyToClipboard,
            m_platform.version,
            m_platform.agentPort,
            {},
            [phoneHost] { phoneHost->warmUpTextReading(); },
        });
        // m_mcp is already set here, so a call back into mcp() while the project tools are being
        // installed returns this controller instead of building a second one.
        m_projectToolsHost = std::make_unique<ProjectToolsAppHost>(*this);
        installProjectTools(m_mcp->tools(), *m_projectToolsHost);
        PhoneTools::install(m_mcp->tools(), *m_phoneToolsHost, m_platform.executor);
    }
    return *m_mcp;
}

// The flow is kept, but its importer comes from a factory that reads the look when called, so an
// import uses the look of that moment and not the one from when the flow was made. On completion
// the library is reloaded before the editor is requested.
VideoImportFlow& AppModel::videoImport() {
    if (!m_videoImport)
        m_videoImport = std::make_unique<VideoImportFlow>(
            VideoImportFlow::Services{m_platform.executor, m_platform.background, exporting().capture,
                                      m_platform.projectsFolder},
            [this] { return VideoImporter{*m_frames, m_appearance->value(), m_platform.background}; },
            [this](const std::filesystem::path& project) {
                m_library->reload();
                m_sceneRequests.openEditor(project);
            });
    return *m_videoImport;
}

void AppModel::start() {
    m_wallpaper->reload();
    const Appearance& look = m_stage->appearance().value();
    // The wishes are all set before startConnection(), so the device model knows them from the
    // moment it starts connecting.
    m_device->setWantsStatusBarClock(look.statusBarClock);
    m_device->setWantsTweaks(look.phoneTweaks);
    m_device->setWantsAnimationSpeed(look.animationSpeed);
    m_device->setWantsScreenProfile(look.screenProfile);
    syncCleanStatusBar();
    m_device->setWantsPhoneSound(m_appearance->value().recordsPhoneSound);
    m_device->startConnection();
    registerHotKeys();
    m_frames->prewarmMasks(m_device->videoSize.get());
    // This read builds the controller even when the agent server is turned off; stop() is then
    // called on one that start() has not started in this run.
    if (mcp().isEnabled.get())
        mcp().start();
    else
        mcp().stop();
}

void AppModel::syncCleanStatusBar() {
    // The current value is passed by hand and the observer takes care of later changes. The
    // connection is the last member declared, so it is released before the device model its
    // callback uses.
    m_device->setWantsCleanStatusBar(m_appearance->value().cleanStatusBar);
    m_cleanStatusBarWatch = m_appearance->observe([this](const Appearance& look) {
        m_device->setWantsCleanStatusBar(look.cleanStatusBar);
    });
}

void AppModel::restoreDevice() {
    // Works on a copy and sets it once, so observers see a single change. Resetting the look
    // matters as well as resetting the phone: start() sends the saved look to the device, and
    // would bring the demo settings back on the next launch.
    Appearance look = m_appearance->value();
    look.cleanStatusBar = false;
    look.screenProfile = ScreenProfile::native;
    look.animationSpeed = AnimationSpeed::normal;
    look.phoneTweaks.textSize = PhoneTextSize::system;
    look.phoneTweaks.navigation = PhoneNavigation::system;
    look.phoneTweaks.accent = PhoneAccent::system;
    look.phoneTweaks.increasesContrast = false;
    m_appearance->setValue(look);

    m_restoreTask = spawn(m_platform.executor, restorePhone(this));
}

// The wishes are set first, without suspending; then the battery, app languages and location are
// put back one after another, each awaited before the next begins.
Task<void> AppModel::restorePhone(AppModel* model) {
    DeviceViewerModel& device = *model->m_device;
    device.setWantsCleanStatusBar(false);
    device.setWantsScreenProfile(ScreenProfile::native);
    device.setWantsAnimationSpeed(AnimationSpeed::normal);
    // Starts from the device's current tweaks and changes four fields, so the others keep their
    // values.
    PhoneTweaks tweaks = device.wantsTweaks();
    tweaks.textSize = PhoneTextSize::system;
    tweaks.navigation = PhoneNavigation::system;
    tweaks.accent = PhoneAccent::system;
    tweaks.increasesContrast = false;
    device.setWantsTweaks(tweaks);
    co_await device.setBatteryState(PhoneStates{PhoneBattery::real, false, true, true});
    co_await device.restoreBattery();
    co_await device.restoreAppLanguages();
    co_await device.setSimulatorLocation(SimulatorCity::none);
}

bool AppModel::shouldShowWifiHint(const AndroidDevice& device) {
    const bool presenting = stage().isBusy() || stage().mode.get() == PresentationMode::floating;
    return m_wifiHint.shouldShow(device, presenting, executor().now());
}

void AppModel::exportFinished(const ExportSummary&) {
    recordFirstExport();
}

void AppModel::recordFirstExport() {
    // The flag is kept in the settings, so the event is sent once for a settings store and not
    // once a run. It is set before the capture.
    if (m_platform.settings.boolValue(kFirstExportKey, false))
        return;
    m_platform.settings.setBool(kFirstExportKey, true);
    m_platform.analytics.capture("first_export_completed");
}

void AppModel::registerHotKeys() {
    using Keys = GlobalHotKeys;
    StageModel& presentation = *m_stage;
    // Hot keys report both press and release. This wrapper runs the action on the press alone;
    // without it a toggle would fire twice and undo itself. The zoom keys below skip it because
    // they need both edges.
    const auto onPress = [](std::function<void()> action) {
        return [action = std::move(action)](bool pressed) {
            if (pressed)
                action();
        };
    };
    const auto command = [&](StageCommand stageCommand) {
        return onPress([&presentation, stageCommand] { presentation.perform(stageCommand); });
    };
    constexpr uint16_t ctrlAlt = Keys::kControl | Keys::kAlt;
    m_hotKeys->registerHotKey(Keys::kKeyZ, ctrlAlt, "Zoom in or out",
                              [&presentation](bool pressed) { presentation.zoomKey(pressed, false); });
    m_hotKeys->registerHotKey(Keys::kKeyZ, ctrlAlt | Keys::kShift, "Zoom in, not following the pointer",
                              [&presentation](bool pressed) { presentation.zoomKey(pressed, true); });
    m_hotKeys->registerHotKey(Keys::kKeyH, ctrlAlt, "Show or hide the phone",
                              command(StageCommand::simple(StageCommand::Kind::togglePhone)));
    m_hotKeys->registerHotKey(Keys::kKeyS, ctrlAlt, "Save the current view as a shot",
                              onPress([&presentation] { presentation.saveShot(); }));
    m_hotKeys->registerHotKey(Keys::kKeyR, ctrlAlt, "Start or stop recording",
                              command(StageCommand::simple(StageCommand::Kind::toggleRecording)));
    m_hotKeys->registerHotKey(Keys::kKeyF, ctrlAlt, "Add a flag to the recording",
                              command(StageCommand::simple(StageCommand::Kind::flagRecording)));
    // Each digit gets three keys, 27 in all. For 4, Ctrl+Alt+4 goes to shot 4, adding Shift
    // replaces that shot with the current view, and adding Super instead plays cue 4. Zero is not
    // registered.
    for (int digit = 1; digit <= 9; ++digit) {
        const uint8_t key = Keys::digitKeyCode(digit);
        const std::string number = std::to_string(digit);
        m_hotKeys->registerHotKey(key, ctrlAlt, "Go to shot " + number, command(StageCommand::shot(digit)));
        m_hotKeys->registerHotKey(key, ctrlAlt | Keys::kShift, "Replace shot " + number + " with the current view",
                                  command(StageCommand::updateShot(digit)));
        // Super rather than the command key's Ctrl, which the shot keys already use.
        m_hotKeys->registerHotKey(key, ctrlAlt | Keys::kSuper, "Play cue " + number,
                                  onPress([&presentation, digit] { presentation.playCue(digit); }));
    }
}

void AppModel::terminateOtherInstances(MainExecutor& executor, OtherCopies& copies,
                                       std::function<void()> done) {
    // The state of one wait, shared with the callback posted for the next look, which keeps it
    // alive between looks. It holds the executor and copies by reference, so both must outlive the
    // wait.
    struct Wait {
        MainExecutor& executor;
        OtherCopies& copies;
        std::vector<OtherCopies::Id> others;
        SteadyTime deadline;
        std::function<void()> done;

        void check(const std::shared_ptr<Wait>& self) {
            bool allGone = true;
            for (const auto copy : others)
                if (!copies.hasTerminated(copy)) {
                    allGone = false;
                    break;
                }
            // Looks again until every copy is gone or the deadline has passed. With a 5 s patience
            // and 0.1 s between looks, that is about 50 looks at most.
            if (!allGone && executor.now() < deadline) {
                executor.postAfter(kOtherCopiesPoll, [self] { self->check(self); });
                return;
            }
            // Each copy is asked about again, so one that quit in time is not forced. When all are
            // gone, the loop does nothing.
            for (const auto copy : others)
                if (!copies.hasTerminated(copy))
                    copies.forceTerminate(copy);
            // Runs right after the forcing, without checking that the forced copies have ended.
            done();
        }
    };

    // The patience counts from the start, so finding the copies is part of it.
    const SteadyTime deadline =
        executor.now() + std::chrono::duration_cast<SteadyTime::duration>(kOtherCopiesPatience);
    auto others = copies.list();
    // With no other copy, done runs before this function returns, so callers must be ready for it
    // at once.
    if (others.empty()) {
        done();
        return;
    }
    // Every copy is asked before any waiting starts, so they share the one 5 s patience instead of
    // getting 5 s each.
    for (const auto copy : others)
        copies.requestQuit(copy);
    auto wait = std::make_shared<Wait>(Wait{executor, copies, std::move(others), deadline, std::move(done)});
    // The first look happens at once; if the copies have already gone, done runs within this call
    // too.
    wait->check(wait);
}

}  // namespace mirovan
