/*
 * Turns process events into calls on the root model and the host. finishLaunching posts the wait
 * for other copies, whose callback starts the model and then runs the links queued meanwhile. For
 * a quit, requestTerminate makes a TerminateReply around a task that ends the recording and
 * restores the phone, and willTerminate then notifies, stops adb and exits. Posted callbacks hold
 * a weak pointer to m_alive and do nothing once it has expired.
 */
#include "app/AppDelegate.h"

#include <csignal>

#include "services/AnalyticsService.h"
#include "services/ApplicationEvents.h"
#include "app/ApplicationHost.h"
#include "services/CrashReporter.h"
#include "app/OtherCopies.h"
#include "model/phone/StageCommand.h"
#include "platform/core/Sleep.h"

namespace mirovan {

// The initialisers read m_services, not the moved-from parameter, so m_services has to stay
// declared before m_model and m_linkGate.
AppDelegate::AppDelegate(Services services, ApplicationHost& host)
    : m_services(std::move(services)),
      m_host(host),
      m_model(std::make_unique<AppModel>(m_services.model)),
      m_linkGate(m_services.model.executor, m_services.model.settings) {}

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
                                              // Comes after start(), so the queued links act on a
                                              // model whose connection has been started.
                                              modelStarted();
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
    if (!m_modelStarted) {
        // Copied into a string, since the view need not outlive this call.
        m_waitingLinks.emplace_back(url);
        return;
    }
    runLink(url);
}

void AppDelegate::modelStarted() {
    // Set before the queue is drained: a link arriving from within runLink then runs at once
    // instead of joining a list that is not read again.
    m_modelStarted = true;
    for (const auto& link : std::exchange(m_waitingLinks, {}))
        runLink(link);
}

void AppDelegate::runLink(std::string_view url) {
    const auto command = StageCommand::parse(url);
    if (!command)
        return;
    StageModel& presentation = m_model->stage();
    // Every recorder state but idle counts as recording for the gate, including one still being
    // finished.
    if (m_linkGate.admits(*command, presentation.recorder().state().kind != StageRecorder::State::Kind::idle))
        presentation.perform(*command);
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
    auto& presentation = m_model->stage();
    if (presentation.mode.get() == PresentationMode::floating || presentation.isPresentingInWindow.get())
        return;
    if (m_host.hasVisibleMainWindow())
        return;
    requestTerminate();
}

void AppDelegate::requestTerminate() {
    // Nothing here clears m_terminateReply, so only the first request gets an answer.
    if (m_terminateReply)
        return;  // already answering
    replyShouldTerminate();
}

void AppDelegate::replyShouldTerminate() {
    const bool isRecording = m_model->stage().recorder().state().kind != StageRecorder::State::Kind::idle;
    // Without a recording the limit is 2 s. With one it is 15 + 2 = 17 s, so the restore keeps its
    // share even when the recording uses up its whole wait.
    m_terminateReply = std::make_unique<TerminateReply>(
        m_services.model.executor, finishRecordingThenRestore(m_model.get()),
        isRecording ? kRecordingFinishLimit + kQuitAnswerLimit : kQuitAnswerLimit,
        [this, alive = std::weak_ptr<bool>(m_alive)] {
            if (!alive.expired())
                willTerminate();
        });
}

Task<void> AppDelegate::finishRecordingThenRestore(AppModel* model) {
    // A recording cut off by the quit keeps what it has: stopping writes its indexes,
    // metadata and edit document.
    StageRecorder& recorder = model->stage().recorder();
    if (recorder.state().kind != StageRecorder::State::Kind::idle) {
        recorder.stop(true);
        MainExecutor& executor = model->executor();
        const SteadyTime deadline =
            executor.now() + std::chrono::duration_cast<SteadyTime::duration>(kRecordingFinishLimit);
        // stop() can return before the recorder is idle, so the state is polled every 0.05 s. Past
        // the deadline the loop gives up and the restore below still runs.
        while (recorder.state().kind != StageRecorder::State::Kind::idle && executor.now() < deadline)
            co_await sleepFor(executor, Seconds(0.05));
    }
    co_await model->device().restoreDevice();
}

void AppDelegate::willTerminate() {
    // Comes first because AppModel's deferred look save is tied to this signal and has to run
    // before exit(). The adb server is stopped only now, since restoring the phone talks through
    // it.
    applicationWillTerminate().notify();
    if (m_services.stopOwnedAdbServer)
        m_services.stopOwnedAdbServer();
    m_host.exit();
}

}  // namespace mirovan
