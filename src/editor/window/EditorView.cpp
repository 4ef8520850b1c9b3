/*
 * Assembles the editor's toolbar, preview, resize handle, timeline and inspector, and keeps them
 * in step with the model. Input becomes model calls, either from toolbar actions or from key
 * presses caught by an event filter on the application and sent through the key map. Changes come
 * back through observers, which refresh the undo buttons, lay out the timeline, or open alerts,
 * the export sheet and the music chooser. The timeline's height has one path: layoutTimeline()
 * picks the target, and stepTimelineHeight() applies it, frame by frame while it moves.
 */
#include "editor/window/EditorView.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QStandardPaths>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

#include "editor/export/ExportSheet.h"
#include "editor/inspector/EditorInspector.h"
#include "editor/model/EditorModel.h"
#include "editor/preview/EditorPreview.h"
#include "editor/timeline/EditorTimeline.h"
#include "editor/timeline/ObserveModel.h"
#include "editor/timeline/TimelineHeader.h"
#include "editor/window/EditorCommands.h"
#include "editor/window/EditorKeyMap.h"
#include "editor/window/EditorLayout.h"
#include "editor/window/TimelineResizeHandle.h"
#include "editor/window/TransportControl.h"
#include "library/ImportedVideoNotice.h"
#include "media/project/OpenEditors.h"
#include "platform/core/MainExecutor.h"
#include "platform/core/SettingsStore.h"
#include "ui/CanvasAspectMenu.h"
#include "ui/InspectorStyle.h"
#include "ui/PlainAlert.h"
#include "ui/SymbolIcons.h"

namespace mirovan {

namespace {

// "2:07": whole minutes and seconds, the seconds rounded.
QString minutesAndSeconds(double seconds) {
    // Rounding comes before the split into minutes, so 59.6 gives "1:00" and not "0:60". Negative
    // durations show as "0:00".
    const long long whole = std::llround(std::max(0.0, seconds));
    return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

// An expanding blank. One on each side of the aspect menu shares out the toolbar's free width,
// which pushes the undo, redo, export and inspector buttons to the far end.
QWidget* spacer(QWidget* parent) {
    auto* space = new QWidget(parent);
    space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return space;
}

}  // namespace

EditorView::EditorView(Services services, QWidget* parent)
    : QWidget(parent), m_services(std::move(services)), m_editor(m_services.editor) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Runs before the other widgets exist, so nothing in it may use the preview, timeline or
    // inspector directly; its handlers reach them later.
    buildToolbar();
    column->addWidget(m_toolbar);

    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    column->addLayout(body, 1);
    auto* main = new QVBoxLayout;
    main->setSpacing(0);
    body->addLayout(main, 1);

    if (m_editor.content().meta.isImported()) {
        auto* notice = new ImportedVideoNotice(m_editor, this);
        auto* noticeRow = new QVBoxLayout;
        noticeRow->setContentsMargins(16, 16, 16, 0);
        noticeRow->addWidget(notice);
        main->addLayout(noticeRow);
    }

    m_previewArea = new QWidget(this);
    m_previewArea->setObjectName(QStringLiteral("preview-area"));
    auto* previewLayout = new QVBoxLayout(m_previewArea);
    previewLayout->setContentsMargins(24, 24, 24, 24);
    m_previewArea->installEventFilter(this);
    // The preview's time callback keeps a reference to this executor, so the executor must outlive
    // the preview. Its clock also drives the timeline height animation.
    MainExecutor& clock = m_services.main;
    m_preview = new EditorPreview(
        m_editor, [&clock] { return std::chrono::duration<double>(clock.now().time_since_epoch()).count(); },
        m_previewArea);
    previewLayout->addWidget(m_preview);
    main->addWidget(m_previewArea, 1);

