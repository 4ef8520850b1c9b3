/*
 * Fills a menu with the phone's state, the ways to present, recording commands, projects and
 * quitting. Its entries are thrown away and made again from the current models just before it
 * opens and after a change of the device state, so labels and enabled states are not updated in
 * place. Triggered entries call the stage model, its recorder, the device model or the callbacks
 * given by the owner.
 */
#include "presenting/MenuBarMenu.h"

#include <QAction>

#include "device/viewer/DeviceViewerModel.h"
#include "stage/window/PresentTargetActions.h"
#include "stage/model/StageModel.h"
#include "ui/PlainMenuText.h"

namespace mirovan {

MenuBarMenu::MenuBarMenu(StageModel& presentation, DeviceViewerModel& device, Actions actions,
                         QWidget* parent)
    : QMenu(parent), m_presentation(presentation), m_device(device), m_actions(std::move(actions)) {
    // Mode and recorder changes are not watched; reading them again here brings the entries up to
    // date before they are seen.
    connect(this, &QMenu::aboutToShow, this, [this] { rebuild(); });
    // Later: the change may come from one of this menu's own actions, which a rebuild deletes.
    m_stateWatch = m_device.state.observe(
        [this](const auto&) { QMetaObject::invokeMethod(this, [this] { rebuild(); }, Qt::QueuedConnection); });
    // Gives the menu its entries before the first opening or state change.
    rebuild();
}

QString MenuBarMenu::stateLine(const DeviceViewerModel& device) {
    using Kind = DeviceViewerModel::State::Kind;
    const auto& state = device.state.get();
    switch (state.kind()) {
    case Kind::connecting: return QStringLiteral("Connecting");
    case Kind::streaming: return plainMenuText(QString::fromStdString(state.text()));  // outside text
    case Kind::failed: return QStringLiteral("Can't connect");
    case Kind::idle:
    case Kind::searching: return QStringLiteral("Looking for a phone");
    case Kind::waiting: return QStringLiteral("Connect a phone");
    }
    return {};
}

void MenuBarMenu::rebuild() {
    // Deletes the old actions and with them their connections, so repeated rebuilds do not pile up
    // entries or handlers.
    clear();
    // Disabled because it is a label, not a command.
    addAction(stateLine(m_device))->setEnabled(false);
    if (m_device.state.get().kind() == DeviceViewerModel::State::Kind::failed)
        connect(addAction(QStringLiteral("Retry Connection")), &QAction::triggered, this,
                [this] { m_device.retryConnection(); });
    addSeparator();
    addPresentTargetActions(*this, m_presentation,
                            {PresentationTarget::shareOnCall, PresentationTarget::fullScreen,
                             PresentationTarget::floatPhone},
                            false);
    if (m_presentation.mode.get() == PresentationMode::floating)
        connect(addAction(m_presentation.areFloatingControlsVisible.get() ? QStringLiteral("Hide Controls")
                                                                          : QStringLiteral("Show Controls")),
                &QAction::triggered, this, [this] { m_presentation.toggleFloatingControls(); });
    addSeparator();

    using RecorderKind = StageRecorder::State::Kind;
    StageRecorder& recorder = m_presentation.recorder();
    const RecorderKind kind = recorder.state().kind;
    // Paused counts as running: the recording is still open and can be stopped or resumed.
    const bool running = kind == RecorderKind::recording || kind == RecorderKind::paused;
    QAction* record = addAction(running ? QStringLiteral("Stop Recording") : QStringLiteral("Record"));
    // Starting needs the stage mode, stopping does not: a recording paused while the phone floats
    // can still be ended, but a new one cannot begin there. While the recorder is busy neither is
    // offered.
    record->setEnabled(!recorder.isBusy() && (running || m_presentation.mode.get() == PresentationMode::stage));
    connect(record, &QAction::triggered, this, [this] { m_presentation.toggleRecording(); });
    // One entry serves both directions, as togglePause() acts on the recorder's state when it is
    // clicked; the label shows the state at the last rebuild.
    if (running)
        connect(addAction(kind == RecorderKind::paused ? QStringLiteral("Resume Recording")
                                                       : QStringLiteral("Pause Recording")),
                &QAction::triggered, this, [this] { m_presentation.recorder().togglePause(); });
    connect(addAction(QStringLiteral("Projects…")), &QAction::triggered, this, [this] { m_actions.openProjects(); });
    addSeparator();
    QAction* quit = addAction(QStringLiteral("Quit Mirovan"));
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(quit, &QAction::triggered, this, [this] { m_actions.quit(); });
}

}  // namespace mirovan
