/*
 * Builds the desktop side of the program, its windows, tray item, shared shortcut and
 * application-wide event filter, around an AppDelegate that is told of launches, links, files,
 * closing windows and quit requests. Scenes are declared once as a title, a size and a content
 * factory; openWindow() builds a window from its scene when none is open and otherwise brings the
 * existing one forward. Editors follow the same pattern in openEditor(), with one window for each
 * project key. Closing a window deletes it, so a later request starts again from the factory.
 */
#include "app/MirovanApp.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QVBoxLayout>

#include "analysis/smartmask/SmartMaskModels.h"
#include "app/HelpCommands.h"
#include "app/InstalledMaskAnalysis.h"
#include "app/InstalledSmartMaskModels.h"
#include "app/MirovanCommands.h"
#include "app/SettingsView.h"
#include "app/agent/AgentsToolbarButton.h"
#include "device/viewer/AndroidAppControl.h"
#include "editor/model/CameraTakeRecorder.h"
#include "editor/window/EditorWindow.h"
#include "library/LibraryView.h"
#include "media/project/OpenEditors.h"
#include "media/project/RecordingThumbnail.h"
#include "media/recording/QtCaptureDevices.h"
#include "platform/core/ThreadPool.h"
#include "platform/qt/ShowInFiles.h"
#include "platform/qt/StatusNotifierHost.h"
#include "presenting/MenuBarMenu.h"
#include "stage/canvas/PhoneSetupView.h"
#include "stage/inspector/LogcatView.h"
#include "stage/window/StageView.h"
#include "ui/FittingScrollArea.h"
#include "ui/FormWheelGuard.h"
#include "ui/OnScreen.h"
#include "ui/OpenFailureAlert.h"
#include "ui/X11ScreenSelection.h"
#include "welcome/WelcomeView.h"

namespace mirovan {
namespace {

// Gathers what an editor window needs from the application. The references and lambdas point into
// `app`, so it must outlive each editor built with them.
EditorWindow::Services editorServices(AppModel& app) {
    // The fields are filled by position, so the order here must follow their declaration in
    // Services.
    return EditorWindow::Services{
        app.executor(),
        app.openEditors(),
        app.frames(),
        app.wallpaper(),
        app.appearance(),
        app.analytics(),
        [&app](const ExportSummary& summary) { app.exportFinished(summary); },
        app.exporting(),
        &app.settings(),
        [&devices = app.captureDevices()](const ProjectBundle& bundle) {
            return std::make_unique<CameraTakeRecorder>(bundle, devices);
        },
        installedSmartMaskSetup(app.executor(), &app.settings()),
        [&app] {
            // Declared once for the process: every editor's follows share the workers, and
            // every editor's picks the pick threads, which no follow ever holds.
            static ThreadPool workers(2, "Mirovan.SmartMasks");
            // Like the pool above, made at the first request for an analysis and not at launch,
            // and kept until the process ends.
            static ThreadPool picks(2, "Mirovan.Picks");
            return std::make_shared<InstalledMaskAnalysis>(installedSmartMaskSetup(app.executor(), &app.settings()),
                                                           workers, picks, SmartMaskModelFolder::installed());
        },
    };
}

// Does for the stage window what editorServices() does for an editor, under the same two rules:
// `app` and `scenes` must outlive the view, and the order of the values must match the fields.
StageView::Services stageServices(AppModel& app, SceneOpener& scenes) {
    DeviceViewerModel& device = app.device();
    return StageView::Services{
        app.stage(),
        device,
        app.appearance(),
        app.settings(),
        app.showsFrameRate(),
        app.executor(),
        app.exporting().background,
        app.sceneRequests(),
        scenes,
        app.videoImport(),
        // The bubble's preview runs a camera session of its own.
        [](const std::string& cameraID) { return QtCaptureDevices().makeCamera(cameraID); },
        [&device](std::filesystem::path file) {
            // The connection is looked up when an install is asked for, not when the window is
            // built, so the file goes to the phone that is active then. With no active connection
            // the target stays empty and installAppFile() is called all the same.
            std::optional<AndroidTarget> phone;
            if (const auto& connection = device.activeConnection())
                phone = AndroidTarget{connection->adb, connection->device.serial};
            return installAppFile(device.workers(), std::move(phone), std::move(file));
        },
        [&app](const AndroidDevice& phone) { return app.shouldShowWifiHint(phone); },
        [&app](QWidget* toolbar) { return new AgentsToolbarButton(app.mcp(), toolbar); },
        [] { return QtCaptureDevices().cameras(); },
        [&app] { app.speakerNotes().toggle(); },
        [&app](QWidget* window) { app.presentation().attachStageWindow(window); },
    };
}

}  // namespace

MirovanApp::MirovanApp(AppDelegate::Services services)
    : m_delegate(std::make_unique<AppDelegate>(std::move(services), *this)) {
    // Only fills the table of factories; no scene's content is built until its window is opened.
    declareScenes();
    // Ctrl+Shift+L opens the projects window, or brings it forward, from any window.
    m_openLibrary = new QAction(QStringLiteral("Projects"), this);
    m_openLibrary->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L));
    // Even with the application-wide context, the shortcut works only while the action is attached
    // to a widget. That is why makeWindow() and openEditor() add it to each window they create.
    m_openLibrary->setShortcutContext(Qt::ApplicationShortcut);
    connect(m_openLibrary, &QAction::triggered, this, [this] { openWindow("library"); });
    m_help = new HelpCommands({model().version(), model().device(), model().updater(),
                               [](const std::string& address) { openWithDesktop(address); },
                               [this](std::string_view scene) { openWindow(scene); }},
                              this);
    // On the application object the filter sees the events of all objects in the main thread,
    // which is how eventFilter() learns of windows being shown and closed.
    qApp->installEventFilter(this);
    qApp->installEventFilter(new FormWheelGuard(this));
    setOpenFailureHandler(showOpenFailure);
    // The wallpaper may have changed while another program was in front.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            model().wallpaper().reload();
    });
    m_workspaceWatch = std::make_unique<WorkspaceSwitchWatch>([this] { model().wallpaper().reload(); });
}

