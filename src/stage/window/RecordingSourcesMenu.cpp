/*
 * Paints a button with three source glyphs and owns a popover whose switches edit the shared
 * AppearanceSettings. No on/off state is kept here: switches and the camera chooser write a
 * changed copy of the look, the settings observer calls refresh(), and that updates the rows, the
 * chooser, the camera row and the button. The popover is built once in the constructor and reused;
 * present() refills the camera list before each opening. The camera row slides only while the
 * popover is open.
 */
#include "stage/window/RecordingSourcesMenu.h"

#include <QComboBox>
#include <QEasingCurve>
#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "model/look/AppearanceSettings.h"
#include "stage/window/SourceToggleRow.h"
#include "ui/Popover.h"
#include "ui/SymbolIcons.h"

namespace mirovan {
namespace {

constexpr int kGlyphWidth = 16;
constexpr int kGlyphSide = 14;  // a 12-point symbol
constexpr int kChevronSide = 10;
constexpr int kSpacing = 10;
constexpr int kPopoverWidth = 300;

QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setForegroundRole(QPalette::Mid);
    return line;
}

// Binds a switch to one bool of the look. Reading goes to the settings each time; writing copies
// the whole look, changes that field and sets it back, so the other fields keep their current
// values. The settings are held by reference and must outlive the row.
SourceToggleRow::Binding lookSwitch(AppearanceSettings& settings, bool Appearance::*field) {
    return {[&settings, field] { return settings.value().*field; },
            [&settings, field](bool on) {
                Appearance look = settings.value();
                look.*field = on;
                settings.setValue(std::move(look));
            }};
}

}  // namespace

RecordingSourcesMenu::RecordingSourcesMenu(AppearanceSettings& settings, Actions actions, QWidget* parent)
    : QAbstractButton(parent), m_settings(settings), m_actions(std::move(actions)) {
    setToolTip(QStringLiteral("Phone sound, microphone and camera"));
    setAccessibleName(QStringLiteral("Recording Sources"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::ArrowCursor);
    // Must precede the observer and the first refresh(), which use the rows, chooser and slide
    // made here.
    buildPopover();
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (isPresented())
            m_popover->hide();
        else
            present();
    });
    m_watch = m_settings.observe([this](const Appearance&) { refresh(); });
    refresh();
}

// Child widgets are deleted by the base class destructor, after this body has run. Clearing the
// callback keeps a closing popover from calling update() on a button that is already partly
// destroyed.
RecordingSourcesMenu::~RecordingSourcesMenu() {
    if (m_popover)
        m_popover->onClosed = nullptr;
}

bool RecordingSourcesMenu::isPresented() const { return m_popover && m_popover->isVisible(); }

// Rows are numbered in the order buildPopover() adds them: 0 phone sound, 1 microphone, 2 camera,
// 3 countdown. Any other index gives null.
SourceToggleRow* RecordingSourcesMenu::row(int index) const {
    return index >= 0 && index < static_cast<int>(m_rows.size()) ? m_rows[static_cast<size_t>(index)] : nullptr;
}

std::vector<std::string> RecordingSourcesMenu::shownGlyphs() const {
    const Appearance& look = m_settings.value();
    return {sourceIcon(look.recordsPhoneSound, "speaker.wave.2.fill", "speaker.slash"),
            sourceIcon(look.recordsVoice, "mic.fill", "mic.slash"),
            sourceIcon(look.recordsWebcam, "video.fill", "video.slash")};
}

QSize RecordingSourcesMenu::sizeHint() const {
    // 10 + 48 + 30 + 10 + 10 = 108. paintEvent() walks the same distances, with glyph slots at 10,
    // 36 and 62 and the chevron at 88, so change both together.
    const int width = kSpacing + 3 * kGlyphWidth + 3 * kSpacing + kChevronSide + kSpacing;
    return {width, 28};
}