    // Both callbacks use m_timeline, which is only created further down, so they must not run
    // before the constructor has got that far.
    m_handle = new TimelineResizeHandle(
        [this](double height) {
            const double natural = m_timeline->fitHeight() + EditorLayout::kTimelineChrome;
            const double stored = EditorLayout::storedAfterResize(height, natural);
            if (m_services.settings)
                m_services.settings->setDouble(EditorLayout::kTimelineHeightKey, stored);
            // Kept beside the setting because layoutTimeline() reads this member when there is no
            // settings store. Without it a drag would have no lasting effect there.
            m_memoryTimelineHeight = stored;
            layoutTimeline();
        },
        [this] {
            if (m_services.settings)
                m_services.settings->setDouble(EditorLayout::kTimelineHeightKey, 0);
            // Zero means that the lanes' natural height is used again, so the timeline then
            // follows the lanes as they grow or shrink.
            m_memoryTimelineHeight = 0;
            layoutTimeline();
        },
        this);
    main->addWidget(m_handle);
    m_timeline = new EditorTimeline(m_editor, m_services.main, m_services.media, m_services.settings, this);
    main->addWidget(m_timeline);
    m_transport = new TransportControl(m_editor, &m_timeline->header());
    m_timeline->header().placeTransport(m_transport);

    m_inspector = new QWidget(this);
    m_inspector->setObjectName(QStringLiteral("inspector-column"));
    m_inspector->setFixedWidth(kInspectorWidth);
    auto* inspectorLayout = new QVBoxLayout(m_inspector);
    inspectorLayout->setContentsMargins(0, 0, 0, 0);
    inspectorLayout->addWidget(new EditorInspector(m_editor, m_services.wallpaper, m_inspector));
    body->addWidget(m_inspector);