MirovanApp::~MirovanApp() {
    // The failure handler and the event filter reach beyond this object, so they are undone before
    // the windows go. Events sent while the windows are being deleted then no longer arrive in
    // eventFilter().
    setOpenFailureHandler({});
    qApp->removeEventFilter(this);
    // The windows' contents refer to the model, so they are deleted here, before the members of
    // this class are destroyed. An entry whose window was closed earlier gives null, for which
    // delete does nothing.
    for (auto& [id, window] : m_windows)
        delete window.data();
    for (auto& [project, window] : m_editors)
        delete window.data();
}

void MirovanApp::declareScenes() {
    // Capturing this reference in the factories is valid after the function returns, because it
    // names the model itself and not a local object.
    AppModel& app = model();
    m_scenes.emplace("stage", Scene{QStringLiteral("Mirovan"), QSize(1280, 800), [this, &app] {
                                        return new StageView(stageServices(app, *this));
                                    }});
    m_scenes.emplace("library", Scene{QStringLiteral("Projects"), QSize(900, 640), [&app] {
                                          auto open = [&requests = app.sceneRequests()](
                                                          const std::filesystem::path& project) {
                                              requests.openEditor(project);
                                          };
                                          auto record = [&presentation = app.stage()] {
                                              presentation.toggleRecording();
                                          };
                                          return new LibraryView(app.library(), app.stage().recorder(),
                                                                 app.videoImport(), open, record, app.executor(),
                                                                 recordingThumbnail);
                                      }});
    m_scenes.emplace("welcome", Scene{QStringLiteral("Welcome to Mirovan"), QSize(760, 520), [this, &app] {
                                          return new WelcomeView(app.analytics(), app.settings(),
                                                                 app.videoImport(), *this, app.executor());
                                      }});
    m_scenes.emplace("phone-setup", Scene{QStringLiteral("Connect a Phone"), QSize(),
                                          [this, &app] {
                                              return new PhoneSetupView(app.device(), [this] {
                                                  // The window is looked up when the callback runs,
                                                  // since it may have been closed by then; in that
                                                  // case there is nothing to do.
                                                  if (QWidget* setup = window("phone-setup"))
                                                      setup->close();
                                              });
                                          }});
    m_scenes.emplace("logcat", Scene{QStringLiteral("Logcat"), QSize(760, 520),
                                     [&app] { return new LogcatView(app.logcat(), app.device()); }});
    m_scenes.emplace("settings", Scene{QStringLiteral("Settings"), QSize(), [this, &app] {
                                           // Taller than a small screen: the form scrolls.
                                           return new FittingScrollArea(new SettingsView(app.mcp(), app.analytics(),
                                                                                         m_delegate->crashReporter(),
                                                                                         app.hotKeys(), app.device(),
                                                                                         app.settings()));
                                       }});
}

