/*
 * Assembles the timeline from a header, a ruler, lane labels and a scrolling canvas of lanes with
 * four overlays on top. Model changes lead to relayout, which chooses the lanes, works out one
 * scale and gives it to lanes, overlays and ruler; updateViewport then publishes the scroll
 * position. The laid-out duration may stay longer than the real one after a cut, so blocks don't
 * shift under the pointer until settleLayout closes the gap. Pointer, pinch and wheel events on
 * the canvas and its viewport arrive through eventFilter.
 */
#include "editor/timeline/EditorTimeline.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>
#include <QVariantAnimation>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

#include "editor/model/EditorModel.h"
#include "editor/timeline/AudioTrack.h"
#include "editor/timeline/CaptionTrack.h"
#include "editor/timeline/ClipTrack.h"
#include "editor/timeline/EmptyAudioRow.h"
#include "editor/timeline/HoverLine.h"
#include "editor/timeline/MarkerTrack.h"
#include "editor/timeline/MaskLane.h"
#include "editor/timeline/MaskRowsMotion.h"
#include "editor/timeline/MusicLaneTrack.h"
#include "editor/timeline/ObserveModel.h"
#include "editor/timeline/PauseHighlights.h"
#include "editor/timeline/PlayheadLayer.h"
#include "editor/timeline/RulerBar.h"
#include "editor/timeline/SnapGuide.h"
#include "editor/timeline/TakesTrack.h"
#include "editor/timeline/TimelineHeader.h"
#include "editor/timeline/TimelineLayout.h"
#include "editor/timeline/TimelineMedia.h"
#include "editor/timeline/TrackLabels.h"
#include "editor/timeline/WebcamCueTrack.h"
#include "editor/timeline/ZoomTrack.h"
#include "model/look/CameraSpring.h"
#include "platform/core/SettingsStore.h"

