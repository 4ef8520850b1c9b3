/*
 * Builds one row from two faces, idle and recording, of which one is visible at a time, and the
 * action button that stays beside both. The face's buttons act on the recorder or its session and
 * leave the display alone. The recorder's and the presentation's signals then lead to refresh(),
 * which alone maps their state to the faces, the picker and the pause button. A mode picked by the
 * user is stored first and then goes through the same refresh().
 */
#include "stage/window/CaptureControls.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

#include "model/look/CameraSpring.h"
#include "platform/core/SettingsStore.h"
#include "stage/model/StageModel.h"
#include "stage/window/CaptureActionButton.h"
#include "stage/window/CaptureModePicker.h"
#include "stage/window/RecordingTimer.h"
#include "ui/GlassControlBar.h"
#include "ui/ReduceMotion.h"

namespace mirovan {
namespace {

using Kind = StageRecorder::State::Kind;

constexpr double kFaceResponse = 0.5;
constexpr double kFaceDamping = 0.85;
constexpr int kFaceSwitchMs = 800;

// Creates the face's own layout without margins, so that only the outer row adds space at the
// edges.
QHBoxLayout* plainRow(QWidget* face, int spacing) {
    auto* row = new QHBoxLayout(face);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    return row;
}

}  // namespace

// Members are initialised in the order of their declaration, and the two faces must stay declared
// before the widgets that take them as parent.
CaptureControls::CaptureControls(StageModel& presentation, SettingsStore& settings,
                                 RecordingSourcesMenu::Actions sources, QWidget* parent)
    : QWidget(parent),
      m_presentation(presentation),
      m_settings(settings),
      m_idleFace(new QWidget(this)),
      m_recordingFace(new QWidget(this)),
      m_picker(new CaptureModePicker(storedCaptureMode(settings), [this](CaptureMode mode) { setMode(mode); },
                                     m_idleFace)),
      m_sources(new RecordingSourcesMenu(presentation.appearance(), std::move(sources), m_idleFace)),
      m_timer(new RecordingTimer(presentation.recorder(), Qt::Horizontal, presentation.executor(), Date::now,
                                 m_recordingFace)),
      m_pause(new ControlBarButton(QStringLiteral("Pause"), "pause", m_recordingFace)),
      m_flag(new ControlBarButton(QStringLiteral("Add Flag (Ctrl+Alt+F)"), "flag", m_recordingFace)),
      m_discard(new ControlBarButton(QStringLiteral("Discard Recording"), "trash", m_recordingFace)),
      m_action(new CaptureActionButton(presentation, settings, this)),
      m_faceSwitch(new QVariantAnimation(this)) {
    m_faceSwitch->setStartValue(0.0);
    // The animated value is elapsed seconds, 0 to 0.8, which is what fadeIn() hands to the spring.
    m_faceSwitch->setEndValue(kFaceSwitchMs / 1000.0);
    m_faceSwitch->setDuration(kFaceSwitchMs);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(horizontalPadding, 0, horizontalPadding, 0);
    row->setSpacing(spacing);

    QHBoxLayout* idle = plainRow(m_idleFace, spacing);
    idle->addWidget(m_picker, 0, Qt::AlignVCenter);
    idle->addWidget(m_sources, 0, Qt::AlignVCenter);

    QHBoxLayout* recording = plainRow(m_recordingFace, spacing);
    QFont timerFont = m_timer->font();
    timerFont.setPixelSize(13);
    timerFont.setWeight(QFont::DemiBold);
    m_timer->setFont(timerFont);
    m_timer->setContentsMargins(6, 0, 6, 0);
    // The casts give the braced list a single element type; without them the loop could not deduce
    // one.
    for (QWidget* item : {static_cast<QWidget*>(m_timer), static_cast<QWidget*>(m_pause),
                          static_cast<QWidget*>(m_flag), static_cast<QWidget*>(m_discard)})
        recording->addWidget(item, 0, Qt::AlignVCenter);
    connect(m_pause, &QAbstractButton::clicked, this, [this] { m_presentation.recorder().togglePause(); });
    connect(m_flag, &QAbstractButton::clicked, this, [this] {
        // There may be no session, and then the click does nothing.
        if (ProjectSession* session = m_presentation.recorder().session())
            session->addFlag();
    });
    connect(m_discard, &QAbstractButton::clicked, this, [this] { m_presentation.recorder().stop(false); });

    row->addWidget(m_idleFace, 0, Qt::AlignVCenter);
    row->addWidget(m_recordingFace, 0, Qt::AlignVCenter);
    row->addWidget(m_action, 0, Qt::AlignVCenter);

    // The parameter is generic because the watched values differ in type. It is ignored, since
    // refresh() reads the current state itself.
    const auto redraw = [this](const auto&) { refresh(); };
    m_watches.push_back(presentation.recorder().stateChanges().observe(redraw));
    m_watches.push_back(presentation.mode.observe(redraw));
    m_watches.push_back(presentation.isFullScreen.observe(redraw));
    m_watches.push_back(presentation.isPresentingInWindow.observe(redraw));
    // Settles which face is hidden before the first showing; the group is not visible yet, so
    // nothing fades.
    refresh();
}

CaptureControls::~CaptureControls() = default;

QAbstractButton& CaptureControls::modeButton(CaptureMode mode) const { return m_picker->segment(mode); }

void CaptureControls::setMode(CaptureMode mode) {
    // Storing comes first because refresh() makes the action button read the mode back from the
    // settings. setSelection() does not call the picker's callback, so a click on a segment does
    // not loop.
    storeCaptureMode(m_settings, mode);
    m_picker->setSelection(mode);
    refresh();
}

void CaptureControls::fadeIn(QWidget* face) {
    m_faceSwitch->stop();
    // The lambdas of an earlier fade hold a pointer to its effect, and setGraphicsEffect(nullptr)
    // deletes that effect. They must be disconnected before that, or the next run would write to a
    // deleted object.
    m_faceSwitch->disconnect(this);
    for (QWidget* each : {m_idleFace, m_recordingFace})
        each->setGraphicsEffect(nullptr);
    // Tested only after the clean-up, so a face caught halfway through a fade still ends up fully
    // opaque.
    if (desktopReducesMotion())
        return;
    auto* fade = new QGraphicsOpacityEffect(face);
    // Starts transparent so that the face does not flash at full strength before the first tick.
    // The face owns the effect once it is set.
    fade->setOpacity(0);
    face->setGraphicsEffect(fade);
    connect(m_faceSwitch, &QVariantAnimation::valueChanged, this, [fade](const QVariant& elapsed) {
        // The spring may go past 1, which is no valid opacity.
        fade->setOpacity(std::clamp(springProgress(elapsed.toDouble(), kFaceResponse, kFaceDamping), 0.0, 1.0));
    });
    // Without the effect the face draws straight to the window again.
    connect(m_faceSwitch, &QVariantAnimation::finished, this, [face] { face->setGraphicsEffect(nullptr); });
    m_faceSwitch->start();
}

void CaptureControls::refresh() {
    const Kind kind = m_presentation.recorder().state().kind;
    // A countdown is not idle, so the recording face already shows while it runs.
    const bool idle = kind == Kind::idle;
    QWidget* shown = idle ? m_idleFace : m_recordingFace;
    // Must be read before the setVisible() calls below. isHidden() is the face's own flag, so it
    // detects a switch even while the whole window is hidden; isVisible() would not.
    const bool switches = shown->isHidden();
    m_idleFace->setVisible(idle);
    m_recordingFace->setVisible(!idle);
    // Without the visibility test a fade would run for a group that nobody sees.
    if (switches && isVisible())
        fadeIn(shown);
    // The mode cannot change while a presentation runs.
    m_picker->setEnabled(!m_presentation.activeTarget());
    // The button offers the opposite of the current state: play and "Resume" while paused,
    // otherwise pause and "Pause".
    const bool paused = kind == Kind::paused;
    m_pause->setSymbol(paused ? "play" : "pause");
    m_pause->setToolTip(paused ? QStringLiteral("Resume") : QStringLiteral("Pause"));
    m_pause->setAccessibleName(m_pause->toolTip());
    // The action button does not watch the recorder or presentation itself and relies on this
    // call.
    m_action->refresh();
}

}  // namespace mirovan