QWidget* MirovanApp::makeWindow(const Scene& scene) {
    auto* window = new QWidget(nullptr, Qt::Window);
    // Closing deletes the window together with its content, so reopening a scene builds new
    // widgets. Whatever must survive a close has to live in the model or the settings.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(scene.title);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout makes the window the parent of the content, so the factories can return widgets
    // without a parent.
    layout->addWidget(scene.makeContent());
    window->addAction(m_openLibrary);
    // A default QSize() is -1 by -1 and counts as empty. The phone setup and the settings use it
    // and keep the size that their layout asks for.
    if (!scene.defaultSize.isEmpty())
        window->resize(scene.defaultSize);
    return window;
}

// The order matters: willFinishLaunching() comes before the first window, and finishLaunching()
// after the stage window and the first try at the tray item. The links and files of this launch
// come last, when the start is complete.
void MirovanApp::launch(const LaunchArguments& arguments) {
    m_delegate->willFinishLaunching();
    openWindow("stage");
    showMenuBarItem();
    m_delegate->finishLaunching();
    open(arguments);
}

// Links are handled one at a time in their given order, then the files go over together in a
// single call. With neither, nothing happens.
void MirovanApp::open(const LaunchArguments& arguments) {
    for (const auto& link : arguments.links)
        m_delegate->handleURL(link);
    if (!arguments.files.empty())
        m_delegate->openProjects(arguments.files);
}

void MirovanApp::openWindow(std::string_view id) {
    QWidget* window = this->window(id);
    if (!window) {
        const auto scene = m_scenes.find(id);
        // An id that was never declared is ignored.
        if (scene == m_scenes.end())
            return;
        window = makeWindow(scene->second);
        if (id == "stage") {
            auto* bar = new QMenuBar(window);
            // Given to the layout as its menu bar, the bar sits above the content and is not one
            // of its items.
            window->layout()->setMenuBar(bar);
            new MirovanCommands(*bar, model(), *this, [this] { m_delegate->requestTerminate(); });
            bar->addMenu(m_help->makeMenu(window));
        }
        // The entry must exist before show() below: eventFilter() compares the shown widget with
        // window("stage"), and would otherwise miss the stage's first appearance and not offer the
        // guide.
        m_windows[std::string(id)] = window;
        // Over the stage window, whole on its screen; the stage itself keeps the place the
        // desktop gives it.
        if (id != "stage")
            placeNewWindow(*window, this->window("stage"));
    }
    window->show();
    // show() changes nothing for a window that is already visible, so raising and activating it
    // are what bring it forward.
    window->raise();
    window->activateWindow();
}

void MirovanApp::openEditor(const std::filesystem::path& project) {
    QWidget* window = editorWindow(project);
    if (!window) {
        window = new EditorWindow(editorServices(model()), project);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->addAction(m_openLibrary);
        window->resize(1320, 880);
        // Stored under the same key that editorWindow() looks up, so a second request for a
        // project finds its open editor and does not create another.
        m_editors[OpenEditors::key(project)] = window;
    }
    window->show();
    window->raise();
    window->activateWindow();
}

// Gives null both for an id that was never opened and for a window closed since, so openWindow()
// can treat the two alike.
QWidget* MirovanApp::window(std::string_view id) const {
    const auto found = m_windows.find(id);
    return found == m_windows.end() ? nullptr : found->second.data();
}

QWidget* MirovanApp::editorWindow(const std::filesystem::path& project) const {
    const auto found = m_editors.find(OpenEditors::key(project));
    return found == m_editors.end() ? nullptr : found->second.data();
}

