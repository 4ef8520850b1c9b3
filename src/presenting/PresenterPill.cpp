#include "presenting/PresenterPill.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScreen>
#include <QWindow>

#include <cmath>

#include "model/look/AppearanceSettings.h"
#include "presenting/PresenterLiveDot.h"
#include "stage/model/StageModel.h"
#include "ui/GlassControlBar.h"

namespace mirovan {
namespace {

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
    bool hitButton(const QPoint& pos) const override {
        QPainterPath capsule;
        const double radius = height() / 2.0;
        capsule.addRoundedRect(QRectF(rect()), radius, radius);
        return capsule.contains(QPointF(pos));
    }
};

// The layout sizes the pill to its controls (collapsing, a longer time, the phone's other
// title) from its top-left corner; this keeps it growing and shrinking about its middle
// instead, wherever it was dragged, its top edge staying.
class KeepsHorizontalCentre : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* pill = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Resize && pill->isVisible()) {
            const int before = static_cast<QResizeEvent*>(event)->oldSize().width();
            const int grown = pill->width() - before;
            if (before > 0 && grown != 0)
                pill->move(pill->x() - grown / 2, pill->y());
        }
        return false;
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

PresenterPill::PresenterPill(StageModel& presentation, AppearanceSettings& appearance, std::function<void()> onStop,
                             FloatingSurface surface)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus |
                           Qt::NoDropShadowWindowHint),
      m_presentation(presentation),
      m_appearance(appearance),
      m_onStop(std::move(onStop)),
      m_surface(surface),
      m_startedAt(presentation.executor().now()) {
    setWindowTitle(QStringLiteral("Mirovan Presenter Controls"));
    // Showing it must not take the keyboard from the call or the presentation window.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    prepareFloatingWindow(*this, m_surface);
    setPalette(pillPalette(palette()));
    installEventFilter(new KeepsHorizontalCentre(this));

    auto* margin = new QHBoxLayout(this);
    margin->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    margin->setSizeConstraint(QLayout::SetFixedSize);
    m_bar = new GlassControlBar(Qt::Horizontal, this);
    margin->addWidget(m_bar);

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
    connect(m_status, &QAbstractButton::clicked, this, [this] { setCollapsed(!m_collapsed); });

    m_zoom = new ControlBarButton(QStringLiteral("Zoom (Ctrl+Alt+Z)"), "plus.magnifyingglass");
    connect(m_zoom, &QAbstractButton::clicked, this,
            [this] { m_presentation.perform(StageCommand::simple(StageCommand::Kind::toggleZoom)); });
    m_phone = new ControlBarButton({}, "iphone");
    connect(m_phone, &QAbstractButton::clicked, this, [this] { m_presentation.togglePhone(); });
    m_shots = new ControlBarButton({}, "rectangle.stack");
    m_shots->setAccessibleName(QStringLiteral("Shots"));
    m_shotsMenu = new QMenu(this);
    connect(m_shots, &QAbstractButton::clicked, this, [this] { popUpShots(); });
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
    for (QWidget* control : {static_cast<QWidget*>(firstDivider), static_cast<QWidget*>(m_zoom),
                             static_cast<QWidget*>(m_phone), static_cast<QWidget*>(m_shots),
                             static_cast<QWidget*>(secondDivider), static_cast<QWidget*>(m_collapse),
                             static_cast<QWidget*>(m_stop)}) {
        control->setFocusPolicy(Qt::NoFocus);
        m_bar->addItem(control);
    }
    m_expandedOnly = {m_word, firstDivider, m_zoom, m_phone, m_shots, secondDivider, m_collapse, m_stop};

    m_phoneWatch = m_presentation.isPhonePresent.observe([this](bool) { refreshPhoneButton(); });
    m_lookWatch = m_appearance.observe([this](const Appearance&) { refreshShots(); });
    refreshPhoneButton();
    refreshShots();
    setCollapsed(false);
    refreshTime();
    tickEverySecond();
}

