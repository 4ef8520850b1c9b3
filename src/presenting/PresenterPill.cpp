/*
 * Builds the pill's controls on a hand-placed bar and runs two self-reposting calls on the
 * presentation's executor: a one-second tick that rewrites the elapsed time, and a frame loop that
 * springs the bar's width when the pill collapses or expands. Width changes go through
 * setBarWidth, which resizes the bar and then the widget; the widget's resizeEvent passes the new
 * size to the size callback. Whether a spring is running is kept in the bar layout's enabled flag,
 * so that flag has to be switched before setBarWidth is called.
 */
#include "presenting/PresenterPill.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainterPath>

#include <cmath>

#include "model/look/AppearanceSettings.h"
#include "model/look/CameraSpring.h"
#include "presenting/PresenterLiveDot.h"
#include "presenting/PresenterShotsMenu.h"
#include "stage/model/StageModel.h"
#include "ui/GlassControlBar.h"
#include "ui/ReduceMotion.h"

namespace mirovan {
namespace {

// The delay between spring frames. The width is computed from the clock and not by counting
// frames, so late frames make the motion coarser but not longer.
constexpr Seconds kFrame{1.0 / 60};

// The pill is a dark control bar whatever the desktop's colours: it sits over whatever
// the presenter has on screen and must read the same on all of it.
QPalette pillPalette(const QPalette& base) {
    QPalette palette = base;
    const QColor material(30, 30, 32);
    const QColor text(242, 242, 247);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, material);
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::ButtonText, text);
        palette.setColor(group, QPalette::Text, text);
    }
    // The same text colour at an alpha of 90 out of 255, about 35 %, so disabled controls fade
    // without changing hue.
    const QColor dimmed(242, 242, 247, 90);
    palette.setColor(QPalette::Disabled, QPalette::Window, material);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, dimmed);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, dimmed);
    palette.setColor(QPalette::Disabled, QPalette::Text, dimmed);
    return palette;
}

// The status part of the pill: the dot, "Presenting" and the time, clickable all over its
// capsule, not only on the glyphs. It draws nothing of its own.
class StatusButton : public QAbstractButton {
public:
    using QAbstractButton::QAbstractButton;

protected:
    void paintEvent(QPaintEvent*) override {}
    // With a radius of half the height the ends are semicircles. QAbstractButton ignores a press
    // in the corners outside them, which then goes on to the parent widget.
    bool hitButton(const QPoint& pos) const override {
        QPainterPath capsule;
        const double radius = height() / 2.0;
        capsule.addRoundedRect(QRectF(rect()), radius, radius);
        return capsule.contains(QPointF(pos));
    }
};

QLabel* statusText(const QString& text, int weight, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(13);
    font.setWeight(QFont::Weight(weight));
    label->setFont(font);
    return label;
}

}  // namespace

