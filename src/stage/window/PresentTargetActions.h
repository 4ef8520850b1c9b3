#pragma once

#include <QKeySequence>
#include <QString>

#include <string_view>
#include <vector>

#include "stage/model/PresentationTarget.h"

class QAction;
class QMenu;

namespace mirovan {

class StageModel;

// The buttons that start and stop each way of presenting, added to a menu as it is built:
// the active way reads "Stop Presenting", and a way is enabled only while the controller
// makes it available.
struct PresentTargetTexts {
    std::string_view symbol;
    QString title;
    QString description;
};
PresentTargetTexts presentTargetTexts(PresentationTarget target);

// The keys that start and stop a target in the application's menu; none for full screen.
QKeySequence presentTargetShortcut(PresentationTarget target);
// One button, for a menu that lives on: updatePresentTargetAction brings its title, icon
// and enabled state up to date.
QAction* addPresentTargetAction(QMenu& menu, StageModel& presentation, PresentationTarget target, bool showsShortcuts);
void updatePresentTargetAction(QAction& action, const StageModel& presentation, PresentationTarget target);
// The buttons of a menu built as it opens.
void addPresentTargetActions(QMenu& menu, StageModel& presentation,
                             const std::vector<PresentationTarget>& targets, bool showsShortcuts);

// What a present button does: nothing unless the target is available.
void togglePresentTarget(StageModel& presentation, PresentationTarget target);

}  // namespace mirovan