PresenterPill::~PresenterPill() { m_tick.cancel(); }

void PresenterPill::tickEverySecond() {
    m_tick = m_presentation.executor().postAfter(Seconds(1), [this] {
        refreshTime();
        tickEverySecond();
    });
}

QString PresenterPill::elapsedText(double seconds) {
    const auto whole = static_cast<long long>(std::floor(std::max(0.0, seconds)));
    return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

QString PresenterPill::shareNote() const {
    return QStringLiteral("Share the \u201C") + QStringLiteral("Mirovan Presentation") +
           QStringLiteral("\u201D window on your call. These controls stay off the call unless you share your "
                          "entire screen.");
}

void PresenterPill::setCollapsed(bool collapsed) {
    m_collapsed = collapsed;
    for (QWidget* control : m_expandedOnly)
        control->setVisible(!collapsed);
    m_status->setToolTip(collapsed ? QStringLiteral("Show presenter controls") : shareNote());
    adjustSize();
}

void PresenterPill::refreshPhoneButton() {
    const bool present = m_presentation.isPhonePresent.get();
    const QString title = present ? QStringLiteral("Hide Phone (Ctrl+Alt+H)") : QStringLiteral("Show Phone (Ctrl+Alt+H)");
    m_phone->setSymbol(present ? "iphone" : "iphone.slash");
    m_phone->setToolTip(title);
    m_phone->setAccessibleName(title);
}

void PresenterPill::refreshShots() {
    m_shotsMenu->clear();
    const auto& shots = m_appearance.value().shots;
    for (size_t i = 0; i < shots.size(); ++i) {
        if (!shots[i])
            continue;
        const int number = static_cast<int>(i) + 1;
        QAction* entry = m_shotsMenu->addAction(QStringLiteral("Shot %1").arg(number));
        // The menu's own check mark marks the shot last applied or saved.
        entry->setCheckable(true);
        entry->setChecked(m_presentation.activeShot.get() == number);
        connect(entry, &QAction::triggered, this,
                [this, number] { m_presentation.perform(StageCommand::shot(number)); });
    }
    const bool any = !m_shotsMenu->isEmpty();
    m_shots->setEnabled(any);
    m_shots->setToolTip(any ? QStringLiteral("Recall a shot") : QStringLiteral("Save shots in the inspector to recall them here"));
}

QMenu& PresenterPill::shotsMenu() {
    refreshShots();
    return *m_shotsMenu;
}

void PresenterPill::popUpShots() {
    refreshShots();
    if (m_shotsMenu->isEmpty())
        return;
    m_shotsMenu->popup(m_shots->mapToGlobal(QPoint(0, m_shots->height())));
}

void PresenterPill::refreshTime() {
    m_time->setText(elapsedText(Seconds(m_presentation.executor().now() - m_startedAt).count()));
}

void PresenterPill::showOn(QScreen* screen) {
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Polished first, so that the width it is centred with is the one it shows with.
    ensurePolished();
    adjustSize();
    const QRect area = screen->availableGeometry();
    move(area.center().x() - width() / 2, area.top() + kTopGap);
    show();
    applyRegion();
}

void PresenterPill::applyRegion() {
    // Only the capsule shows and takes the pointer; the margin around it is the desktop's.
    QPainterPath capsule;
    const QRectF bar = QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
    capsule.addRoundedRect(bar, bar.height() / 2, bar.height() / 2);
    setFloatingRegion(*this, m_surface, QRegion(capsule.toFillPolygon().toPolygon()));
}

void PresenterPill::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applyRegion();
}

void PresenterPill::mousePressEvent(QMouseEvent* event) {
    // Dragging the pill anywhere but on a button moves it.
    if (event->button() == Qt::LeftButton && windowHandle()) {
        windowHandle()->startSystemMove();
        return;
    }
    QWidget::mousePressEvent(event);
}

}  // namespace mirovan
