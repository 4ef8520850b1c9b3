#include "app/AppDelegate.h"

#include <csignal>

#include "app/AnalyticsService.h"
#include "app/ApplicationEvents.h"
#include "app/ApplicationHost.h"
#include "app/CrashReporter.h"
#include "app/OtherCopies.h"
#include "model/phone/StageCommand.h"

namespace mirovan {

AppDelegate::AppDelegate(Services services, ApplicationHost& host)
    : m_services(std::move(services)),
      m_host(host),
      m_model(std::make_unique<AppModel>(m_services.model)) {}

AppDelegate::~AppDelegate() {
    *m_alive = false;
}

void AppDelegate::willFinishLaunching() {
    // A peer closing a socket or pipe must fail the write, not end the process.
    std::signal(SIGPIPE, SIG_IGN);
}

void AppDelegate::finishLaunching() {
    m_services.crashReporter.start();
    m_services.model.analytics.start();
    m_services.model.analytics.capture("app_launched");

    // Not awaited: the reopen check and the window watch are in place before the model
    // starts, which waits for other copies to be gone.
    m_services.model.executor.post([this, alive = std::weak_ptr<bool>(m_alive)] {
        if (alive.expired())
            return;
        AppModel::terminateOtherInstances(m_services.model.executor, m_services.otherCopies,
                                          [this, alive] {
                                              if (alive.expired())
                                                  return;
                                              m_services.otherCopies.becomeTheRunningCopy();
                                              m_model->start();
                                          });
    });
    reopenIfNoWindow();
}

void AppDelegate::reopenIfNoWindow() {
    m_services.model.executor.postAfter(kReopenDelay, [this, alive = std::weak_ptr<bool>(m_alive)] {
        if (!alive.expired() && !m_host.hasVisibleMainWindow())
            m_host.reopen();
    });
}

void AppDelegate::handleURL(std::string_view url) {
    if (const auto command = StageCommand::parse(url))
        m_model->presentation().perform(*command);
}

void AppDelegate::openProjects(const std::vector<std::filesystem::path>& files) {
    for (const auto& file : files)
        if (file.extension() == ".mirovan")
            m_model->sceneRequests().openEditor(file);
    reopenIfNoWindow();
}

void AppDelegate::windowWillClose(bool canBecomeMain) {
    if (!canBecomeMain)
        return;
    // Checked once the closing window is gone.
    m_services.model.executor.post([this, alive = std::weak_ptr<bool>(m_alive)] {
        if (!alive.expired())
            terminateIfLastWindowClosed();
    });
}

void AppDelegate::terminateIfLastWindowClosed() {
    auto& presentation = m_model->presentation();
    if (presentation.mode() == PresentationMode::floating || presentation.isPresentingInWindow())
        return;
    if (m_host.hasVisibleMainWindow())
        return;
    requestTerminate();
}

void AppDelegate::requestTerminate() {
    if (m_terminateReply)
        return;  // already answering
    replyShouldTerminate();
}

void AppDelegate::replyShouldTerminate() {
    m_terminateReply = std::make_unique<TerminateReply>(
        m_services.model.executor, m_model->device().restoreDevice(), kQuitAnswerLimit,
        [this, alive = std::weak_ptr<bool>(m_alive)] {
            if (!alive.expired())
                willTerminate();
        });
}

void AppDelegate::willTerminate() {
    applicationWillTerminate().notify();
    if (m_services.stopOwnedAdbServer)
        m_services.stopOwnedAdbServer();
    m_host.exit();
}

}  // namespace mirovan
