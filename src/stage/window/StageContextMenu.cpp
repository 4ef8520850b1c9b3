/*
 * Fills a menu from the state of the stage model and its recorder at the moment of the call. Texts
 * and the enabled state are fixed then, while the actions read or change the live models when they
 * are triggered. The connections use the menu as their context, so they end with it.
 */
#include "stage/window/StageContextMenu.h"

#include <QMenu>

#include "device/viewer/DeviceViewerModel.h"
#include "stage/window/PresentTargetActions.h"
#include "stage/model/StageModel.h"
#include "ui/PlainMenuText.h"

namespace mirovan {

void StageContextMenu::fill(QMenu& menu) const {
    // The lambdas capture the model through this reference, not the struct: StageView fills the
    // menu from a temporary that is gone before an item is chosen.
    StageModel& presentation = this->presentation;
    const bool inspectorShown = presentation.isInspectorPresented.get();
    QObject::connect(menu.addAction(inspectorShown ? QStringLiteral("Hide Inspector") : QStringLiteral("Show Inspector")),
                     &QAction::triggered, &menu,
                     [&presentation] { presentation.isInspectorPresented = !presentation.isInspectorPresented.get(); });
    menu.addSeparator();
    addPresentTargetActions(
        menu, presentation,
        {PresentationTarget::shareOnCall, PresentationTarget::fullScreen, PresentationTarget::floatPhone}, false);
    menu.addSeparator();

    StageRecorder& recorder = presentation.recorder();
    using Kind = StageRecorder::State::Kind;
    const Kind kind = recorder.state().kind;
    // A paused recording still counts as running: it offers Stop Recording along with Resume
    // Recording. In other states the pause entry is left out.
    const bool running = kind == Kind::recording || kind == Kind::paused;
    QAction* record = menu.addAction(running ? QStringLiteral("Stop Recording") : QStringLiteral("Record"));
    record->setEnabled(!recorder.isBusy());
    QObject::connect(record, &QAction::triggered, &menu, [&presentation] { presentation.toggleRecording(); });
    if (running) {
        QAction* pause = menu.addAction(kind == Kind::recording ? QStringLiteral("Pause Recording")
                                                                : QStringLiteral("Resume Recording"));
        QObject::connect(pause, &QAction::triggered, &menu, [&recorder] { recorder.togglePause(); });
    }
    menu.addSeparator();

    // The function is copied into the lambda, for the same reason as the model reference above:
    // the struct need not live as long as the menu.
    QObject::connect(menu.addAction(QStringLiteral("Projects\u2026")), &QAction::triggered, &menu,
                     [open = openLibrary] {
                         if (open)
                             open();
                     });
    QObject::connect(menu.addAction(QStringLiteral("Speaker Notes")), &QAction::triggered, &menu,
                     [toggle = toggleSpeakerNotes] {
                         if (toggle)
                             toggle();
                     });
    menu.addSeparator();
    // The target is chosen when the item is: the floating phone's window while it floats,
    // else the phone on the stage.
    QObject::connect(menu.addAction(plainMenuText(QStringLiteral("Reset Position & Size"))), &QAction::triggered, &menu,
                     [&presentation] { presentation.phoneSizing().restoreDefaultSize(); });
    QObject::connect(menu.addAction(QStringLiteral("Retry Connection")), &QAction::triggered, &menu,
                     [&device = device] { device.retryConnection(); });
}

}  // namespace mirovan
