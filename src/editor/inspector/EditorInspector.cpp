/*
 * Shows one inspector at a time in a scroll area under a tab bar, chosen from the editor's
 * selection or, without one, from the tab last picked. Changes in the observed models queue a
 * single sync, which works out the route and then either refreshes the present content or replaces
 * it. The current route, tab and look holder count are kept to tell these two cases apart. Times
 * still being typed are committed before the content is replaced, when the inspector hides and
 * when its window closes.
 */
#include "editor/inspector/EditorInspector.h"

#include <QMetaObject>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>

#include "editor/inspector/AudioInspector.h"
#include "editor/inspector/CaptionInspector.h"
#include "editor/inspector/EditorCaptionSection.h"
#include "editor/inspector/EditorLookSection.h"
#include "editor/inspector/EditorWebcamSection.h"
#include "ui/InspectorForm.h"
#include "editor/inspector/MaskInspector.h"
#include "editor/inspector/MaskPickingInspector.h"
#include "editor/inspector/MultiSelectionInspector.h"
#include "editor/inspector/MusicInspector.h"
#include "editor/inspector/ProjectZoomSection.h"
#include "editor/inspector/SliceInspector.h"
#include "editor/inspector/TakeInspector.h"
#include "editor/inspector/WebcamCueInspector.h"
#include "editor/inspector/ZoomInspector.h"
#include "ui/InspectorStyle.h"
#include "editor/inspector/TimeField.h"
#include "editor/model/EditorModel.h"
#include "editor/timeline/ObserveModel.h"

namespace mirovan {

EditorInspector::EditorInspector(EditorModel& editor, WallpaperProvider* wallpaper, QWidget* parent)
    : QWidget(parent), m_editor(editor), m_wallpaper(wallpaper) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_tabs = new QTabBar(this);
    m_tabs->setAccessibleName(QStringLiteral("Inspector"));
    m_tabs->setExpanding(true);
    m_tabs->setDrawBase(false);
    m_tabs->setFocusPolicy(Qt::TabFocus);
    auto* bar = new QWidget(this);
    auto* barLayout = new QVBoxLayout(bar);
    barLayout->setContentsMargins(16, 8, 16, 8);
    barLayout->addWidget(m_tabs);
    column->addWidget(bar);
    column->addWidget(inspectorDivider(this));

    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    column->addWidget(m_scroll, 1);

    // This signal comes from clicks only, so setting the current tab in code never chooses one. A
    // click beside the tabs gives -1, hence the range check.
    connect(m_tabs, &QTabBar::tabBarClicked, this, [this](int index) {
        const auto tabs = offeredTabs();
        if (index >= 0 && index < int(tabs.size()))
            chooseTab(tabs[size_t(index)]);
    });

    // The generic parameter lets one callback serve models of different value types. The value is
    // ignored, since sync reads everything from the editor.
    auto later = [this](const auto&) { scheduleSync(); };
    m_connections.push_back(observeModel(editor.selection(), later));
    m_connections.push_back(observeModel(editor.selecting().extraSelection(), later));
    m_connections.push_back(observeModel(editor.editsRevision(), later));
    m_connections.push_back(observeModel(editor.lookRevision(), later));
    m_connections.push_back(observeModel(editor.rendererRevision(), later));
    m_connections.push_back(observeModel(editor.playhead(), later));
    m_connections.push_back(observeModel(editor.following().maskTracking(), later));
    m_connections.push_back(observeModel(editor.picking().maskPicking(), later));
    m_connections.push_back(observeModel(editor.following().maskFollowQueue(), later));
    m_connections.push_back(observeModel(editor.following().maskFollowFailed(), later));
    m_connections.push_back(observeModel(editor.following().maskTextMissing(), later));
    m_connections.push_back(observeModel(editor.following().smartMaskOffer(), later));
    m_connections.push_back(observeModel(editor.captions().isTranscribing(), later));
    m_connections.push_back(observeModel(editor.captions().transcriptionError(), later));
    m_connections.push_back(editor.view.musicDuration.observe(later));
    // The setup may be absent, in which case there is nothing of it to observe.
    if (SmartMaskSetup* setup = editor.services().smartMaskSetup.get()) {
        m_connections.push_back(observeModel(setup->phase(), later));
        m_connections.push_back(observeModel(setup->isInstalled(), later));
        m_connections.push_back(observeModel(setup->isPreparing(), later));
        m_connections.push_back(observeModel(setup->loadFailed(), later));
        m_connections.push_back(observeModel(setup->update(), later));
        m_connections.push_back(observeModel(setup->serverAddress(), later));
    }
    // Called directly and not queued, so the inspector has content as soon as it is constructed.
    sync();
}

