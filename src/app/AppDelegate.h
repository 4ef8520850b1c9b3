#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "app/AppModel.h"
#include "app/LinkCommandGate.h"
#include "app/TerminateReply.h"

namespace mirovan {

class AnalyticsService;
class ApplicationHost;
class CrashReporter;
class OtherCopies;

// Carries the process-wide events: the launch steps, command links, opened project
// files, the rule that quits with the last main window, the answer to a quit request and
// the clean-up as the process ends. Owns the root model. Main thread only.
class AppDelegate {
public:
    struct Services {
        // What the root model is built on; the delegate uses its executor and analytics.
        AppModel::Platform model;
        CrashReporter& crashReporter;
        OtherCopies& otherCopies;
        // Stops the adb server this process started, if any; failures are dropped.
        std::function<void()> stopOwnedAdbServer;
    };

    static constexpr Seconds kQuitAnswerLimit{2.0};
    // How long quitting waits for a running recording to be finished and written.
    static constexpr Seconds kRecordingFinishLimit{15.0};
    static constexpr Seconds kReopenDelay{0.3};

    AppDelegate(Services services, ApplicationHost& host);
    ~AppDelegate();

    AppModel& model() { return *m_model; }
    CrashReporter& crashReporter() { return m_services.crashReporter; }

    void willFinishLaunching();
    void finishLaunching();
    // A command link of the "mirovan" scheme; anything that is no command is dropped, and
    // links that arrive before the model has started wait for it.
    void handleURL(std::string_view url);
    // Project bundles handed over by the desktop; other files are skipped.
    void openProjects(const std::vector<std::filesystem::path>& files);
    // A window is closing; only windows that can become main count for the quit rule.
    void windowWillClose(bool canBecomeMain);
    // A quit request (the menu, the last window, another copy taking over).
    void requestTerminate();

private:
    void reopenIfNoWindow();
    void terminateIfLastWindowClosed();
    void replyShouldTerminate();
    void willTerminate();
    void modelStarted();
    static Task<void> finishRecordingThenRestore(AppModel* model);
    void runLink(std::string_view url);

    Services m_services;
    ApplicationHost& m_host;
    std::unique_ptr<AppModel> m_model;
    std::unique_ptr<TerminateReply> m_terminateReply;
    LinkCommandGate m_linkGate;
    bool m_modelStarted = false;
    std::vector<std::string> m_waitingLinks;
    // Work posted to the main executor checks this, since the delegate may be gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace mirovan
