/*
 * Builds menu actions for the presentation targets and runs them against the stage model. An
 * action's look is a snapshot that updatePresentTargetAction takes from the model, so a menu that
 * stays alive needs that call again after a change. A trigger goes to togglePresentTarget, which
 * asks the model anew, so an action left enabled by an earlier update does nothing once its target
 * is unavailable.
 */
#include "stage/window/PresentTargetActions.h"

#include <QAction>
#include <QMenu>

#include "stage/model/StageModel.h"
#include "ui/SymbolIcons.h"

namespace mirovan {

PresentTargetTexts presentTargetTexts(PresentationTarget target) {
    switch (target) {
    case PresentationTarget::shareOnCall:
        // The symbol is a view of a string literal, which lasts as long as the program, so the
        // texts may be kept after this call.
        return {"rectangle.inset.filled.and.person.filled", QStringLiteral("Present in a Window"),
                QStringLiteral("A clean window to pick when sharing in Zoom, Meet or Teams")};
    case PresentationTarget::fullScreen:
        return {"arrow.up.left.and.arrow.down.right", QStringLiteral("Full Screen"),
                QStringLiteral("The stage fills this display. Press Esc to stop")};
    case PresentationTarget::floatPhone:
        return {"pip.exit", QStringLiteral("Float Phone"),
                QStringLiteral("Just the phone, floating over your other windows")};
    }
    return {};
}

QKeySequence presentTargetShortcut(PresentationTarget target) {
    switch (target) {
    case PresentationTarget::shareOnCall: return QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P);
    case PresentationTarget::floatPhone: return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D);
    // An empty sequence leaves the action without a shortcut.
    case PresentationTarget::fullScreen: return {};
    }
    return {};
}

void togglePresentTarget(StageModel& presentation, PresentationTarget target) {
    if (!presentation.isAvailable(target))
        return;
    switch (target) {
    case PresentationTarget::shareOnCall: presentation.presentInWindow(); return;
    case PresentationTarget::fullScreen: presentation.toggleFullScreen(); return;
    case PresentationTarget::floatPhone:
        // Only here are start and stop told apart in this function; the other two targets make the
        // same model call either way.
        if (presentation.activeTarget() == target)
            presentation.stopFloating();
        else
            presentation.floatPhone();
        return;
    }
}

void updatePresentTargetAction(QAction& action, const StageModel& presentation, PresentationTarget target) {
    const PresentTargetTexts texts = presentTargetTexts(target);
    const bool active = presentation.activeTarget() == target;
    action.setIcon(symbolIcon(active ? std::string_view("stop.fill") : texts.symbol));
    action.setText(active ? QStringLiteral("Stop Presenting") : texts.title);
    // With an empty tooltip QAction falls back on its text, so the description does not linger on
    // an action that now stops.
    action.setToolTip(active ? QString() : texts.description);
    action.setEnabled(presentation.isAvailable(target));
}

QAction* addPresentTargetAction(QMenu& menu, StageModel& presentation, PresentationTarget target, bool showsShortcuts) {
    // QMenu leaves action tooltips off by default, and the descriptions would not appear; setting
    // it again for each action changes nothing.
    menu.setToolTipsVisible(true);
    QAction* action = menu.addAction(QString());
    updatePresentTargetAction(*action, presentation, target);
    if (showsShortcuts)
        action->setShortcut(presentTargetShortcut(target));
    // The menu is the connection's context, so the connection ends with it. The model is captured
    // by reference and has to outlive the menu.
    QObject::connect(action, &QAction::triggered, &menu,
                     [&presentation, target] { togglePresentTarget(presentation, target); });
    return action;
}

void addPresentTargetActions(QMenu& menu, StageModel& presentation,
                             const std::vector<PresentationTarget>& targets, bool showsShortcuts) {
    for (const PresentationTarget target : targets)
        addPresentTargetAction(menu, presentation, target, showsShortcuts);
}

}  // namespace mirovan