EditorInspector::~EditorInspector() = default;

EditorInspectorTab EditorInspector::shownTab() const {
    // The remembered tab is left alone while something is selected, so it returns once the
    // selection is cleared.
    return inspectorHasSelection(m_editor) ? EditorInspectorTab::selection : m_tab;
}

std::vector<EditorInspectorTab> EditorInspector::offeredTabs() const {
    std::vector<EditorInspectorTab> tabs{EditorInspectorTab::look, EditorInspectorTab::zoom,
                                         EditorInspectorTab::captions};
    if (inspectorHasSelection(m_editor))
        tabs.push_back(EditorInspectorTab::selection);
    return tabs;
}

void EditorInspector::chooseTab(EditorInspectorTab tab) {
    if (tab == EditorInspectorTab::selection) {
        // This tab stands for what is selected already, so there is nothing to switch. Only the
        // bar is set again, and m_tab keeps the tab to return to.
        showTabs();
        return;
    }
    // The selection must go first, because the route that sync takes depends on it. The sync this
    // may queue as well finds the content up to date and only refreshes it.
    m_editor.setSelection(std::nullopt);
    m_tab = tab;
    sync();
}

void EditorInspector::commitTyping() {
    if (!m_content)
        return;
    // Our widget classes carry no meta-object of their own, so the fields are told
    // apart from other line edits by their C++ type.
    for (QLineEdit* edit : m_content->findChildren<QLineEdit*>())
        if (auto* field = dynamic_cast<TimeField*>(edit))
            field->commit();
}

void EditorInspector::showEvent(QShowEvent* event) {
    // Typed times still count when the window closes: Qt tells a field being destroyed
    // nothing, and the window closes the project in its own close handler, which an
    // event filter on the window runs ahead of.
    if (window() != m_watchedWindow) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = window();
        m_watchedWindow->installEventFilter(this);
    }
    QWidget::showEvent(event);
}

bool EditorInspector::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_watchedWindow && event->type() == QEvent::Close)
        commitTyping();
    // The close event is passed on after committing; the filter does not stop the window from
    // closing.
    return QWidget::eventFilter(watched, event);
}

void EditorInspector::hideEvent(QHideEvent* event) {
    commitTyping();
    QWidget::hideEvent(event);
}

void EditorInspector::scheduleSync() {
    // A control's own action may change the selection; the view holding it is replaced
    // once that action has returned.
    if (m_syncPending)
        return;
    // Several changes within one handler lead to one sync: the first sets the flag and the rest
    // return early. The queued call is dropped if this widget is destroyed before it runs.
    m_syncPending = true;
    QMetaObject::invokeMethod(this, [this] { sync(); }, Qt::QueuedConnection);
}

