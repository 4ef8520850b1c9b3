#pragma once

#include <QObject>

#include <utility>
#include <vector>

#include "platform/core/Signal.h"
#include "stage/model/PresentationTarget.h"

class QAction;
class QMenuBar;

namespace mirovan {

class AppModel;
class SceneOpener;

// The stage window's menus: File (open, import, record, pause, then the application
// menu's welcome guide and settings), View (inspector, phone size, phone, floating
// controls), Present, Window (speaker notes) and Device (typing on the phone, retry,
// restore, phone setup, agent access). Titles and enabled states follow the state they
// read. Ctrl stands for the command key.
class MirovanCommands : public QObject {
public:
    MirovanCommands(QMenuBar& bar, AppModel& model, SceneOpener& scenes);

    QAction* action(const QString& title) const;
    // Titles and enabled states from the current state.
    void refresh();

private:
    AppModel& m_model;
    QAction* m_record;
    QAction* m_pause;
    QAction* m_inspector;
    QAction* m_phone;
    QAction* m_controls;
    QAction* m_typing;
    QAction* m_frameRate;
    QAction* m_agents;
    std::vector<QAction*> m_all;
    std::vector<std::pair<QAction*, PresentationTarget>> m_presentTargets;
    std::vector<Connection> m_watches;
};

}  // namespace mirovan