namespace mirovan {

using namespace TimelineLayout;

EditorTimeline::EditorTimeline(EditorModel& editor, MainExecutor& main, TimelineMedia* media, SettingsStore* settings,
                               QWidget* parent)
    : QWidget(parent),
      m_editor(editor),
      m_media(media),
      m_settings(settings),
      m_maskRows(std::make_unique<MaskRowsMotion>(main)) {
    followMaskRows();
    setAcceptDrops(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header = new TimelineHeader(editor, this);
    column->addWidget(m_header);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    column->addWidget(line);

    auto* rulerRow = new QHBoxLayout;
    rulerRow->setSpacing(0);
    // The ruler is indented by the width of the labels so that its times line up with the lanes
    // below.
    rulerRow->addSpacing(int(kLabelWidth));
    m_ruler = new RulerBar(editor, m_scroll, m_hover, this);
    rulerRow->addWidget(m_ruler);
    column->addLayout(rulerRow);

    // Two scroll areas are nested: this outer one moves labels and lanes together vertically,
    // while the inner one moves only the lanes sideways, so the labels stay in view.
    m_vertical = new QScrollArea(this);
    m_vertical->setFrameShape(QFrame::NoFrame);
    m_vertical->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_vertical->setWidgetResizable(true);
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_labels =
        new TrackLabels(editor,
                        {[this](TimelineLane lane, TimelineLane target) { dropLane(lane, target); },
                         [this](TimelineLane lane, int step) { shiftLane(lane, step); }, [this] { resetLaneOrder(); }},
                        *m_maskRows, content);
    row->addWidget(m_labels, 0, Qt::AlignTop);
    m_horizontal = new QScrollArea(content);
    m_horizontal->setFrameShape(QFrame::NoFrame);
    m_horizontal->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_horizontal->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_canvas = new QWidget;
    m_canvas->setMouseTracking(true);
    m_canvas->installEventFilter(this);
    m_horizontal->setWidget(m_canvas);
    m_horizontal->viewport()->installEventFilter(this);
    row->addWidget(m_horizontal, 1, Qt::AlignTop);
    m_vertical->setWidget(content);
    column->addWidget(m_vertical, 1);
    m_pauseHighlights = new PauseHighlights(editor, m_canvas);
    m_snapGuide = new SnapGuide(editor, m_canvas);
    m_hoverLine = new HoverLine(m_hover, editor, m_canvas);
    m_playheadLayer = new PlayheadLayer(
        editor, m_viewport, [this](double x) { scrollTo(x); }, m_canvas);

    // Scrolling only publishes the new position; the lanes aren't laid out again.
    connect(m_horizontal->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { updateViewport(); });
    connect(m_horizontal->horizontalScrollBar(), &QScrollBar::sliderPressed, this, [this] { settleLayout(); });

    auto relayoutOnChange = [this](const auto&) { relayout(); };
    // The order matters: the laid-out duration and the mask rows are brought up to date first,
    // because relayout takes the scale and the lane heights from them.
    m_observers.push_back(observeModel(editor.editsRevision(), [this](int) {
        loadSong();
        growLayout(m_editor.outputDuration());
        followMaskRows();
        relayout();
    }));
    m_observers.push_back(observeModel(editor.selection(), relayoutOnChange));
    m_observers.push_back(observeModel(editor.selecting().extraSelection(), relayoutOnChange));
    m_observers.push_back(editor.view.masksCollapsed.observe([this](bool) {
        followMaskRows();
        relayout();
    }));
    m_observers.push_back(m_maskRows->stepped.connect([this] { relayout(); }));
    m_observers.push_back(editor.view.musicDuration.observe(relayoutOnChange));
    // The observer receives only the new zoom, so the last one is kept in m_shownZoom; holding the
    // anchor in place needs both.
    m_observers.push_back(editor.view.timelineZoom.observe([this](double zoom) {
        const double old = std::exchange(m_shownZoom, zoom);
        keepAnchorOnZoom(old, zoom);
    }));
    m_observers.push_back(editor.view.revealRequest.observe([this](const std::optional<TimeSpan>& range) {
        if (!range)
            return;
        // The range is copied before the request is cleared, since clearing may empty what the
        // argument refers to. Clearing it lets the same range be requested again, and the early
        // return above ignores the empty value.
        const TimeSpan span = *range;
        m_editor.view.revealRequest = std::nullopt;
        zoomToRange(span.first, span.second);
    }));
    if (m_media) {
        m_observers.push_back(m_media->waveforms.observe(relayoutOnChange));
        m_observers.push_back(m_media->musicWaveform.observe(relayoutOnChange));
        // The song's length goes into the model, whose own observer above then lays the timeline
        // out again.
        m_observers.push_back(m_media->musicDuration.observe(
            [this](const std::optional<double>& duration) { m_editor.view.musicDuration = duration; }));
        // New thumbnails change no sizes, so repainting the clip lane is enough. The lane is
        // looked up each time because lanes come and go.
        m_observers.push_back(m_media->thumbnailsChanged().connect([this] {
            if (LaneWidget* clip = lane(TimelineLane::clip))
                clip->update();
        }));
    }
    loadSong();
    m_shownZoom = editor.view.timelineZoom;
    // The first layout has no slack: the laid-out duration starts equal to the real one.
    m_laidOutDuration = editor.outputDuration();
    relayout();
}

// Defined here, where MaskRowsMotion is a complete type, as destroying its unique_ptr requires.
EditorTimeline::~EditorTimeline() = default;

std::array<QWidget*, 4> EditorTimeline::overlays() const {
    return {m_pauseHighlights, m_snapGuide, m_hoverLine, m_playheadLayer};
}

// Without a settings store the order is held in memory and lasts only as long as this widget.
std::vector<TimelineLane> EditorTimeline::storedOrder() const {
    return LaneOrder::decodeOrder(m_settings ? m_settings->stringValue(kLaneOrderKey) : m_memoryOrder);
}

void EditorTimeline::storeOrder(const std::vector<TimelineLane>& order) {
    const std::string text = order.empty() ? std::string() : LaneOrder::encodeOrder(order);
    if (m_settings)
        m_settings->setString(kLaneOrderKey, text);
    else
        m_memoryOrder = text;
    // Nothing here observes the stored order, so the new arrangement is laid out directly.
    relayout();
}

void EditorTimeline::dropLane(TimelineLane lane, TimelineLane target) {
    storeOrder(LaneOrder::dropOrder(storedOrder(), lane, target));
}

void EditorTimeline::shiftLane(TimelineLane lane, int step) {
    storeOrder(LaneOrder::shiftOrder(storedOrder(), lane, step));
}

void EditorTimeline::resetLaneOrder() { storeOrder({}); }

LaneContent EditorTimeline::laneContent() const {
    const auto& edits = m_editor.edits();
    LaneContent content;
    if (m_media) {
        // Every source other than the phone counts as voice.
        for (AudioSource source : m_media->sources())
            (source == AudioSource::phone ? content.hasPhone : content.hasVoice) = true;
    }
    content.hasCaptions = !edits.captions.empty();
    content.hasWebcamSegments = !m_editor.content().webcam.empty();
    content.hasTakes = !edits.cameraTakes.empty();
    return content;
}

std::vector<TimelineLane> EditorTimeline::visibleLanes() const {
    return TimelineLayout::visibleLanes(storedOrder(), laneContent());
}

double EditorTimeline::fitHeight() const {
    const std::size_t sources = m_media ? m_media->sources().size() : 0;
    // Takes the mask lane's height from the mask count and the collapsed flag, not from
    // m_maskRows, so the result is the resting height even while rows are moving.
    return TimelineLayout::fitHeight(sources, laneContent(),
                                     maskLaneHeight(m_editor.edits().masks.size(), m_editor.view.masksCollapsed.get()));
}

// Null when the lane isn't shown at present, so callers must check.
LaneWidget* EditorTimeline::lane(TimelineLane lane) const {
    auto found = m_lanes.find(lane);
    return found == m_lanes.end() ? nullptr : found->second;
}

// Creates the widget for a lane as a child of the canvas, which owns it. relayout calls this only
// for lanes that have no widget yet.
LaneWidget* EditorTimeline::makeLane(TimelineLane lane) {
    EditorModel& editor = m_editor;
    const bool hasSources = m_media && !m_media->sources().empty();
    switch (lane) {
    case TimelineLane::clip: return new ClipTrack(editor, m_media, m_scroll, m_canvas);
    case TimelineLane::phone:
    case TimelineLane::mic:
        // With no audio source at all, the phone and microphone lanes are stood in for by an empty
        // row.
        if (!hasSources)
            return new EmptyAudioRow(editor.content().meta.isImported(), m_canvas);
        return new AudioTrack(editor, lane == TimelineLane::phone ? AudioSource::phone : AudioSource::voice, m_media,
                              m_scroll, m_canvas);
    case TimelineLane::music: return new MusicLaneTrack(editor, m_media, m_scroll, m_canvas);
    case TimelineLane::zoom: return new ZoomTrack(editor, m_canvas);
    case TimelineLane::masks: return new MaskLane(editor, *m_maskRows, m_canvas);
    case TimelineLane::captions: return new CaptionTrack(editor, m_canvas);
    case TimelineLane::camera: return new WebcamCueTrack(editor, m_canvas);
    case TimelineLane::takes: return new TakesTrack(editor, m_canvas);
    case TimelineLane::taps: return new MarkerTrack(editor, m_canvas);
    }
    return nullptr;
}

void EditorTimeline::loadSong() {
    const auto& music = m_editor.edits().audio.music;
    std::optional<std::string> file = music ? std::optional(music->file) : std::nullopt;
    // This runs after every edit, so the song is loaded only when its file differs from the last
    // one. Removing the music also counts as a change and passes on an empty value.
    if (!m_media || file == m_songFile)
        return;
    m_songFile = file;
    m_media->loadMusic(file ? m_editor.bundle().musicURL(*file) : std::nullopt);
}

// Brings the widgets in line with the model: drops and creates lanes, computes the scale, stacks
// the lanes from the top, sizes the canvas and overlays, then updates labels, ruler and viewport.
// It may be called at any time, and lanes that stay keep their widgets.
void EditorTimeline::relayout() {
    const std::vector<TimelineLane> shown = visibleLanes();
    for (auto it = m_lanes.begin(); it != m_lanes.end();) {
        if (std::find(shown.begin(), shown.end(), it->first) == shown.end()) {
            // A lane may be the one whose event made this change: it goes once the event ends.
            it->second->hide();
            it->second->deleteLater();
            // The lane leaves the map at once although its widget is deleted later, so a relayout
            // in between doesn't find it and can make a new one.
            it = m_lanes.erase(it);
        } else {
            ++it;
        }
    }
    for (TimelineLane lane : shown) {
        if (!m_lanes.contains(lane)) {
            LaneWidget* view = makeLane(lane);
            view->setMouseTracking(true);
            // A child added to a parent that is already visible stays hidden until it is shown.
            view->show();
            m_lanes.emplace(lane, view);
        }
    }
    // The viewport can have no width before it is first laid out; one point keeps the scale above
    // zero.
    const double width = std::max(1, m_horizontal->viewport()->width());
    const double duration = m_editor.outputDuration();
    const FitScale fit = fitScale(width, duration, m_laidOutDuration, m_editor.view.timelineZoom);
    m_scale = fit.scale;
    m_viewport.fitPointsPerSecond = fit.fitPointsPerSecond;
    // The canvas covers the longer of the two durations. After cutting 60 s down to 50 at 10
    // points per second it stays 600 points wide plus insets, until the layout settles.
    const double laid = std::max(m_laidOutDuration.value_or(0), duration);
    const int contentWidth = int(std::ceil(std::max(width, laid * m_scale.pointsPerSecond + 2 * TimelineScale::kInset)));
    double y = kCanvasTopPadding;
    std::vector<TrackLabels::Row> rows;
    for (TimelineLane lane : shown) {
        LaneWidget* view = m_lanes.at(lane);
        // The lane is refreshed before its height is read, because the height can depend on the
        // content and scale it has just taken in.
        view->refresh(m_scale);
        const double height = view->laneHeight();
        view->setGeometry(0, int(y), contentWidth, int(height));
        rows.push_back({lane, height});
        y += height + kLaneSpacing;
    }
    // The loop adds spacing after every lane, so the last one is taken back before the bottom
    // padding.
    const int contentHeight = int(std::ceil(y - kLaneSpacing + kCanvasBottomPadding));
    m_canvas->setFixedSize(contentWidth, contentHeight);
    for (QWidget* overlay : overlays()) {
        overlay->setGeometry(0, 0, contentWidth, contentHeight);
        // Lanes created above were put on top of their siblings, so the overlays are raised again
        // on each pass.
        overlay->raise();
    }
    // The hover line follows the pointer over every lane.
    for (QWidget* child : m_canvas->findChildren<QWidget*>())
        child->installEventFilter(this);
    m_pauseHighlights->setScale(m_scale);
    m_snapGuide->setScale(m_scale);
    m_hoverLine->setScale(m_scale);
    m_playheadLayer->setScale(m_scale);
    const int bar = m_horizontal->horizontalScrollBar()->sizeHint().height();
    // Room for the scroll bar is added only when the content is wider than the view, so the bar
    // doesn't cover the lowest lane.
    m_horizontal->setFixedHeight(contentHeight + (contentWidth > width ? bar : 0));
    m_labels->setFixedHeight(contentHeight);
    m_labels->setRows(std::move(rows));
    m_ruler->setScale(m_scale);
    m_shownDuration = duration;
    // A new width can change what is visible without moving the scroll bar, and then no
    // valueChanged signal would report it.
    updateViewport();
}

void EditorTimeline::updateViewport() {
    const double offset = m_horizontal->horizontalScrollBar()->value();
    m_viewport.visibleMinX = offset;
    m_viewport.visibleWidth = m_horizontal->viewport()->width();
    m_scroll.offset = offset;
    m_scroll.window = TimelineScroll::windowFor(offset, m_viewport.visibleWidth);
}

// The scroll bar limits the value to its range, so positions past either end stop there.
void EditorTimeline::scrollTo(double x) { m_horizontal->horizontalScrollBar()->setValue(int(std::lround(x))); }

void EditorTimeline::keepAnchorOnZoom(double oldZoom, double newZoom) {
    settleLayout();
    // The canvas is laid out at the new zoom before the scroll target is worked out from the
    // viewport. With no target the scroll position is left alone.
    relayout();
    const auto target = anchoredScroll(m_viewport, oldZoom, newZoom, m_editor.playhead());
    if (!target)
        return;
    // After the new width is laid out.
    QTimer::singleShot(0, this, [this, x = *target] { scrollTo(x); });
}

void EditorTimeline::zoomToRange(double lower, double upper) {
    const Reveal reveal = TimelineLayout::reveal(lower, upper, m_viewport.fitPointsPerSecond, m_viewport.visibleWidth);
    // When the zoom would hardly change, the range is reached by scrolling alone. At 10 fitted
    // points per second, zoom 2 and a start of 5 s, it scrolls to 100 plus the inset less 24,
    // which leaves a little space before the range.
    if (std::abs(reveal.zoom - m_editor.view.timelineZoom) < 0.001) {
        scrollTo(std::max(0.0, m_viewport.fitPointsPerSecond * reveal.zoom * reveal.start + TimelineScale::kInset - 24));
        return;
    }
    // This must be set before the zoom, because assigning the zoom runs its observer, which hands
    // m_viewport to anchoredScroll.
    m_viewport.pendingStart = reveal.start;
    m_editor.view.timelineZoom = reveal.zoom;
}

// Lets the layout grow at once but never shrink: going from 60 s to 50 keeps 60, while going to 70
// takes 70. A running settle animation is stopped, as its next step would overwrite the longer
// duration.
void EditorTimeline::growLayout(double duration) {
    if ((!m_laidOutDuration && duration > 0) || (m_laidOutDuration && duration > *m_laidOutDuration)) {
        if (m_settle)
            m_settle->stop();
        m_laidOutDuration = duration;
    }
}

void EditorTimeline::followMaskRows() {
    std::vector<Uuid> ids;
    for (const MaskRegion& mask : m_editor.edits().masks)
        ids.push_back(mask.id);
    m_maskRows->follow(ids, m_editor.view.masksCollapsed);
}

// Eases the laid-out duration down to the real one, with a relayout at each step. It does nothing
// when there is no slack, so it can be called freely from scrolling, zooming and leaving the
// canvas.
void EditorTimeline::settleLayout() {
    const double duration = m_editor.outputDuration();
    if (!m_laidOutDuration || !(*m_laidOutDuration > duration))
        return;
    // A spring of response 0.3 s and damping fraction 0.85 has come to rest by 0.6 s.
    constexpr double kResponse = 0.3, kDamping = 0.85, kSettledSeconds = 0.6;
    if (!m_settle) {
        m_settle = new QVariantAnimation(this);
        m_settle->setDuration(int(kSettledSeconds * 1000));
        m_settle->setStartValue(0.0);
        m_settle->setEndValue(1.0);
    }
    m_settle->stop();
    // The animation object is reused, so the previous handler must go; it holds an old start and
    // end and would compete with the new one.
    m_settle->disconnect(this);
    const double from = *m_laidOutDuration;
    connect(m_settle, &QVariantAnimation::valueChanged, this, [this, from, duration](const QVariant& value) {
        // The animation runs evenly from 0 to 1 and serves as a clock; the easing comes from
        // springProgress. Halfway through the spring's travel from 60 s to 50, the layout is at
        // 55.
        const double t = value.toDouble() * kSettledSeconds;
        // The last step takes the exact duration, since a spring value just short of 1 would leave
        // some slack behind.
        m_laidOutDuration = value.toDouble() >= 1 ? duration
                                                  : from + (duration - from) * springProgress(t, kResponse, kDamping);
        relayout();
    });
    m_settle->start();
}

// The magnification is the total since the pinch began, so it is applied to the zoom saved at that
// moment; applying it to the current zoom would compound it at every step.
void EditorTimeline::pinchChanged(double magnification) {
    if (!m_pinchStart)
        m_pinchStart = m_editor.view.timelineZoom.get();
    m_editor.view.timelineZoom = pinchZoom(*m_pinchStart, magnification);
}

void EditorTimeline::pinchEnded() { m_pinchStart.reset(); }

bool EditorTimeline::dropFiles(const std::vector<std::filesystem::path>& files) {
    if (files.empty())
        return false;
    // Only the first file is used, and the result tells dropEvent whether to accept the drop.
    return m_editor.music().addMusic(files.front());
}

bool EditorTimeline::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    // Lanes and overlays receive their own move events, so the position is mapped to the canvas to
    // keep the hover line in one coordinate system.
    if (widget && widget != m_canvas && m_canvas->isAncestorOf(widget) && event->type() == QEvent::MouseMove)
        m_hover.x = std::optional(widget->mapTo(m_canvas, static_cast<QMouseEvent*>(event)->position()).x());
    if (watched == m_canvas) {
        switch (event->type()) {
        case QEvent::MouseMove:
            m_hover.x = std::optional(static_cast<QMouseEvent*>(event)->position().x());
            break;
        case QEvent::Leave:
            m_hover.x = std::nullopt;
            // Once the pointer has left there is no block under it to hold still, so the slack can
            // close.
            settleLayout();
            break;
        case QEvent::NativeGesture: {
            auto* gesture = static_cast<QNativeGestureEvent*>(event);
            if (gesture->gestureType() == Qt::ZoomNativeGesture) {
                // Qt reports each step's change; the pinch works from the whole.
                m_pinchMagnification *= 1 + gesture->value();
                pinchChanged(m_pinchMagnification);
                return true;
            }
            if (gesture->gestureType() == Qt::EndNativeGesture) {
                m_pinchMagnification = 1;
                pinchEnded();
            }
            break;
        }
        default: break;
        }
    }
    if (watched == m_horizontal->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            // One wheel notch reports 120, so each notch zooms by a tenth: two notches up multiply
            // the zoom by 1.21. Returning true keeps the scroll area from scrolling as well.
            m_editor.view.timelineZoom = std::clamp(
                m_editor.view.timelineZoom * std::pow(1.1, wheel->angleDelta().y() / 120.0), kMinZoom, kMaxZoom);
            return true;
        }
        // A plain wheel turn starts closing the slack and then goes on to scroll as usual.
        settleLayout();
    }
    // The relayout waits until this event is finished, because it resizes the scroll area that is
    // handling it.
    if (watched == m_horizontal->viewport() && event->type() == QEvent::Resize)
        QTimer::singleShot(0, this, [this] { relayout(); });
    return QWidget::eventFilter(watched, event);
}

void EditorTimeline::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

void EditorTimeline::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Slack left from before the widget was shown is dropped at once, with no animation.
    m_laidOutDuration = m_editor.outputDuration();
    relayout();
}

void EditorTimeline::dragEnterEvent(QDragEnterEvent* event) {
    // Any URL is accepted at this point; whether it is a local file is checked on the drop.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void EditorTimeline::dropEvent(QDropEvent* event) {
    std::vector<std::filesystem::path> files;
    for (const QUrl& url : event->mimeData()->urls()) {
        // URLs that aren't local files are left out. If none remain, dropFiles returns false and
        // the drop is ignored.
        if (url.isLocalFile())
            files.emplace_back(url.toLocalFile().toStdString());
    }
    if (dropFiles(files))
        event->acceptProposedAction();
    else
        event->ignore();
}

}  // namespace mirovan