// Dialogs, menus, popups and tooltips are windows to isWindow() as well; comparing the type with
// Qt::Window leaves them out.
bool MirovanApp::canBecomeMain(const QWidget* window) {
    return window && window->isWindow() && window->windowType() == Qt::Window;
}

bool MirovanApp::hasVisibleMainWindow() const {
    // Goes through Qt's own list and not the two maps, so a main window created elsewhere counts
    // too. A minimized window is still visible to Qt and counts as well.
    for (const QWidget* window : QApplication::topLevelWidgets())
        if (canBecomeMain(window) && window->isVisible())
            return true;
    return false;
}

void MirovanApp::reopen() {
    openWindow("stage");
}

void MirovanApp::exit() {
    // Only tells the event loop to end with code 0. Control returns to the caller first, and the
    // windows stay until the destructor deletes them.
    QCoreApplication::exit(0);
}

// Events are watched here but never held back, as the base class lets them through. The guide is
// opened by a queued call, so that the stage has finished showing before another window is placed
// over it.
bool MirovanApp::eventFilter(QObject* watched, QEvent* event) {
    // The guide comes up each time the stage window does, until it has been seen.
    if (event->type() == QEvent::Show && watched == window("stage") &&
        !model().settings().boolValue(WelcomeView::kSeenKey, false))
        QMetaObject::invokeMethod(this, [this] { openWindow("welcome"); }, Qt::QueuedConnection);
    // Objects that are not widgets can receive close events too, so the type is tested before the
    // cast. Below, isWindow() leaves out widgets inside a window.
    if (event->type() == QEvent::Close && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        // The filter runs before the window handles the event. While the delegate is being told,
        // the closing window is therefore still visible, and hasVisibleMainWindow() still counts
        // it.
        if (widget->isWindow())
            m_delegate->windowWillClose(canBecomeMain(widget));
    }
    return QObject::eventFilter(watched, event);
}

void MirovanApp::showMenuBarItem() {
    // The timer calls this again until the item exists; from then on the call does nothing.
    if (m_tray)
        return;
    // Qt decides once per process whether tray items go over D-Bus and keeps a "no" for
    // good, so it is asked only once a panel's item watcher or an X tray is there: a tray
    // asked for before the panel started would never appear. Until then, look again
    // every second.
    const bool hasHost = isStatusNotifierHostRegistered() || isX11ScreenSelectionOwned("_NET_SYSTEM_TRAY_S");
    // The order of the two tests matters: while no host is there, the second is skipped, and it is
    // the call that would settle Qt's answer for good.
    if (!hasHost || !QSystemTrayIcon::isSystemTrayAvailable()) {
        // The timeout is connected only when the timer is not running yet. Otherwise each tick
        // without a host would add another connection, and the calls would multiply.
        if (!m_trayWait.isActive()) {
            m_trayWait.setInterval(kTrayWaitIntervalMs);
            connect(&m_trayWait, &QTimer::timeout, this, [this] { showMenuBarItem(); });
            m_trayWait.start();
        }
        return;
    }
    m_trayWait.stop();
    // Icon themes differ in what they hold, so "smartphone" falls back to "phone" and then to the
    // style's computer icon. Without any icon the item would have nothing to show.
    QIcon icon = QIcon::fromTheme(QStringLiteral("smartphone"),
                                  QIcon::fromTheme(QStringLiteral("phone")));
    if (icon.isNull())
        icon = qApp->style()->standardIcon(QStyle::SP_ComputerIcon);
    m_tray = new QSystemTrayIcon(icon, this);
    m_tray->setToolTip(QStringLiteral("Mirovan"));
    m_trayMenu = std::make_unique<MenuBarMenu>(
        model().stage(), model().device(),
        MenuBarMenu::Actions{[this] { openWindow("library"); }, [this] { m_delegate->requestTerminate(); }});
    // The tray item does not take ownership of its menu, which is why m_trayMenu holds it.
    m_tray->setContextMenu(m_trayMenu.get());
    // A click on the item shows the menu too, as a menu-bar item does.
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Trigger is a plain click. A request for the context menu comes with another reason and
        // is already served by the menu set above, so it must not open the menu a second time.
        if (reason == QSystemTrayIcon::Trigger)
            m_trayMenu->popup(QCursor::pos());
    });
    m_tray->show();
}

}  // namespace mirovan
