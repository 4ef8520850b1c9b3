#include "stage/window/CaptureControls.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>


#include "platform/core/SettingsStore.h"
#include "stage/window/PresentTargetActions.h"
#include "stage/window/RecordingTimer.h"
#include "stage/model/StageModel.h"
#include "ui/SymbolIcons.h"

namespace mirovan {
namespace {

using Kind = StageRecorder::State::Kind;

QToolButton* smallButton(const char* symbol, const QString& title, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setIcon(symbolIcon(symbol));
    button->setToolTip(title);
    button->setAccessibleName(title);
    button->setAutoRaise(true);
    return button;
}

}  // namespace

CaptureControls::CaptureControls(StageModel& presentation, SettingsStore& settings, QWidget* parent)
    : QWidget(parent),
      m_presentation(presentation),
      m_settings(settings),
      m_mode(storedCaptureMode(settings)),
      m_idleFace(new QWidget(this)),
      m_recordingFace(new QWidget(this)),
      m_timer(new RecordingTimer(presentation.recorder(), Qt::Horizontal, presentation.executor(), Date::now,
                                 m_recordingFace)),
      m_pause(smallButton("pause", QStringLiteral("Pause"), m_recordingFace)),
      m_flag(smallButton("flag", QStringLiteral("Add Flag (Ctrl+Alt+F)"), m_recordingFace)),
      m_discard(smallButton("trash", QStringLiteral("Discard Recording"), m_recordingFace)),
      m_action(new QPushButton(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(3, 0, 3, 0);
    row->setSpacing(8);

    auto* picker = new QHBoxLayout(m_idleFace);
    picker->setContentsMargins(0, 0, 0, 0);
    picker->setSpacing(2);
    auto* group = new QButtonGroup(this);
    for (const CaptureMode mode : kOfferedModes) {
        auto* button = new QToolButton(m_idleFace);
        button->setCheckable(true);
        button->setIcon(symbolIcon(captureModeSymbol(mode)));
        button->setToolTip(captureModeHelp(mode));
        button->setAccessibleName(captureModeTitle(mode));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        group->addButton(button);
        picker->addWidget(button);
        connect(button, &QToolButton::clicked, this, [this, mode] { setMode(mode); });
        m_modeButtons.emplace_back(mode, button);
    }

    auto* recording = new QHBoxLayout(m_recordingFace);
    recording->setContentsMargins(0, 0, 0, 0);
    recording->setSpacing(4);
    QFont timerFont = m_timer->font();
    timerFont.setPointSize(13);
    timerFont.setWeight(QFont::DemiBold);
    m_timer->setFont(timerFont);
    m_timer->setContentsMargins(6, 0, 6, 0);
    recording->addWidget(m_timer);
    recording->addWidget(m_pause);
    recording->addWidget(m_flag);
    recording->addWidget(m_discard);
    connect(m_pause, &QToolButton::clicked, this, [this] { m_presentation.recorder().togglePause(); });
    connect(m_flag, &QToolButton::clicked, this, [this] {
        if (ProjectSession* session = m_presentation.recorder().session())
            session->addFlag();
    });
    connect(m_discard, &QToolButton::clicked, this, [this] { m_presentation.recorder().stop(false); });

    row->addWidget(m_idleFace);
    row->addWidget(m_recordingFace);
    // As wide as its widest title, so that a change of title never moves the toolbar.
    int widest = 0;
    for (const char* title : {"Record", "Float Phone", "Present", "Open Window", "Stop", "Cancel"})
        widest = std::max(widest, m_action->fontMetrics().horizontalAdvance(QString::fromLatin1(title)));
    m_action->setMinimumWidth(widest + 28 + 24);
    m_action->setFixedHeight(32);
    row->addWidget(m_action);
    connect(m_action, &QPushButton::clicked, this, [this] { perform(); });

    const auto redraw = [this](const auto&) { refresh(); };
    m_watches.push_back(presentation.recorder().stateChanges().observe(redraw));
    m_watches.push_back(presentation.mode.observe(redraw));
    m_watches.push_back(presentation.isFullScreen.observe(redraw));
    m_watches.push_back(presentation.isPresentingInWindow.observe(redraw));
    refresh();
}

CaptureControls::~CaptureControls() = default;

QToolButton& CaptureControls::modeButton(CaptureMode mode) const {
    for (const auto& [offered, button] : m_modeButtons)
        if (offered == mode)
            return *button;
    return *m_modeButtons.front().second;
}

void CaptureControls::setMode(CaptureMode mode) {
    m_mode = mode;
    storeCaptureMode(m_settings, mode);
    refresh();
}

void CaptureControls::perform() {
    if (m_presentation.recorder().state().kind != Kind::idle) {
        m_presentation.toggleRecording();
        return;
    }
    const auto wanted = m_presentation.activeTarget() ? m_presentation.activeTarget() : captureModeTarget(m_mode);
    if (!wanted)
        m_presentation.toggleRecording();
    else
        togglePresentTarget(m_presentation, *wanted);
}

void CaptureControls::refresh() {
    StageRecorder& recorder = m_presentation.recorder();
    const Kind kind = recorder.state().kind;
    const bool idle = kind == Kind::idle;
    const auto active = m_presentation.activeTarget();
    m_idleFace->setVisible(idle);
    m_recordingFace->setVisible(!idle);
    for (const auto& [mode, button] : m_modeButtons) {
        const bool selected = mode == m_mode;
        button->setChecked(selected);
        button->setText(selected ? captureModeTitle(mode) : QString());
    }
    m_idleFace->setEnabled(!active);
    m_pause->setIcon(symbolIcon(kind == Kind::paused ? "play" : "pause"));
    m_pause->setToolTip(kind == Kind::paused ? QStringLiteral("Resume") : QStringLiteral("Pause"));

    QString title;
    QString help;
    const char* symbol = "play.fill";
    bool red = false;
    if (kind == Kind::countingDown || !idle) {
        title = kind == Kind::countingDown ? QStringLiteral("Cancel") : QStringLiteral("Stop");
        symbol = "stop.fill";
        red = true;
        help = QStringLiteral("Stop and save the recording (Ctrl+Alt+R)");
    } else if (active) {
        title = QStringLiteral("Stop");
        symbol = "stop.fill";
        help = *active == PresentationTarget::shareOnCall
                   ? QStringLiteral("Stop sharing. Pick the \u201CMirovan Presentation\u201D window when you share your screen")
                   : QStringLiteral("Stop presenting");
    } else {
        switch (m_mode) {
        case CaptureMode::record:
            title = QStringLiteral("Record");
            symbol = "circle.fill";
            red = true;
            break;
        case CaptureMode::floatPhone: title = QStringLiteral("Float Phone"); break;
        case CaptureMode::fullScreen: title = QStringLiteral("Present"); break;
        case CaptureMode::shareOnCall: title = QStringLiteral("Open Window"); break;
        }
        help = captureModeHelp(m_mode);
    }
    m_action->setText(title);
    m_action->setIcon(symbolIcon(symbol));
    m_action->setToolTip(help);
    m_action->setStyleSheet(red ? QStringLiteral("QPushButton { background: #e0352b; color: white; border-radius: 16px; "
                                                 "padding: 0 14px; font-weight: 600; }")
                                : QStringLiteral("QPushButton { background: palette(highlight); color: white; "
                                                 "border-radius: 16px; padding: 0 14px; font-weight: 600; }"));
    bool enabled = !recorder.isBusy();
    if (enabled && idle) {
        if (active)
            enabled = m_presentation.isAvailable(*active);
        else if (const auto target = captureModeTarget(m_mode))
            enabled = m_presentation.isAvailable(*target);
    }
    m_action->setEnabled(enabled);
}

}  // namespace mirovan