void RecordingSourcesMenu::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isDown()) {
        QColor pressed = palette().color(QPalette::WindowText);
        pressed.setAlphaF(0.08f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(pressed);
        painter.drawRoundedRect(QRectF(rect()), 6, 6);
    }
    const Appearance& look = m_settings.value();
    // Paired with shownGlyphs() by index, so both must list the sources in the same order.
    const bool ons[] = {look.recordsPhoneSound, look.recordsVoice, look.recordsWebcam};
    const std::vector<std::string> glyphs = shownGlyphs();
    QColor off = palette().color(QPalette::PlaceholderText);
    // Scales the palette's own alpha instead of replacing it: 0.5 becomes 0.3.
    off.setAlphaF(off.alphaF() * 0.6f);
    int x = kSpacing;
    const qreal ratio = devicePixelRatioF();
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const QColor color = ons[i] ? palette().color(QPalette::WindowText) : off;
        const QPixmap pixmap = symbolPixmap(glyphs[i], kGlyphSide, color, ratio);
        // Centres the 14-pixel symbol in its 16-pixel slot, one pixel in from the left.
        painter.drawPixmap(QPoint(x + (kGlyphWidth - kGlyphSide) / 2, (height() - kGlyphSide) / 2), pixmap);
        x += kGlyphWidth + kSpacing;
    }
    const QPixmap chevron =
        symbolPixmap("chevron.up.chevron.down", kChevronSide, palette().color(QPalette::WindowText), ratio);
    painter.drawPixmap(QPoint(x, (height() - kChevronSide) / 2), chevron);
}

void RecordingSourcesMenu::buildPopover() {
    m_popover = new Popover(this);
    m_popover->setFixedWidth(kPopoverWidth);
    auto* column = new QVBoxLayout(m_popover);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(2);
    // The popover always takes its layout's size hint, so it grows and shrinks with the camera
    // row. The rows hold its width: 288 plus margins of 6 on both sides is 300.
    column->setSizeConstraint(QLayout::SetFixedSize);

    // Appends to m_rows, so the order of the calls fixes the indices that row() answers to.
    const auto addRow = [&](const char* title, const char* detail, const char* onImage, const char* offImage,
                            bool Appearance::*field) {
        auto* row = new SourceToggleRow(QString::fromUtf8(title), QString::fromUtf8(detail), onImage, offImage,
                                        lookSwitch(m_settings, field), m_popover);
        row->setFixedWidth(kPopoverWidth - 12);
        m_rows.push_back(row);
        column->addWidget(row);
    };
    addRow("Phone Sound", "What the phone plays. Android 13 or later.", "speaker.wave.2.fill", "speaker.slash",
           &Appearance::recordsPhoneSound);
    addRow("Microphone", "Your voice, for a voiceover and captions.", "mic.fill", "mic.slash",
           &Appearance::recordsVoice);
    addRow("Camera", "Your face on the stage. Click it there to style it.", "video.fill", "video.slash",
           &Appearance::recordsWebcam);

    m_cameraRow = new QWidget(m_popover);
    auto* chooser = new QHBoxLayout(m_cameraRow);
    // The left margin lines the chooser up with the row texts above: a margin of 10, a symbol of
    // 20 and a spacing of 10 in SourceToggleRow.
    chooser->setContentsMargins(40, 0, 10, 4);
    m_cameraChooser = new QComboBox(m_cameraRow);
    m_cameraChooser->setAccessibleName(QStringLiteral("Camera"));
    // Sizes the box by a minimum length rather than its longest entry, so a long camera name does
    // not widen the popover.
    m_cameraChooser->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_cameraChooser->setMinimumContentsLength(10);
    // activated fires only when the user picks an entry, so refilling or reselecting in code never
    // writes to the settings.
    connect(m_cameraChooser, &QComboBox::activated, this, [this](int index) {
        Appearance look = m_settings.value();
        look.webcamDeviceID = m_cameraChooser->itemData(index).toString().toStdString();
        m_settings.setValue(std::move(look));
    });
    chooser->addWidget(m_cameraChooser, 1);
    m_customize = new QPushButton(QStringLiteral("Customize\u2026"), m_cameraRow);
    m_customize->setToolTip(QStringLiteral("Shape, style and size of your camera"));
    connect(m_customize, &QPushButton::clicked, this, [this] { closeThen(m_actions.onCustomizeCamera); });
    chooser->addWidget(m_customize);
    column->addWidget(m_cameraRow);
    m_cameraSlide = new QVariantAnimation(this);
    m_cameraSlide->setDuration(200);
    m_cameraSlide->setEasingCurve(QEasingCurve::OutCubic);
    // The slide animates the maximum height, and the popover is resized at each step to follow it.
    connect(m_cameraSlide, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_cameraRow->setMaximumHeight(value.toInt());
        m_popover->adjustSize();
    });
    // Emitted when the slide reaches its end, not when stop() cuts it short. The row is hidden
    // only now, so that it stays in view while it shrinks. The height limit is then lifted, or the
    // row would be stuck at 0 when shown again.
    connect(m_cameraSlide, &QVariantAnimation::finished, this, [this] {
        if (!m_settings.value().recordsWebcam)
            m_cameraRow->hide();
        m_cameraRow->setMaximumHeight(QWIDGETSIZE_MAX);
        m_popover->adjustSize();
    });

    column->addSpacing(4);
    column->addWidget(divider(m_popover));
    column->addSpacing(4);
    // Both states use the same symbol, so only its colour and the switch tell them apart. The
    // button does not show this setting.
    addRow("Countdown", "Three seconds before recording starts.", "timer", "timer", &Appearance::recordingCountdown);
    column->addSpacing(4);
    column->addWidget(divider(m_popover));
    column->addSpacing(4);

    auto* projects = new QHBoxLayout;
    projects->setContentsMargins(10, 0, 10, 4);
    m_showProjects = new QPushButton(QStringLiteral("Show Projects\u2026"), m_popover);
    m_showProjects->setFlat(true);
    m_showProjects->setCursor(Qt::PointingHandCursor);
    // The link style: accent text, no bezel.
    m_showProjects->setStyleSheet(
        QStringLiteral("QPushButton { border: none; padding: 0; color: palette(link); text-align: left; }"));
    connect(m_showProjects, &QPushButton::clicked, this, [this] { closeThen(m_actions.onShowRecordings); });
    projects->addWidget(m_showProjects);
    projects->addStretch(1);
    column->addLayout(projects);

    m_popover->onClosed = [this] { update(); };
    // Sets the row directly, without a slide, to match the look at construction.
    m_cameraRow->setVisible(m_settings.value().recordsWebcam);
}

