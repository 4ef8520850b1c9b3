#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <QWidget>

class QVariantAnimation;

#include "editor/timeline/TimelineScale.h"
#include "editor/timeline/TimelineLayout.h"
#include "editor/timeline/TimelineScroll.h"
#include "model/project/edit/TimelineLane.h"
#include "platform/core/Signal.h"

class QScrollArea;

namespace mirovan {

class EditorModel;
class HoverLine;
class LaneWidget;
class MainExecutor;
class MaskRowsMotion;
class PauseHighlights;
class PlayheadLayer;
class RulerBar;
class SettingsStore;
class SnapGuide;
class TimelineHeader;
class TimelineMedia;
class TrackLabels;

// The editor's timeline: the header, the ruler, the label column and the lane canvas,
// whose x axis is edited time. It owns what the lanes share (the scale, the horizontal
// scroll and its drawing window, the hover position, the lane order) and keeps the
// playhead in view while playing, the anchor while zooming, and the scale while an edit
// shrinks under the pointer.
class EditorTimeline : public QWidget {
public:
    static constexpr const char* kLaneOrderKey = "editor.laneOrder";

    // `media` and `settings` may be null (no thumbnails or waveforms; the order kept in
    // memory only).
    EditorTimeline(EditorModel& editor, MainExecutor& main, TimelineMedia* media, SettingsStore* settings,
                   QWidget* parent = nullptr);
    ~EditorTimeline() override;

    const TimelineScale& scale() const { return m_scale; }
    TimelineScroll& scroll() { return m_scroll; }
    TimelineHover& hover() { return m_hover; }
    const TimelineViewport& viewport() const { return m_viewport; }
    std::vector<TimelineLane> visibleLanes() const;
    // The lanes' height that shows every lane.
    double fitHeight() const;
    // The lane's view and its place in the lane canvas; null when not shown.
    LaneWidget* lane(TimelineLane lane) const;
    QWidget* laneCanvas() const { return m_canvas; }
    TrackLabels& labels() const { return *m_labels; }
    RulerBar& ruler() const { return *m_ruler; }
    TimelineHeader& header() const { return *m_header; }
    // The layers over the lanes, back to front.
    PauseHighlights& pauseHighlights() const { return *m_pauseHighlights; }
    SnapGuide& snapGuide() const { return *m_snapGuide; }
    HoverLine& hoverLine() const { return *m_hoverLine; }
    PlayheadLayer& playheadLayer() const { return *m_playheadLayer; }

    // Lane order changes, kept in the settings.
    void dropLane(TimelineLane lane, TimelineLane target);
    void shiftLane(TimelineLane lane, int step);
    void resetLaneOrder();
    // Sets the lane canvas's horizontal offset.
    void scrollTo(double x);
    // A pinch on the timeline (also Ctrl+wheel).
    void pinchChanged(double magnification);
    void pinchEnded();
    // Dropped files: the first becomes the song.
    bool dropFiles(const std::vector<std::filesystem::path>& files);
    // The output duration the layout keeps while the edit shrinks under the pointer.
    std::optional<double> laidOutDuration() const { return m_laidOutDuration; }
    void settleLayout();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    std::vector<TimelineLane> storedOrder() const;
    std::array<QWidget*, 4> overlays() const;
    TimelineLayout::LaneContent laneContent() const;
    void storeOrder(const std::vector<TimelineLane>& order);
    void relayout();
    // Reads the song's outline when the edit names another song.
    void loadSong();
    void updateViewport();
    void keepAnchorOnZoom(double oldZoom, double newZoom);
    void zoomToRange(double lower, double upper);
    void growLayout(double duration);
    void followMaskRows();
    LaneWidget* makeLane(TimelineLane lane);

    EditorModel& m_editor;
    TimelineMedia* m_media;
    SettingsStore* m_settings;
    std::string m_memoryOrder;
    TimelineScroll m_scroll;
    TimelineViewport m_viewport;
    TimelineHover m_hover;
    TimelineScale m_scale;
    std::optional<double> m_laidOutDuration;
    // Springs a longer laid-out duration down to the edit's.
    QVariantAnimation* m_settle = nullptr;
    std::optional<double> m_pinchStart;
    double m_pinchMagnification = 1;
    double m_shownZoom = 1;
    double m_shownDuration = 0;

    TimelineHeader* m_header = nullptr;
    RulerBar* m_ruler = nullptr;
    TrackLabels* m_labels = nullptr;
    QScrollArea* m_vertical = nullptr;
    QScrollArea* m_horizontal = nullptr;
    QWidget* m_canvas = nullptr;
    PauseHighlights* m_pauseHighlights = nullptr;
    SnapGuide* m_snapGuide = nullptr;
    HoverLine* m_hoverLine = nullptr;
    PlayheadLayer* m_playheadLayer = nullptr;
    std::map<TimelineLane, LaneWidget*> m_lanes;
    std::optional<std::string> m_songFile;
    std::unique_ptr<MaskRowsMotion> m_maskRows;
    std::vector<Connection> m_observers;
};

}  // namespace mirovan
