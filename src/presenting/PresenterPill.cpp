#include "presenting/PresenterPill.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QToolButton>
#include <QWindow>

#include <cmath>

#include "model/look/AppearanceSettings.h"
#include "stage/model/StageModel.h"
#include "presenting/PresenterLiveDot.h"
#include "ui/SymbolIcons.h"

namespace mirovan {
namespace {

QToolButton* barButton(const char* symbol, const QString& title, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setIcon(symbolIcon(symbol));
    button->setToolTip(title);
    button->setAccessibleName(title);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(34, 34);
    return button;
}

QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFixedHeight(20);
    return line;
}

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

}  // namespace

PresenterPill::PresenterPill(StageModel& presentation, AppearanceSettings& appearance,
                             std::function<void()> onStop)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      m_presentation(presentation),
      m_appearance(appearance),
      m_onStop(std::move(onStop)),
      m_startedAt(presentation.executor().now()) {
    setWindowTitle(QStringLiteral("Mirovan Presenter Controls"));
    // Showing it must not take the keyboard from the call or the presentation window.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    installEventFilter(new KeepsHorizontalCentre(this));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kMargin + 6, kMargin + 5, kMargin + 6, kMargin + 5);
    row->setSpacing(4);
    row->setSizeConstraint(QLayout::SetFixedSize);

    m_status = new QToolButton(this);
    m_status->setAutoRaise(true);
    m_status->setFocusPolicy(Qt::NoFocus);
    auto* status = new QHBoxLayout(m_status);
    status->setContentsMargins(10, 5, 10, 5);
    status->setSpacing(8);
    // A tool button knows nothing of a layout inside it: the layout sizes it.
    status->setSizeConstraint(QLayout::SetFixedSize);
    m_dot = new PresenterLiveDot(m_status);
    m_word = new QLabel(QStringLiteral("Presenting"), m_status);
    QFont wordFont = m_word->font();
    wordFont.setPointSize(13);
    wordFont.setWeight(QFont::DemiBold);
    m_word->setFont(wordFont);
    m_time = new QLabel(m_status);
    QFont timeFont = m_time->font();
    timeFont.setPointSize(13);
    timeFont.setWeight(QFont::Medium);
    timeFont.setStyleHint(QFont::Monospace);
    m_time->setFont(timeFont);
    status->addWidget(m_dot);
    status->addWidget(m_word);
    status->addWidget(m_time);
    connect(m_status, &QToolButton::clicked, this, [this] { setCollapsed(!m_collapsed); });
    row->addWidget(m_status);

    QToolButton* zoom = barButton("plus.magnifyingglass", QStringLiteral("Zoom (Ctrl+Alt+Z)"), this);
    connect(zoom, &QToolButton::clicked, this,
            [this] { m_presentation.perform(StageCommand::simple(StageCommand::Kind::toggleZoom)); });
    m_phone = barButton("iphone", {}, this);
    connect(m_phone, &QToolButton::clicked, this, [this] { m_presentation.togglePhone(); });
    m_shots = barButton("rectangle.stack", {}, this);
    m_shots->setAccessibleName(QStringLiteral("Shots"));
    m_shotsMenu = new QMenu(m_shots);
    m_shots->setMenu(m_shotsMenu);
    m_shots->setPopupMode(QToolButton::InstantPopup);
    m_shots->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    connect(m_shotsMenu, &QMenu::aboutToShow, this, [this] { refreshShots(); });
    QToolButton* collapse = barButton("chevron.compact.left", QStringLiteral("Collapse"), this);
    connect(collapse, &QToolButton::clicked, this, [this] { setCollapsed(true); });
    m_stop = barButton("stop.fill", QStringLiteral("Stop Presenting"), this);
    m_stop->setStyleSheet(QStringLiteral("QToolButton { color: red; }"));
    connect(m_stop, &QToolButton::clicked, this, [this] {
        if (m_onStop)
            m_onStop();
    });
    m_expandedOnly = {m_word, divider(this), zoom, m_phone, m_shots, divider(this), collapse, m_stop};
    for (QWidget* control : std::vector<QWidget*>(m_expandedOnly.begin() + 1, m_expandedOnly.end()))
        row->addWidget(control);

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
    fitToContent();
}

void PresenterPill::refreshPhoneButton() {
    const bool present = m_presentation.isPhonePresent.get();
    const QString title = present ? QStringLiteral("Hide Phone (Ctrl+Alt+H)") : QStringLiteral("Show Phone (Ctrl+Alt+H)");
    m_phone->setIcon(symbolIcon(present ? "iphone" : "iphone.slash"));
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
}

void PresenterPill::fitToContent() { adjustSize(); }

void PresenterPill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(255, 255, 255, 40), 1));
    painter.setBrush(QColor(30, 30, 32, 235));
    const QRectF bar = QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
    painter.drawRoundedRect(bar, bar.height() / 2, bar.height() / 2);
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
