#pragma once

#include <QObject>

#include <functional>
#include <utility>
#include <vector>

#include "platform/core/Signal.h"
#include "stage/model/PresentationTarget.h"

class QAction;
class QMenu;
class QMenuBar;

namespace mirovan {

class AppModel;
class SceneOpener;

// The stage window's menus: File (open, import, export, record, pause, then the
// application menu's welcome guide, settings and quit), Edit (undo, redo, clipboard),
// View (inspector, phone size, phone, floating controls), Present, Window (minimize,
// zoom, speaker notes, the open windows) and Device (typing on the phone, retry,
// restore, phone setup, agent access). Titles and enabled states follow the state they
// read. Ctrl stands for the command key.
class MirovanCommands : public QObject {
public:
    // `quit` asks the program to quit, the way every other quit request does.
    MirovanCommands(QMenuBar& bar, AppModel& model, SceneOpener& scenes, std::function<void()> quit);

    QAction* action(const QString& title) const;
    // Titles and enabled states from the current state.
    void refresh();

private:
    // Undo and redo of the look, then the clipboard commands of the focused field.
    void addEditMenu(QMenuBar& bar);
    // Replaces the list of open windows at the end of the Window menu.
    void listWindows(QMenu& menu);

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
    std::vector<std::pair<QAction*, const char*>> m_focusCommands;
    qsizetype m_windowList = 0;
    std::vector<Connection> m_watches;
};

}  // namespace mirovan