    // The observers are connected after the widgets are built, because their handlers use the
    // toolbar actions, m_aspect, m_timeline and m_handle.
    m_observers.push_back(m_editor.historyChanged().connect([this] { refreshHistory(); }));
    m_observers.push_back(observeModel(m_editor.editsRevision(), [this](int) {
        m_aspect->refresh();
        layoutTimeline();
    }));
    // Collapsing leaves the number of masks as it was, so layoutTimeline() asks for no animation
    // in this case.
    m_observers.push_back(observeModel(m_editor.view.masksCollapsed, [this](bool) { layoutTimeline(); }));
    m_observers.push_back(
        observeModel(m_editor.saving().saveError(),
                     [this](const std::optional<std::string>& message) { showAlert("Can't Save", message, false); }));
    m_observers.push_back(observeModel(m_editor.takes().takeError(), [this](const std::optional<std::string>& message) {
        showAlert("Camera Take", message, true);
    }));
    m_observers.push_back(
        observeModel(m_editor.view.isExportRequested, [this](bool requested) { presentExportSheet(requested); }));
    m_observers.push_back(
        observeModel(m_editor.view.isChoosingMusic, [this](bool choosing) { presentMusicChooser(choosing); }));
    // On the application, the filter sees a key press before the focused widget does, so the key
    // map works wherever the focus is in this window.
    qApp->installEventFilter(this);
    refreshHistory();
    layoutTimeline();
}

EditorView::~EditorView() {
    // A pending frame's callback holds a plain pointer to this view and must not run once the view
    // is gone.
    m_timelineFrame.cancel();
    qApp->removeEventFilter(this);
}

void EditorView::buildToolbar() {
    m_toolbar = new QToolBar(this);
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_toolbar->addWidget(spacer(m_toolbar));
    m_aspect = new CanvasAspectMenu([this] { return m_editor.edits().aspect; },
                                    [this](CanvasAspect aspect) {
                                        // Choosing the aspect already in use makes no edit.
                                        if (aspect != m_editor.edits().aspect)
                                            m_editor.editAspect(aspect);
                                    },
                                    m_toolbar);
    m_aspect->setFocusPolicy(Qt::TabFocus);
    m_toolbar->addWidget(m_aspect);
    m_toolbar->addWidget(spacer(m_toolbar));

    m_undo = m_toolbar->addAction(symbolIcon("arrow.uturn.backward"), QStringLiteral("Undo"));
    connect(m_undo, &QAction::triggered, this, [this] { m_editor.undo(); });
    m_redo = m_toolbar->addAction(symbolIcon("arrow.uturn.forward"), QStringLiteral("Redo"));
    connect(m_redo, &QAction::triggered, this, [this] { m_editor.redo(); });
    m_export = m_toolbar->addAction(symbolIcon("square.and.arrow.up"), QStringLiteral("Export"));
    m_export->setToolTip(QStringLiteral("Export the video (Ctrl+E)"));
    connect(m_export, &QAction::triggered, this, [this] { m_editor.view.isExportRequested.set(true); });
    if (auto* button = qobject_cast<QToolButton*>(m_toolbar->widgetForAction(m_export))) {
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        setProminent(button);
    }
    m_inspectorToggle = m_toolbar->addAction(symbolIcon("sidebar.trailing"), QStringLiteral("Inspector"));
    m_inspectorToggle->setCheckable(true);
    m_inspectorToggle->setChecked(true);
    // Connected after setChecked(true) on purpose: m_inspector does not exist yet at this point,
    // and the initial toggle would otherwise call setVisible() on it.
    connect(m_inspectorToggle, &QAction::toggled, this, [this](bool shown) { m_inspector->setVisible(shown); });
    // Toolbar buttons never take the keyboard from the map.
    for (QAction* action : m_toolbar->actions())
        if (QWidget* button = m_toolbar->widgetForAction(action))
            if (button != m_aspect)
                button->setFocusPolicy(Qt::NoFocus);
}

QString EditorView::windowTitleText() const {
    const ProjectMeta& meta = m_editor.content().meta;
    // The bundle's own name, however the path that opened it was spelt.
    const QString name = QString::fromStdString(std::filesystem::path(OpenEditors::key(m_editor.bundle().url())).stem().string());
    const QString kind = meta.isImported() ? QStringLiteral("Editing an imported video")
                                           : QStringLiteral("Editing a recording");
    // A recording in a bundle named "Demo" that lasts 127 seconds gives "Demo — Editing a
    // recording · 2:07".
    return name + QStringLiteral(" \u2014 ") + kind + QStringLiteral(" \u00b7 ") + minutesAndSeconds(meta.duration);
}

void EditorView::refreshHistory() {
    m_undo->setEnabled(m_editor.history().canUndo());
    m_redo->setEnabled(m_editor.history().canRedo());
}

// Works out the height afresh from the lanes, the stored choice and the view's size. It can be
// called at any time after construction of the timeline and handle, and repeated calls only set a
// new target.
void EditorView::layoutTimeline() {
    const double natural = m_timeline->fitHeight() + EditorLayout::kTimelineChrome;
    const double stored = m_services.settings
                              ? m_services.settings->doubleValue(EditorLayout::kTimelineHeightKey, 0)
                              : m_memoryTimelineHeight;
    // The toolbar's size hint is used because the first call comes from the constructor, before
    // any layout pass has given the toolbar its real height.
    const double container = height() - m_toolbar->sizeHint().height() - m_handle->height();
    const auto layout = EditorLayout::timelineHeight(natural, container, stored);
    m_handle->setHeightRange(layout.height, EditorLayout::kMinTimelineHeight, layout.maxHeight);
    const std::size_t masks = m_editor.edits().masks.size();
    // Only a change in the number of masks animates. The first layout, window resizes and drags of
    // the handle ask for none, so the timeline keeps up with the pointer.
    const bool animates = m_hasTimelineHeight && masks != m_maskCount;
    m_maskCount = masks;
    m_hasTimelineHeight = true;
    m_timelineHeight.retarget(layout.height, Seconds(m_services.main.now().time_since_epoch()).count(), animates);
    stepTimelineHeight();
}

void EditorView::stepTimelineHeight() {
    const double now = Seconds(m_services.main.now().time_since_epoch()).count();
    const bool moving = m_timelineHeight.isMoving(now);
    // Once the motion is over the exact target is set, so the last height does not depend on when
    // the final frame happened to run.
    m_timeline->setFixedHeight(int(std::lround(moving ? m_timelineHeight.at(now) : m_timelineHeight.to)));
    // layoutTimeline() also calls this in the middle of a motion. The check keeps a single chain
    // of frames running instead of starting another with each call.
    if (moving && !m_timelineFrame.isScheduled())
        m_timelineFrame = m_services.main.postAfter(Seconds(1.0 / 60), [this] {
            // Drops the handle of the frame that is now running, so that the check in the next
            // step can schedule its successor.
            m_timelineFrame = {};
            stepTimelineHeight();
        });
}

void EditorView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutTimeline();
}

void EditorView::showAlert(const char* title, const std::optional<std::string>& message, bool isTake) {
    // An empty value means there is no error, so it opens nothing.
    if (!message)
        return;
    EditorModel& editor = m_editor;
    // The closing callback captures the model and the flag, not the view. The flag picks which of
    // the two errors is dismissed.
    openPlainAlert(this, title, *message, [&editor, isTake] {
        if (isTake)
            editor.takes().dismissTakeError();
        else
            editor.saving().dismissSaveError();
    });
}

