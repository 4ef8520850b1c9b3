#pragma once

#include <vector>

#include <QPointer>
#include <QWidget>

#include "editor/inspector/EditorInspectorTab.h"
#include "editor/inspector/InspectorRoute.h"
#include "platform/core/Signal.h"

class QScrollArea;
class QTabBar;

namespace mirovan {

class EditorModel;
class InspectorPart;
class WallpaperProvider;

// The editor's column at the side of the preview: the project's Look, Zoom or Captions
// settings, or the inspector of what is selected.
// The tab picker on top adds a Selection segment while something is selected; picking
// another tab clears the selection. The chosen tab is not kept: a new window opens on
// Look. Every change goes through the editor model.
class EditorInspector : public QWidget {
public:
    // `wallpaper`, when given, lets the Look tab say when the wallpaper is a stand-in.
    explicit EditorInspector(EditorModel& editor, WallpaperProvider* wallpaper = nullptr, QWidget* parent = nullptr);
    ~EditorInspector() override;

    EditorInspectorTab storedTab() const { return m_tab; }
    // The tab the picker shows: Selection while something is selected.
    EditorInspectorTab shownTab() const;
    // What the picker offers, in order.
    std::vector<EditorInspectorTab> offeredTabs() const;
    // As a click on a segment of the picker.
    void chooseTab(EditorInspectorTab tab);
    InspectorRoute route() const { return m_route; }
    // The view shown now.
    InspectorPart* content() const { return m_content; }
    QTabBar* tabBar() const { return m_tabs; }

    // Hands typed but uncommitted times to the model (before the window closes).
    void commitTyping();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scheduleSync();
    void sync();
    void showTabs();
    InspectorPart* makeContent();

    EditorModel& m_editor;
    WallpaperProvider* m_wallpaper;
    EditorInspectorTab m_tab = EditorInspectorTab::look;
    InspectorRoute m_route;
    EditorInspectorTab m_contentTab = EditorInspectorTab::look;
    int m_contentLookHolder = 0;  // the editor's look holder the content was built on
    QTabBar* m_tabs;
    QScrollArea* m_scroll;
    InspectorPart* m_content = nullptr;
    bool m_syncPending = false;
    QPointer<QWidget> m_watchedWindow;
    std::vector<Connection> m_connections;
};

}  // namespace mirovan
