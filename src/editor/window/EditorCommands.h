#pragma once

#include <QObject>

#include <functional>
#include <memory>

#include "platform/core/Signal.h"

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace mirovan {

class EditorModel;

// The editor's menu commands: Undo and Redo, "Export…" and the "Timeline" menu. They act
// on the editor the window shows (none while it failed to open); titles and enabled
// states are read each time a menu opens, when an item is chosen and when the editor's
// history changes, so that Ctrl+Z works right after a change the menu never saw.
class EditorCommands : public QObject {
public:
    using FocusedEditor = std::function<std::shared_ptr<EditorModel>()>;

    EditorCommands(QMenuBar& bar, FocusedEditor editor);

    // Brings titles and enabled states up to date (done whenever a menu opens).
    void refresh();

    QAction* undoAction() const { return m_undo; }
    QAction* redoAction() const { return m_redo; }
    QAction* exportAction() const { return m_export; }
    QAction* playAction() const { return m_play; }
    QMenu* timelineMenu() const { return m_timeline; }

    // A text or spin field has the keyboard focus: it keeps its own undo.
    static bool isTextObject(const QWidget* widget);

private:
    void undoOrRedo(bool redo);
    QAction* timelineItem(const char* title, std::function<void(EditorModel&)> action);

    FocusedEditor m_editor;
    QAction* m_undo = nullptr;
    QAction* m_redo = nullptr;
    QAction* m_export = nullptr;
    QAction* m_play = nullptr;
    QMenu* m_timeline = nullptr;
    Connection m_historyWatch;
};

}  // namespace mirovan
