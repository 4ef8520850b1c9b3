/*
 * Builds the File, Edit and Timeline menus and runs their items on the editor that the supplied
 * function returns at that moment. The handlers ask for it afresh, so none of them keeps an editor
 * between uses. One refresh() sets the enabled states and the Play title for all three menus. Undo
 * and redo have two destinations, the focused field or the editor's history, and refresh() and
 * undoOrRedo() must agree on when each applies.
 */
#include "editor/window/EditorCommands.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "editor/model/EditorModel.h"

namespace mirovan {

// The menu bar is the QObject parent, so these commands are destroyed with it.
EditorCommands::EditorCommands(QMenuBar& bar, FocusedEditor editor) : QObject(&bar), m_editor(std::move(editor)) {
    QMenu* file = bar.addMenu(QStringLiteral("File"));
    m_export = file->addAction(QStringLiteral("Export\u2026"));
    m_export->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    connect(m_export, &QAction::triggered, this, [this] {
        if (auto editor = m_editor())
            editor->view.isExportRequested.set(true);
    });

    QMenu* edit = bar.addMenu(QStringLiteral("Edit"));
    m_undo = edit->addAction(QStringLiteral("Undo"));
    m_undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    connect(m_undo, &QAction::triggered, this, [this] { undoOrRedo(false); });
    m_redo = edit->addAction(QStringLiteral("Redo"));
    m_redo->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    connect(m_redo, &QAction::triggered, this, [this] { undoOrRedo(true); });

    m_timeline = bar.addMenu(QStringLiteral("Timeline"));
    m_play = timelineItem("Play", [](EditorModel& editor) {
        if (editor.playback().isPlaying().get())
            editor.playback().stop();
        else
            editor.playback().play();
    });
    timelineItem("Play Selection", [](EditorModel& editor) { editor.playback().playSelection(); });
    m_timeline->addSeparator();
    timelineItem("Split at Playhead", [](EditorModel& editor) {
        editor.timing().editSplitSlices(editor.timeline().sourceTime(editor.playhead().get()));
    });
    timelineItem("Add Zoom", [](EditorModel& editor) { editor.zooms().addZoomAtPlayhead(); });
    timelineItem("Add Mask", [](EditorModel& editor) { editor.masks().addMaskAtPlayhead(MaskStyle::blur); });
    m_timeline->addSeparator();
    timelineItem("Zoom to Selection", [](EditorModel& editor) { editor.timing().revealSelection(); });
    timelineItem("Fit Timeline", [](EditorModel& editor) { editor.view.timelineZoom.set(1.0); });

    for (QMenu* menu : {file, edit, m_timeline})
        connect(menu, &QMenu::aboutToShow, this, &EditorCommands::refresh);
    // A disabled action takes no shortcut: its state must follow changes made elsewhere
    // (the toolbar, the timeline, an agent's tools) without waiting for a menu to open.
    if (auto editor = m_editor())
        m_historyWatch = editor->historyChanged().connect([this] { refresh(); });
    refresh();
}

// Needs m_timeline to be set already. The shared pointer taken when the item is chosen keeps that
// editor alive until the action returns.
QAction* EditorCommands::timelineItem(const char* title, std::function<void(EditorModel&)> action) {
    QAction* item = m_timeline->addAction(QString::fromUtf8(title));
    connect(item, &QAction::triggered, this, [this, action = std::move(action)] {
        if (auto editor = m_editor())
            action(*editor);
    });
    return item;
}

// With no focused widget the answer is false, since qobject_cast gives null for null.
bool EditorCommands::isTextObject(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget);
}

void EditorCommands::refresh() {
    const auto editor = m_editor();
    const bool typing = isTextObject(QApplication::focusWidget());
    // With no editor, or while typing, both items stay enabled whatever the history holds, because
    // undoOrRedo() then has to hand the key to the focused field.
    m_undo->setEnabled(!editor || typing || editor->history().canUndo());
    m_redo->setEnabled(!editor || typing || editor->history().canRedo());
    m_export->setEnabled(editor != nullptr);
    m_timeline->setEnabled(editor != nullptr);
    for (QAction* item : m_timeline->actions())
        item->setEnabled(editor != nullptr);
    m_play->setText(editor && editor->playback().isPlaying().get() ? QStringLiteral("Pause") : QStringLiteral("Play"));
}

void EditorCommands::undoOrRedo(bool redo) {
    QWidget* focus = QApplication::focusWidget();
    const auto editor = m_editor();
    // With neither an editor nor a focused widget the command does nothing.
    if (!editor || isTextObject(focus)) {
        // Text editing keeps its own undo: the focused field gets the key of the command.
        if (focus) {
            const auto modifiers = redo ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier;
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Z, modifiers);
            // A sent event goes straight to the field without passing the shortcut map, so it does
            // not trigger this menu action again. Delivery is synchronous, which is why the event
            // can live on the stack.
            QApplication::sendEvent(focus, &press);
        }
        return;
    }
    if (redo)
        editor->redo();
    else
        editor->undo();
}

}  // namespace mirovan
