/*
 * Builds the menus of one menu bar and keeps their titles, check marks and enabled states in step
 * with the models. The constructor makes the fixed actions once, ties them to model calls or scene
 * requests, and keeps pointers to those whose look changes. State comes back through refresh(),
 * which observed model values and opening menus call, and which rereads the models instead of
 * tracking changes. The clipboard items and the list of open windows depend on focus and top-level
 * windows, so they are worked out when their menus open. The models, scenes and `quit` are used
 * long after construction and must stay valid while the bar lives.
 */
#include "app/MirovanCommands.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QPointer>

#include <string>

#include "app/AppModel.h"
#include "services/SceneOpener.h"
#include "library/LibraryView.h"
#include "library/OpenProjectPanel.h"
#include "library/VideoImportFlow.h"
#include "stage/window/PresentTargetActions.h"
#include "stage/window/StageView.h"
#include "ui/ChildrenOfType.h"

namespace mirovan {
namespace {

// Whether `widget` has the clipboard command `slot` ("copy", "selectAll", …).
bool canRun(const QWidget& widget, const char* slot) {
    // indexOfMethod() wants the full normalized signature, so "copy" is looked up as "copy()", and
    // it answers -1 when there is none. Only methods known to Qt's meta-object match, inherited
    // ones included.
    return widget.metaObject()->indexOfMethod(QMetaObject::normalizedSignature((std::string(slot) + "()").c_str())) >=
           0;
}

// Null when no visible top-level window holds a LibraryView; a hidden one does not count, since a
// panel attached to it would have no window on screen to belong to.
QWidget* shownLibraryWindow() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && childOfType<LibraryView>(window))
            return window;
    return nullptr;
}

}  // namespace

