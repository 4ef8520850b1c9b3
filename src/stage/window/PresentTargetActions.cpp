#include "stage/window/PresentTargetActions.h"

#include <QAction>
#include <QMenu>

#include "stage/model/StageModel.h"
#include "ui/SymbolIcons.h"

namespace mirovan {

PresentTargetTexts presentTargetTexts(PresentationTarget target) {
    switch (target) {
    case PresentationTarget::shareOnCall:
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
        if (presentation.activeTarget() == target)
            presentation.stopFloating();
        else
            presentation.floatPhone();
        return;
    }
}

void addPresentTargetActions(QMenu& menu, StageModel& presentation,
                             const std::vector<PresentationTarget>& targets, bool showsShortcuts) {
    menu.setToolTipsVisible(true);
    for (const PresentationTarget target : targets) {
        const PresentTargetTexts texts = presentTargetTexts(target);
        const bool active = presentation.activeTarget() == target;
        QAction* action = menu.addAction(symbolIcon(active ? std::string_view("stop.fill") : texts.symbol),
                                         active ? QStringLiteral("Stop Presenting") : texts.title);
        if (!active)
            action->setToolTip(texts.description);
        action->setEnabled(presentation.isAvailable(target));
        if (showsShortcuts)
            action->setShortcut(presentTargetShortcut(target));
        QObject::connect(action, &QAction::triggered, &menu,
                         [&presentation, target] { togglePresentTarget(presentation, target); });
    }
}

}  // namespace mirovan