void EditorView::presentExportSheet(bool requested) {
    // A false value is the flag being reset, and a second request while the sheet is open is
    // ignored, so there is at most one sheet.
    if (!requested || m_sheet)
        return;
    m_sheet = new ExportSheet(
        ExportSheet::Services{m_editor, m_services.exporter, m_services.main, m_services.background,
                              m_services.rememberExport, m_services.startExport},
        m_services.defaultExport(), this);
    // Runs however the sheet is closed. deleteLater() is needed because the sheet is still
    // emitting this signal, and resetting the flag lets the next request register as a change.
    connect(m_sheet, &QDialog::finished, this, [this] {
        m_sheet->deleteLater();
        m_sheet = nullptr;
        m_editor.view.isExportRequested.set(false);
    });
    // open() returns at once, which is why the cleanup is in the finished handler and not after
    // this line.
    m_sheet->open();
}

void EditorView::presentMusicChooser(bool choosing) {
    if (!choosing || m_musicChooser)
        return;
    // Each extension is appended to a bare star, so an entry ".wav" becomes "*.wav"; the entries
    // have to bring their own dot.
    QStringList patterns;
    for (const std::string& extension : EditorMusic::musicExtensions())
        patterns << QStringLiteral("*") + QString::fromStdString(extension);
    // Songs are kept in the Music folder, not where the program was started from.
    const QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    // Starts in the home folder when the Music folder does not exist.
    m_musicChooser = new QFileDialog(this, {}, QDir(music).exists() ? music : QDir::homePath());
    m_musicChooser->setFileMode(QFileDialog::ExistingFile);
    m_musicChooser->setNameFilter(QStringLiteral("Audio (%1)").arg(patterns.join(QLatin1Char(' '))));
    m_musicChooser->setWindowModality(Qt::WindowModal);
    // A file the model cannot take (another type, a failed copy) is left as it was.
    connect(m_musicChooser, &QFileDialog::fileSelected, this, [this](const QString& file) {
        if (!file.isEmpty())
            m_editor.music().addMusic(std::filesystem::path(file.toStdString()));
    });
    // Cancelling also ends here, so the request flag is cleared whether or not a file was chosen.
    connect(m_musicChooser, &QDialog::finished, this, [this] {
        m_musicChooser->deleteLater();
        m_musicChooser = nullptr;
        m_editor.view.isChoosingMusic.set(false);
    });
    m_musicChooser->open();
}

// Returns true when the press was used up, which stops it from reaching the focused widget. In a
// text or spin field it gives way at once, so typing "c" there does not split anything.
bool EditorView::handleKey(const QKeyEvent& event) {
    if (EditorCommands::isTextObject(QApplication::focusWidget()))
        return false;
    EditorKeyPress press;
    press.key = event.key();
    press.shift = event.modifiers().testFlag(Qt::ShiftModifier);
    press.alt = event.modifiers().testFlag(Qt::AltModifier);
    press.control = event.modifiers().testFlag(Qt::ControlModifier);
    press.letter = shortcutCharacter(event.nativeScanCode(), event.text());
    press.picking = m_editor.picking().maskPicking().get().has_value();
    // Deletion is handled here because the key map has no command for it. The press is used up
    // whether or not something is selected.
    if (!press.control && (press.key == Qt::Key_Delete || press.key == Qt::Key_Backspace)) {
        m_editor.selecting().deleteSelection();
        return true;
    }
    const EditorKeyAction action = EditorKeyMap::action(press);
    if (action.kind == EditorKeyAction::Kind::none)
        return false;
    EditorKeyMap::perform(m_editor, action);
    return true;
}

bool EditorView::eventFilter(QObject* watched, QEvent* event) {
    // An application filter is called for objects of many kinds, so the widget check must come
    // before the cast. Comparing windows leaves out keys pressed in dialogs such as the export
    // sheet, which are windows of their own.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == window() && isVisible()) {
        return handleKey(static_cast<const QKeyEvent&>(*event));
    }
    if (watched == m_previewArea && event->type() == QEvent::MouseButtonPress) {
        // A click around the preview that nothing above took clears the selection.
        m_editor.setSelection(std::nullopt);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace mirovan