// The bar is the QObject parent, so this object is deleted with it. The action pointers have no
// initial value and refresh() uses them all, so each must be assigned before anything can call
// refresh().
MirovanCommands::MirovanCommands(QMenuBar& bar, AppModel& model, SceneOpener& scenes, std::function<void()> quit)
    : QObject(&bar), m_model(model) {
    StageModel& presentation = model.stage();
    // The menu owns the action, and m_all only lets action() find it. An empty key sequence leaves
    // the item without a shortcut.
    const auto add = [this](QMenu* menu, const QString& title, QKeySequence keys, std::function<void()> run) {
        QAction* action = menu->addAction(title);
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
        m_all.push_back(action);
        return action;
    };

    QMenu* file = bar.addMenu(QStringLiteral("&File"));
    add(file, QStringLiteral("Open Project…"), QKeySequence(Qt::CTRL | Qt::Key_O), [&model, &scenes, &bar] {
        openProjectPanel(
            model.projectsFolder(), [&scenes](const std::filesystem::path& project) { scenes.openEditor(project); },
            bar.window());
    });
    add(file, QStringLiteral("Import Video…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I), [&model, &scenes, &bar] {
        // This has to come before the search below, which finds visible windows only. If the
        // search still finds none, the panel falls back to the bar's own window.
        scenes.openWindow("library");
        // The panel belongs to the projects window: one that belonged to the stage would
        // bring the stage back in front of it.
        QWidget* library = shownLibraryWindow();
        model.videoImport().chooseVideo(library ? library : bar.window());
    });
    // Exporting belongs to an editor window; on the stage no editor has the focus.
    add(file, QStringLiteral("Export\u2026"), QKeySequence(Qt::CTRL | Qt::Key_E), [] {})->setEnabled(false);
    file->addSeparator();
    m_record = add(file, QStringLiteral("Record"), {}, [&presentation] { presentation.toggleRecording(); });
    m_pause = add(file, QStringLiteral("Pause Recording"), {}, [&presentation] { presentation.recorder().togglePause(); });
    // Linux has no application menu: its items end the File menu, where settings sit in
    // desktop programs that have no Edit menu. The About panel is in the Help menu.
    file->addSeparator();
    add(file, QStringLiteral("Welcome to Mirovan"), {}, [&scenes] { scenes.openWindow("welcome"); });
    add(file, QStringLiteral("Settings…"), QKeySequence(Qt::CTRL | Qt::Key_Comma), [&scenes] { scenes.openWindow("settings"); });
    file->addSeparator();
    add(file, QStringLiteral("Quit Mirovan"), QKeySequence(Qt::CTRL | Qt::Key_Q), std::move(quit));

    // addMenu() appends, so the place of this call puts Edit between File and View.
    addEditMenu(bar);

    QMenu* view = bar.addMenu(QStringLiteral("&View"));
    // The lambda only flips the value; the new title comes from refresh(), through the watch on
    // the same value.
    m_inspector = add(view, QStringLiteral("Show Inspector"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_I),
                      [&presentation] { presentation.isInspectorPresented = !presentation.isInspectorPresented.get(); });
    view->addSeparator();
    add(view, QStringLiteral("Bigger"), QKeySequence(Qt::CTRL | Qt::Key_Equal),
        [&presentation] { presentation.phoneSizing().makeBigger(); });
    add(view, QStringLiteral("Smaller"), QKeySequence(Qt::CTRL | Qt::Key_Minus),
        [&presentation] { presentation.phoneSizing().makeSmaller(); });
    add(view, QStringLiteral("Default Size"), QKeySequence(Qt::CTRL | Qt::Key_0),
        [&presentation] { presentation.phoneSizing().restoreDefaultSize(); });
    view->addSeparator();
    // Qt flips a checkable item before it emits triggered, so isChecked() is already the new value
    // here. The lambda reads the action through `this` because m_frameRate is not yet assigned
    // when the lambda is made.
    m_frameRate = add(view, QStringLiteral("Show Frame Rate"), {}, [this] {
        m_model.showsFrameRate() = m_frameRate->isChecked();
    });
    m_frameRate->setCheckable(true);
    m_phone = add(view, QStringLiteral("Hide Phone"), {}, [&presentation] { presentation.togglePhone(); });
    view->addSeparator();
    m_controls = add(view, QStringLiteral("Hide Controls"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H),
                     [&presentation] { presentation.toggleFloatingControls(); });

    // One action per target, built once: its keys work with the menu closed, and no second
    // action with the same keys makes them ambiguous. While the phone floats, the floating
    // window borrows them, so Ctrl+Shift+D ends floating too.
    QMenu* present = bar.addMenu(QStringLiteral("&Present"));
    for (const PresentationTarget target : {PresentationTarget::shareOnCall, PresentationTarget::floatPhone}) {
        QAction* action = addPresentTargetAction(*present, presentation, target, true);
        m_presentTargets.emplace_back(action, target);
    }
    // Present is connected here because the loop further down covers only File, View, Window and
    // Device; Edit has a handler of its own.
    connect(present, &QMenu::aboutToShow, this, [this] { refresh(); });

    QMenu* window = bar.addMenu(QStringLiteral("&Window"));
    add(window, QStringLiteral("Minimize"), QKeySequence(Qt::CTRL | Qt::Key_M), [] {
        // Acts on whichever window of the program is active, and does nothing when there is none.
        if (QWidget* active = QApplication::activeWindow())
            active->showMinimized();
    });
    add(window, QStringLiteral("Zoom"), {}, [] {
        if (QWidget* active = QApplication::activeWindow())
            active->isMaximized() ? active->showNormal() : active->showMaximized();
    });
    window->addSeparator();
    add(window, QStringLiteral("Speaker Notes"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_N),
        [&model] { model.speakerNotes().toggle(); });
    window->addSeparator();
    // The open windows, listed anew each time the menu opens; their items have no keys.
    m_windowList = window->actions().size();
    // m_windowList now counts the fixed items: Minimize, Zoom, a separator, Speaker Notes and a
    // separator make 5, so the window entries start at index 5. An item added to this menu later
    // in the constructor would be deleted as a window entry.
    connect(window, &QMenu::aboutToShow, this, [this, window] { listWindows(*window); });

    QMenu* device = bar.addMenu(QStringLiteral("&Device"));
    m_typing = add(device, QStringLiteral("Type on Phone"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_K),
                   [&presentation] { presentation.toggleTyping(); });
    add(device, QStringLiteral("Retry Connection"), QKeySequence(Qt::CTRL | Qt::Key_R),
        [&model] { model.device().retryConnection(); });
    add(device, QStringLiteral("Restore Device"), {}, [&model] { model.restoreDevice(); });
    device->addSeparator();
    add(device, QStringLiteral("Set Up Phone…"), {}, [&scenes] { scenes.openWindow("phone-setup"); });
    device->addSeparator();
    MCPController& mcp = model.mcp();
    m_agents = add(device, QStringLiteral("Allow MCP for AI agents"), {}, [this, &mcp] { mcp.setEnabled(m_agents->isChecked()); });
    m_agents->setCheckable(true);
    add(device, QStringLiteral("Copy Claude Code Setup Command"), {},
        [&mcp] { mcp.copySetupCommand(mcp.setupCommand()); });

    // Refreshing on opening also catches values that have no watch below, such as
    // showsFrameRate().
    for (QMenu* menu : {file, view, window, device})
        connect(menu, &QMenu::aboutToShow, this, [this] { refresh(); });
    // The parameter is generic because the watched values differ in type. It is ignored: refresh()
    // rereads everything, so the order in which changes arrive does not matter.
    const auto later = [this](const auto&) { refresh(); };
    m_watches.push_back(presentation.mode.observe(later));
    m_watches.push_back(presentation.isFullScreen.observe(later));
    m_watches.push_back(presentation.isPresentingInWindow.observe(later));
    m_watches.push_back(presentation.isPhonePresent.observe(later));
    m_watches.push_back(presentation.isTypingOnPhone.observe(later));
    m_watches.push_back(presentation.isInspectorPresented.observe(later));
    m_watches.push_back(presentation.areFloatingControlsVisible.observe(later));
    m_watches.push_back(presentation.recorder().stateChanges().observe(later));
    m_watches.push_back(mcp.isEnabled.observe(later));
    // Gives the items their starting state. The frame rate check mark, for one, has no watch and
    // would otherwise stay unset until a menu opened.
    refresh();
}