// The elapsed time counts from construction, not from the first showing. The presentation is held
// by reference and used by every tick and click, so it must outlive the pill.
PresenterPill::PresenterPill(StageModel& presentation, AppearanceSettings& appearance, std::function<void()> onStop,
                             std::function<void(QSize)> onSizeChange, QWidget* parent)
    : QWidget(parent),
      m_presentation(presentation),
      m_appearance(appearance),
      m_onStop(std::move(onStop)),
      m_onSizeChange(std::move(onSizeChange)),
      m_startedAt(presentation.executor().now()) {
    setFocusPolicy(Qt::NoFocus);
    // Comes before the children are made: the time label's dimmed colour is derived below from the
    // palette the label has at that moment.
    setPalette(pillPalette(palette()));
    // The bar is placed by hand in the margin: its width follows the spring, not a layout.
    m_bar = new GlassControlBar(Qt::Horizontal, this);
    m_bar->move(kMargin, kMargin);

    m_status = new StatusButton(m_bar);
    m_status->setFocusPolicy(Qt::NoFocus);
    auto* status = new QHBoxLayout(m_status);
    status->setContentsMargins(10, 0, 10, 0);
    status->setSpacing(8);
    m_dot = new PresenterLiveDot(m_status);
    m_word = statusText(QStringLiteral("Presenting"), QFont::DemiBold, m_status);
    m_time = statusText({}, QFont::Medium, m_status);
    // The secondary style: the text colour, dimmed.
    QPalette secondary = m_time->palette();
    QColor dimmedText = secondary.color(QPalette::WindowText);
    dimmedText.setAlphaF(0.6f);
    secondary.setColor(QPalette::WindowText, dimmedText);
    m_time->setPalette(secondary);
    status->addWidget(m_dot, 0, Qt::AlignVCenter);
    status->addWidget(m_word, 0, Qt::AlignVCenter);
    status->addWidget(m_time, 0, Qt::AlignVCenter);
    m_status->setFixedHeight(kStatusHeight);
    // Toggles both ways: once collapsed, the collapse button is hidden and this part is what
    // brings the controls back.
    connect(m_status, &QAbstractButton::clicked, this, [this] { setCollapsed(!m_collapsed); });

    // The hot keys' Ctrl+Alt stands for the Control and Option keys of the key caps.
    m_zoom = new ControlBarButton(QStringLiteral("Zoom (Ctrl+Alt+Z)"), "plus.magnifyingglass");
    connect(m_zoom, &QAbstractButton::clicked, this,
            [this] { m_presentation.perform(StageCommand::simple(StageCommand::Kind::toggleZoom)); });
    // The empty title is filled in by refreshPhoneButton before the constructor ends.
    m_phone = new ControlBarButton({}, "iphone");
    connect(m_phone, &QAbstractButton::clicked, this, [this] { m_presentation.togglePhone(); });
    m_shots = new PresenterShotsMenu(m_presentation);
    m_collapse = new ControlBarButton(QStringLiteral("Collapse"), "chevron.compact.left");
    connect(m_collapse, &QAbstractButton::clicked, this, [this] { setCollapsed(true); });
    m_stop = new ControlBarButton(QStringLiteral("Stop Presenting"), "stop.fill");
    m_stop->setTint(QColor(255, 69, 58));
    connect(m_stop, &QAbstractButton::clicked, this, [this] {
        if (m_onStop)
            m_onStop();
    });
    auto* firstDivider = new ControlBarDivider;
    auto* secondDivider = new ControlBarDivider;
    m_bar->addItem(m_status);
    for (QWidget* control :
         {static_cast<QWidget*>(firstDivider), static_cast<QWidget*>(m_zoom), static_cast<QWidget*>(m_phone),
          static_cast<QWidget*>(m_shots), static_cast<QWidget*>(secondDivider), static_cast<QWidget*>(m_collapse),
          static_cast<QWidget*>(m_stop)}) {
        control->setFocusPolicy(Qt::NoFocus);
        m_bar->addItem(control);
    }
    // The word sits in the status part's layout and the others in the bar's, so a collapse changes
    // the size hints of both layouts.
    m_expandedOnly = {m_word, firstDivider, m_zoom, m_phone, m_shots, secondDivider, m_collapse, m_stop};

    // The watches report later changes; the current shots and phone state are read explicitly just
    // below, so the first display does not wait for a change.
    m_phoneWatch = m_presentation.isPhonePresent.observe([this](bool) { refreshPhoneButton(); });
    m_lookWatch = m_appearance.observe([this](const Appearance& look) { m_shots->setShots(look.shots); });
    m_shots->setShots(m_appearance.value().shots);
    refreshPhoneButton();
    refreshTime();
    m_status->setToolTip(shareNote());
    setBarWidth(restingBarWidth());
    tickEverySecond();
}

PresenterPill::~PresenterPill() {
    // Both pending calls capture `this`, so they must not run once the pill is gone.
    m_tick.cancel();
    m_springFrame.cancel();
}

// Each call posts the next, and m_tick holds the newest, so cancelling it ends the chain. A late
// tick does not skew the time shown, which refreshTime takes from the clock.
void PresenterPill::tickEverySecond() {
    m_tick = m_presentation.executor().postAfter(Seconds(1), [this] {
        refreshTime();
        tickEverySecond();
    });
}

