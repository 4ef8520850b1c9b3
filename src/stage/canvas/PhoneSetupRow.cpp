/*
 * Shows one step of the setup list as done, current or waiting, and springs its colours from one
 * look to the next. follow() sets the badge's content and the label's weight, then stores the
 * start and end of the colours in m_from and m_to. frame() inks the two labels and asks for a
 * repaint, and paintEvent() draws the highlight and the badge's disc. Both read shownLook(), which
 * mixes the two looks by m_progress.
 */
#include "stage/canvas/PhoneSetupRow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "stage/canvas/PhoneSetupColors.h"
#include "ui/MixedColor.h"
#include "ui/PlainLabel.h"
#include "ui/SymbolIcons.h"

namespace mirovan {
namespace {

const char* rowText(AndroidSetupStep step) {
    switch (step) {
    case AndroidSetupStep::plugIn: return "Plug in the phone";
    case AndroidSetupStep::enableDebugging: return "Turn on debugging";
    case AndroidSetupStep::allowComputer: return "Allow this computer";
    }
    return "";
}

// Starts from the label's present palette, so its other colours stay as they are.
void setInk(QLabel* label, const QColor& ink) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ink);
    label->setPalette(palette);
}

}  // namespace

PhoneSetupRow::PhoneSetupRow(AndroidSetupStep step, MainExecutor& main, QWidget* parent)
    : QWidget(parent),
      m_step(step),
      m_badge(new QLabel(this)),
      m_label(plainLabel(rowText(step), this)),
      m_frames(main, [this] { return frame(); }) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(12);
    m_badge->setFixedSize(28, 28);
    m_badge->setAlignment(Qt::AlignCenter);
    QFont number = m_badge->font();
    number.setWeight(QFont::DemiBold);
    m_badge->setFont(number);
    row->addWidget(m_badge);
    row->addWidget(m_label, 1);
    // The row begins as if plugIn were current. This first call sets the look without a spring;
    // later calls spring from it.
    follow(AndroidSetupStep::plugIn);
}

// A step is done when its enum value is below the current one's, so the enum's order must be the
// order of the setup. With no current step every row is done and none is highlighted, as an empty
// optional equals no step.
PhoneSetupRow::Look PhoneSetupRow::restingLook(std::optional<AndroidSetupStep> current) const {
    const bool done = !current || m_step < *current;
    const bool isCurrent = current == m_step;
    const QColor accent = palette().color(QPalette::Highlight);
    // The secondary colour at 18 %.
    const QColor waiting(128, 128, 128, 46);
    const QColor secondary = palette().color(QPalette::Disabled, QPalette::WindowText);
    return {done        ? kSetupDoneGreen
            : isCurrent ? accent
                        : waiting,
            done || isCurrent ? QColor(Qt::white) : palette().color(QPalette::Mid),
            isCurrent ? palette().color(QPalette::Active, QPalette::WindowText) : secondary, isCurrent ? 1.0 : 0.0};
}

PhoneSetupRow::Look PhoneSetupRow::shownLook() const {
    const double now = m_frames.now();
    // Once the spring rests, the target itself is returned rather than a mix.
    if (!m_progress.isMoving(now))
        return m_to;
    const double t = m_progress.at(now);
    // With the highlight going from 0 to 1, a `t` of 0.25 gives 0.25, and paintEvent() then fills
    // at an alpha of 0.025.
    return {mixedColor(m_from.badge, m_to.badge, t), mixedColor(m_from.badgeInk, m_to.badgeInk, t),
            mixedColor(m_from.label, m_to.label, t), m_from.highlight + (m_to.highlight - m_from.highlight) * t};
}

void PhoneSetupRow::follow(std::optional<AndroidSetupStep> current) {
    const bool done = !current || m_step < *current;
    m_isCurrent = current == m_step;
    // The badge's content and the label's weight change at once; colours spring.
    if (done)
        m_badge->setPixmap(symbolPixmap("checkmark", 12, Qt::white, devicePixelRatioF()));
    else
        m_badge->setText(QString::number(static_cast<int>(m_step) + 1));
    QFont font = m_label->font();
    font.setBold(m_isCurrent);
    m_label->setFont(font);

    const double now = m_frames.now();
    // Must come before m_to and m_progress change, since shownLook() reads them. A change in the
    // middle of a spring thus goes on from the colours on show instead of jumping.
    m_from = m_hasLook ? shownLook() : restingLook(current);
    m_to = restingLook(current);
    // The first time the progress starts at its end value, and m_from equals m_to.
    m_progress.from = m_hasLook ? 0 : 1;
    m_progress.to = 1;
    m_progress.start = now;
    m_hasLook = true;
    // Needed on the first call too, because frame() is what gives the labels their ink.
    m_frames.start();
}

bool PhoneSetupRow::frame() {
    const Look look = shownLook();
    setInk(m_badge, look.badgeInk);
    setInk(m_label, look.label);
    update();
    return m_progress.isMoving(m_frames.now());
}

// Qt paints child widgets after their parent, so the badge's number or check lands on top of the
// disc drawn here.
void PhoneSetupRow::paintEvent(QPaintEvent*) {
    const Look look = shownLook();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The current step's row lies on the accent at a tenth, in a rounded rectangle: drawn
    // here, since the sidebar's own fill would cover a palette background.
    if (look.highlight > 0) {
        QColor accent = palette().color(QPalette::Highlight);
        accent.setAlphaF(float(0.1 * look.highlight));
        painter.setBrush(accent);
        painter.drawRoundedRect(QRectF(rect()), 10, 10);
    }
    painter.setBrush(look.badge);
    painter.drawEllipse(QRectF(badgeRect()));
}

// In the row's own coordinates, as the badge is its child; the fixed 28 by 28 size makes the
// ellipse a circle.
QRect PhoneSetupRow::badgeRect() const { return m_badge->geometry(); }

// A QLabel holds text or a pixmap, and setting one drops the other, so a pixmap here means the
// step is done.
bool PhoneSetupRow::showsCheck() const { return !m_badge->pixmap().isNull(); }

QString PhoneSetupRow::badgeText() const { return m_badge->text(); }

}  // namespace mirovan