// Runs once, so the StageView must already be inside the bar's window at this point; otherwise
// undo and redo stay out of the menu for good.
void MirovanCommands::addEditMenu(QMenuBar& bar) {
    QMenu* edit = bar.addMenu(QStringLiteral("&Edit"));
    // The look's own undo history, with its keys; text fields keep their own undo.
    if (auto* stage = childOfType<StageView>(bar.window())) {
        // These actions belong to the stage view; the menu shows them without owning them, and
        // they are not in m_all.
        edit->addAction(&stage->undoAction());
        edit->addAction(&stage->redoAction());
        edit->addSeparator();
    }
    // The clipboard commands go to the field that has the focus, as its own keys do.
    for (const auto& [title, slot] : {std::pair{"Cut", "cut"}, std::pair{"Copy", "copy"}, std::pair{"Paste", "paste"},
                                      std::pair{"Select All", "selectAll"}}) {
        QAction* item = edit->addAction(QString::fromLatin1(title));
        // The focus is looked up again at the click and checked again, since it may have moved
        // since the menu opened. Keeping the bare `slot` pointer is fine because it points to a
        // string literal.
        connect(item, &QAction::triggered, this, [slot = slot] {
            if (QWidget* focus = QApplication::focusWidget(); focus && canRun(*focus, slot))
                QMetaObject::invokeMethod(focus, slot);
        });
        m_focusCommands.emplace_back(item, slot);
    }
    connect(edit, &QMenu::aboutToShow, this, [this] {
        // A focused QLineEdit has all four slots, so all four items are enabled; with a plain push
        // button focused, or nothing, all four are grey.
        QWidget* focus = QApplication::focusWidget();
        for (const auto& [item, slot] : m_focusCommands)
            item->setEnabled(focus && canRun(*focus, slot));
    });
}