QString PresenterPill::elapsedText(double seconds) {
    // Negative times count as zero and fractions are dropped: 75.9 gives "1:15" and 3725 gives
    // "62:05".
    const auto whole = static_cast<long long>(std::floor(std::max(0.0, seconds)));
    return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

QString PresenterPill::shareNote() {
    // The presentation window's title between the two pieces.
    return QString::fromUtf8("Share the “") + QStringLiteral("Mirovan Presentation") +
           QString::fromUtf8(
               "” window on your call. These controls stay off the call unless you share your entire screen.");
}

// Both layouts cache their hints, so both are invalidated, the inner one first, before measuring.
// Hidden controls take no room, which makes the result follow the collapsed state.
int PresenterPill::restingBarWidth() const {
    m_status->layout()->invalidate();
    m_bar->layout()->invalidate();
    return m_bar->layout()->sizeHint().width();
}

void PresenterPill::setCollapsed(bool collapsed) {
    if (collapsed == m_collapsed)
        return;
    m_collapsed = collapsed;
    for (QWidget* control : m_expandedOnly)
        control->setVisible(!collapsed);
    m_status->setToolTip(collapsed ? QStringLiteral("Show presenter controls") : shareNote());

    // The controls take their resting places at once; the bar's edge springs to its new
    // width over them, showing or hiding what is beyond it.
    QLayout& bar = *m_bar->layout();
    // A spring cut short has left the layout disabled, so it is turned on again before the new
    // places are worked out.
    bar.setEnabled(true);
    m_status->layout()->activate();
    const int resting = restingBarWidth();
    bar.setGeometry(QRect(0, 0, resting, GlassControlBar::rowHeight));
    // From here isSpringing() is true, and setBarWidth no longer activates the layout, which would
    // squeeze the controls into each passing width.
    bar.setEnabled(false);
    m_springFrame.cancel();
    // Starting from the present width, not the old resting one, keeps a reversal in mid-spring
    // from jumping.
    m_springFrom = m_bar->width();
    m_springTo = resting;
    if (!isVisible() || desktopReducesMotion()) {
        // Enabled before the resize, so that setBarWidth lays the controls out at the final width.
        bar.setEnabled(true);
        setBarWidth(resting);
        return;
    }
    m_springStart = m_presentation.executor().now();
    springStep();
}

void PresenterPill::springStep() {
    const double t = Seconds(m_presentation.executor().now() - m_springStart).count();
    // The spring is cut off by time and lands exactly on its target, whatever the last frame's
    // progress was.
    if (t >= kSpringSeconds) {
        m_bar->layout()->setEnabled(true);
        setBarWidth(m_springTo);
        return;
    }
    // Going from 400 to 120, a progress of 0.5 gives 260; a progress above 1 would carry the width
    // past the target.
    setBarWidth(m_springFrom + (m_springTo - m_springFrom) * springProgress(t, kSpringResponse, kSpringDamping));
    m_springFrame = m_presentation.executor().postAfter(kFrame, [this] { springStep(); });
}

// The disabled layout is itself the flag, so disabling it for another reason would also hold back
// refreshTime's width changes.
bool PresenterPill::isSpringing() const { return !m_bar->layout()->isEnabled(); }

void PresenterPill::setBarWidth(double barWidth) {
    // Whole pixels, and never narrower than the row is tall: 300.4 gives a bar of 300 and, with
    // both margins, a pill of 316.
    const int width = std::max(GlassControlBar::rowHeight, static_cast<int>(std::lround(barWidth)));
    m_bar->resize(width, GlassControlBar::rowHeight);
    if (!isSpringing())
        m_bar->layout()->activate();
    setFixedSize(width + 2 * kMargin, GlassControlBar::rowHeight + 2 * kMargin);
}

// Qt holds back a hidden widget's resize event until it is shown, so widths set before then reach
// the callback late.
void PresenterPill::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_onSizeChange)
        m_onSizeChange(size());
}

void PresenterPill::refreshPhoneButton() {
    const bool present = m_presentation.isPhonePresent.get();
    const QString title =
        present ? QStringLiteral("Hide Phone (Ctrl+Alt+H)") : QStringLiteral("Show Phone (Ctrl+Alt+H)");
    // The symbol shows the present state, while the title names what a click will do.
    m_phone->setSymbol(present ? "iphone" : "iphone.slash");
    m_phone->setToolTip(title);
    m_phone->setAccessibleName(title);
}

void PresenterPill::refreshTime() {
    // The text is set before the width is measured, since the label's size feeds the hint.
    m_time->setText(elapsedText(Seconds(m_presentation.executor().now() - m_startedAt).count()));
    // A longer time ("10:00") widens the pill; the spring's own end takes care of it.
    if (!isSpringing() && restingBarWidth() != m_bar->width())
        setBarWidth(restingBarWidth());
}

}  // namespace mirovan
