#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "app/ApplicationHost.h"
#include "app/LaunchArguments.h"
#include "services/SceneOpener.h"
#include "services/WorkspaceSwitchWatch.h"

class QAction;
class QMenu;
class QSystemTrayIcon;

namespace mirovan {

class HelpCommands;

// The application: its scenes (the stage window, opened at launch; the projects,
// welcome, phone-setup, log and settings windows, opened on demand and once each; one
// editor window per project), the menu-bar item, and the bridge between Qt's windows and
// the delegate. Windows of a previous run are never reopened: nothing is restored.
class MirovanApp : public QObject, public ApplicationHost, public SceneOpener {
public:
    struct Scene {
        QString title;
        QSize defaultSize;  // empty: the content decides
        std::function<QWidget*()> makeContent;
    };

    static constexpr int kTrayWaitIntervalMs = 1000;

    explicit MirovanApp(AppDelegate::Services services);
    ~MirovanApp() override;

    AppDelegate& delegate() { return *m_delegate; }
    AppModel& model() { return m_delegate->model(); }

    // The launch: will-finish, the stage window, did-finish, then what the process was
    // started with.
    void launch(const LaunchArguments& arguments);
    // Links and files from the command line or from a later launch.
    void open(const LaunchArguments& arguments);

    // SceneOpener
    void openWindow(std::string_view id) override;
    void openEditor(const std::filesystem::path& project) override;

    // ApplicationHost
    bool hasVisibleMainWindow() const override;
    void reopen() override;
    void exit() override;

    // The open window of a scene or editor, or null.
    QWidget* window(std::string_view id) const;
    QWidget* editorWindow(const std::filesystem::path& project) const;
    bool hasMenuBarItem() const { return m_tray != nullptr; }

    // Whether a window may become the main window (panels, dialogs and popups may not).
    static bool canBecomeMain(const QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void declareScenes();
    QWidget* makeWindow(const Scene& scene);
    void showMenuBarItem();

    std::unique_ptr<AppDelegate> m_delegate;
    std::map<std::string, Scene, std::less<>> m_scenes;
    std::map<std::string, QPointer<QWidget>, std::less<>> m_windows;
    // Keyed by the bundle's resolved path: two spellings of one project share a window.
    std::map<std::string, QPointer<QWidget>, std::less<>> m_editors;
    QAction* m_openLibrary = nullptr;
    HelpCommands* m_help = nullptr;
    std::unique_ptr<WorkspaceSwitchWatch> m_workspaceWatch;
    std::unique_ptr<QMenu> m_trayMenu;
    QSystemTrayIcon* m_tray = nullptr;
    QTimer m_trayWait;
};

}  // namespace mirovan