void EditorInspector::sync() {
    // Cleared before any work, so a change made during this sync, such as a committed time, can
    // queue another one.
    m_syncPending = false;
    const InspectorRoute route = InspectorRoute::of(m_editor);
    // The look tab's controls are bound to one look holder; an undo that brings another
    // look replaces the holder, so they are built anew on it.
    const bool sameContent = m_content && route == m_route &&
                             (route.view != InspectorRoute::View::tab ||
                              (m_contentTab == m_tab && (m_tab != EditorInspectorTab::look ||
                                                         m_contentLookHolder == m_editor.lookHolder().count())));
    if (sameContent) {
        m_content->refresh();
    } else {
        if (m_content) {
            // The order matters: typing is committed while m_content is still the old view, and
            // takeWidget then takes it back from the scroll area, which would otherwise delete it
            // at once in setWidget. deleteLater leaves it alive until control is back in the event
            // loop.
            commitTyping();
            m_scroll->takeWidget();
            m_content->hide();
            m_content->deleteLater();
        }
        // Set before makeContent, which reads the route from this member and not from an argument.
        m_route = route;
        m_contentTab = m_tab;
        m_contentLookHolder = m_editor.lookHolder().count();
        m_content = makeContent();
        // The content is filled before it is placed, and didAppear comes last. The caption
        // inspector relies on this: it takes focus if its field is empty, which before the refresh
        // it would be for any caption.
        m_content->refresh();
        m_scroll->setWidget(m_content);
        m_content->didAppear();
    }
    // Done after a plain refresh too, since that can create new controls, such as rows in the
    // caption list.
    keepFocusOffClicks(m_content);
    showTabs();
}

void EditorInspector::showTabs() {
    const QSignalBlocker quiet(m_tabs);
    const auto tabs = offeredTabs();
    // Existing tabs are reused and only the surplus is removed from the end. When a selection is
    // cleared, the fourth tab goes and the first three are merely given their titles again.
    while (m_tabs->count() > int(tabs.size()))
        m_tabs->removeTab(m_tabs->count() - 1);
    for (size_t i = 0; i < tabs.size(); ++i) {
        // The length is passed along, so the title's characters need no terminating null.
        const QString text = QString::fromUtf8(title(tabs[i]).data(), qsizetype(title(tabs[i]).size()));
        if (int(i) < m_tabs->count())
            m_tabs->setTabText(int(i), text);
        else
            m_tabs->addTab(text);
    }
    const auto shown = std::find(tabs.begin(), tabs.end(), shownTab());
    m_tabs->setCurrentIndex(int(shown - tabs.begin()));
}

// The views are made without a parent, and the scroll area takes ownership in sync. Each call
// makes a new view, so the caller has to let go of the old one first.
InspectorPart* EditorInspector::makeContent() {
    using View = InspectorRoute::View;
    switch (m_route.view) {
    case View::picking: return new MaskPickingInspector(m_editor);
    case View::multiSelection: return new MultiSelectionInspector(m_editor);
    case View::caption: return new CaptionInspector(m_editor, m_route.id);
    case View::audio: return new AudioInspector(m_editor, m_route.source);
    case View::slice: return new SliceInspector(m_editor, m_route.id);
    case View::zoom: return new ZoomInspector(m_editor, m_route.id);
    case View::take: return new TakeInspector(m_editor, m_route.id);
    case View::webcamCue: return new WebcamCueInspector(m_editor, m_route.id);
    case View::webcam: return new WebcamInspector(m_editor);
    case View::music: return new MusicInspector(m_editor);
    case View::mask: return new MaskInspector(m_editor, m_route.id);
    // Leaves the switch to build a stack for the chosen tab below; every other view has returned
    // by then.
    case View::tab: break;
    }
    auto* content = new InspectorStack;
    switch (m_tab) {
    case EditorInspectorTab::look:
        content->add(new EditorLookSection(m_editor, m_wallpaper, content));
        // The webcam section is added only if the recording has webcam content.
        if (!m_editor.content().webcam.empty())
            content->add(new EditorWebcamSection(m_editor, content));
        break;
    case EditorInspectorTab::zoom: content->add(new ProjectZoomSection(m_editor, content)); break;
    case EditorInspectorTab::captions: content->add(new EditorCaptionSection(m_editor, content)); break;
    case EditorInspectorTab::selection: break;
    }
    // Takes up the spare height, so the sections stay at the top of the scroll area.
    content->stackLayout()->addStretch(1);
    return content;
}

}  // namespace mirovan