// Entries from index m_windowList onward are left from the last opening. With 5 fixed items and 8
// in total, indexes 5 to 7 are deleted before the current windows are added.
void MirovanCommands::listWindows(QMenu& menu) {
    const QList<QAction*> items = menu.actions();
    // `items` is a copy of the list, so the indexes hold although deleting an action takes it out
    // of the menu.
    for (qsizetype index = m_windowList; index < items.size(); ++index)
        delete items[index];
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // Comparing the window type leaves out dialogs, tool windows and popups; a window without
        // a title would give a blank entry.
        if (!window->isVisible() || window->windowType() != Qt::Window || window->windowTitle().isEmpty())
            continue;
        QAction* item = menu.addAction(window->windowTitle());
        item->setCheckable(true);
        item->setChecked(window == QApplication::activeWindow());
        // An entry lives until the next opening, so its window may be deleted first; the QPointer
        // is null then and the click does nothing.
        connect(item, &QAction::triggered, this, [window = QPointer<QWidget>(window)] {
            if (!window)
                return;
            window->showNormal();
            window->raise();
            window->activateWindow();
        });
    }
}

// Compares with the present text, so an item that refresh() retitles is found only under its title
// of the moment: "Record" gives null while a recording runs. Edit and Present items made elsewhere
// are not searched.
QAction* MirovanCommands::action(const QString& title) const {
    for (QAction* action : m_all)
        if (action->text() == title)
            return action;
    return nullptr;
}

void MirovanCommands::refresh() {
    StageModel& presentation = m_model.stage();
    using Kind = StageRecorder::State::Kind;
    StageRecorder& recorder = presentation.recorder();
    const Kind kind = recorder.state().kind;
    // A paused recording still counts as running: the items then read "Stop Recording" and "Resume
    // Recording", both about the same recording.
    const bool running = kind == Kind::recording || kind == Kind::paused;
    const bool floating = presentation.mode.get() == PresentationMode::floating;
    m_record->setText(running ? QStringLiteral("Stop Recording") : QStringLiteral("Record"));
    m_record->setEnabled(!recorder.isBusy());
    m_pause->setText(kind == Kind::paused ? QStringLiteral("Resume Recording") : QStringLiteral("Pause Recording"));
    m_pause->setEnabled(running);
    m_inspector->setText(presentation.isInspectorPresented.get() ? QStringLiteral("Hide Inspector")
                                                                 : QStringLiteral("Show Inspector"));
    // While floating, the inspector and phone items are grey and the controls item is enabled; in
    // the other modes it is the reverse, except that full screen also greys the inspector.
    m_inspector->setEnabled(!floating && !presentation.isFullScreen.get());
    m_phone->setText(presentation.isPhonePresent.get() ? QStringLiteral("Hide Phone") : QStringLiteral("Show Phone"));
    m_phone->setEnabled(!floating);
    m_controls->setText(presentation.areFloatingControlsVisible.get() ? QStringLiteral("Hide Controls")
                                                                      : QStringLiteral("Show Controls"));
    m_controls->setEnabled(floating);
    // setChecked() emits toggled but not triggered, and the commands listen to triggered, so
    // copying the state here does not run them.
    m_frameRate->setChecked(m_model.showsFrameRate().get());
    m_agents->setChecked(m_model.mcp().isEnabled.get());
    m_typing->setText(presentation.isTypingOnPhone.get() ? QStringLiteral("Stop Typing on Phone")
                                                         : QStringLiteral("Type on Phone"));
    for (const auto& [action, target] : m_presentTargets)
        updatePresentTargetAction(*action, presentation, target);
}

}  // namespace mirovan