void RecordingSourcesMenu::present() {
    // The cameras as they are now.
    const QSignalBlocker quiet(m_cameraChooser);
    // Clearing drops the selection; refresh() below restores it from the look. That call also
    // blocks signals, and its blocker puts back the blocked state it found, so the chooser stays
    // quiet until this method ends.
    m_cameraChooser->clear();
    m_cameraChooser->addItem(QStringLiteral("Default Camera"), QString());
    if (m_actions.cameraDevices)
        for (const CameraDevice& camera : m_actions.cameraDevices())
            m_cameraChooser->addItem(QString::fromStdString(camera.name), QString::fromStdString(camera.uniqueID));
    // Runs before the popover is shown, while isPresented() is false, so the camera row takes its
    // final state at once instead of sliding during the opening.
    refresh();
    m_popover->showBelow(this);
}

void RecordingSourcesMenu::refresh() {
    const Appearance& look = m_settings.value();
    for (SourceToggleRow* row : m_rows)
        row->refresh();
    {
        const QSignalBlocker quiet(m_cameraChooser);
        // A camera that is not connected has no entry: none is shown as chosen.
        m_cameraChooser->setCurrentIndex(m_cameraChooser->findData(QString::fromStdString(look.webcamDeviceID)));
    }
    // Slides only if the user can see it; with the popover closed the row simply switches.
    showCameraRow(look.recordsWebcam, isPresented());
    update();
}

// Brings the camera row to the wanted state, at once or by a slide. Calls repeat on every change
// of the look, so asking for the state already reached or already being approached must do
// nothing.
void RecordingSourcesMenu::showCameraRow(bool shown, bool animated) {
    const bool sliding = m_cameraSlide->state() == QAbstractAnimation::Running;
    if (!animated) {
        // A stopped slide does not emit finished, so the height limit and the visibility are set
        // here.
        m_cameraSlide->stop();
        m_cameraRow->setMaximumHeight(QWIDGETSIZE_MAX);
        m_cameraRow->setVisible(shown);
        return;
    }
    const int full = m_cameraRow->sizeHint().height();
    const int target = shown ? full : 0;
    // During a slide the row is visible in either direction, so the end value tells where it is
    // heading; otherwise visibility within the popover does.
    if (sliding ? m_cameraSlide->endValue().toInt() == target : m_cameraRow->isVisibleTo(m_popover) == shown)
        return;
    // With a full height of 30, opening starts at 0 and closing at 30. A reversal at height 12
    // starts from 12, so the row does not jump.
    const int from = sliding ? m_cameraRow->maximumHeight() : full - target;
    m_cameraSlide->stop();
    // Set before show(), or the row could appear at full height for a moment.
    m_cameraRow->setMaximumHeight(from);
    m_cameraRow->show();
    m_cameraSlide->setStartValue(from);
    m_cameraSlide->setEndValue(target);
    m_cameraSlide->start();
}

// Hides the popover first, so that whatever the action opens does not compete with it. An unset
// action just closes the popover.
void RecordingSourcesMenu::closeThen(const std::function<void()>& action) {
    m_popover->hide();
    if (action)
        action();
}

}  // namespace mirovan
