#include "presenting/FloatingControlPanel.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include "model/look/AppearanceSettings.h"
#include "presenting/FloatingSurface.h"
#include "ui/SymbolIcons.h"

namespace mirovan {

namespace {

constexpr int kMargin = 8;
constexpr double kBarRadius = 12;

QToolButton* barButton(QWidget* parent, const char* symbol, const QString& title) {
    auto* button = new QToolButton(parent);
    button->setIcon(symbolIcon(symbol));
    button->setToolTip(title);
    button->setAccessibleName(title);
    button->setAutoRaise(true);
    button->setIconSize(QSize(18, 18));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    line->setFixedWidth(1);
    return line;
}

// Closes with a click outside, as a popover does, and tells its opener.
class SettingsPopover : public QWidget {
public:
    SettingsPopover(std::unique_ptr<QWidget> content, std::function<void()> onClose)
        : QWidget(nullptr, Qt::Popup), m_onClose(std::move(onClose)) {
        setAttribute(Qt::WA_DeleteOnClose);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content.release());
    }

protected:
    void hideEvent(QHideEvent* event) override {
        QWidget::hideEvent(event);
        if (m_onClose)
            std::exchange(m_onClose, nullptr)();
    }

private:
    std::function<void()> m_onClose;
};

}  // namespace

FloatingControlPanel::FloatingControlPanel(AppearanceSettings& appearance, FloatingControlActions actions,
                                           std::function<std::unique_ptr<QWidget>()> settings)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::NoDropShadowWindowHint),
      m_appearance(appearance),
      m_actions(std::move(actions)),
      m_makeSettings(std::move(settings)) {
    setWindowTitle(QStringLiteral("Mirovan"));
    const FloatingSurface surface = currentFloatingSurface();
    prepareFloatingWindow(*this, surface);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kMargin + 6, kMargin + 4, kMargin + 6, kMargin + 4);
    row->setSpacing(2);
    m_stop = barButton(this, "stop.fill", QStringLiteral("Stop Presenting (Ctrl+Shift+D)"));
    m_smaller = barButton(this, "minus", QStringLiteral("Smaller (Ctrl+\u2212)"));
    m_bigger = barButton(this, "plus", QStringLiteral("Bigger (Ctrl+=)"));
    m_camera = barButton(this, "person.crop.circle", {});
    m_camera->setCheckable(true);
    m_onTop = barButton(this, "pin", QStringLiteral("Always on Top"));
    m_onTop->setCheckable(true);
    m_settings = barButton(this, "slider.horizontal.3", QStringLiteral("Settings"));
    m_settings->setCheckable(true);
    row->addWidget(m_stop);
    row->addWidget(divider(this));
    row->addWidget(m_smaller);
    row->addWidget(m_bigger);
    row->addWidget(divider(this));
    row->addWidget(m_camera);
    row->addWidget(m_onTop);
    row->addWidget(m_settings);

    connect(m_stop, &QToolButton::clicked, this, [this] { m_actions.backToStage(); });
    connect(m_smaller, &QToolButton::clicked, this, [this] { m_actions.zoomOut(); });
    connect(m_bigger, &QToolButton::clicked, this, [this] { m_actions.zoomIn(); });
    connect(m_camera, &QToolButton::clicked, this,
            [this] { m_appearance.update([](Appearance& look) { look.recordsWebcam = !look.recordsWebcam; }); });
    connect(m_onTop, &QToolButton::clicked, this, [this] { m_actions.toggleAlwaysOnTop(); });
    connect(m_settings, &QToolButton::clicked, this, [this] { toggleSettings(); });
    m_lookWatch = m_appearance.observe([this](const Appearance&) { showLook(); });
    showLook();
    resize(sizeHint());
    if (surface == FloatingSurface::shaped) {
        QPainterPath bar;
        bar.addRoundedRect(QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin), kBarRadius, kBarRadius);
        setMask(QRegion(bar.toFillPolygon().toPolygon()));
    }
}

FloatingControlPanel::~FloatingControlPanel() { delete m_popover.data(); }

void FloatingControlPanel::showLook() {
    const Appearance& look = m_appearance.value();
    const QString camera = look.recordsWebcam ? QStringLiteral("Hide Camera") : QStringLiteral("Show Camera");
    m_camera->setToolTip(camera);
    m_camera->setAccessibleName(camera);
    m_camera->setChecked(look.recordsWebcam);
    m_onTop->setChecked(look.alwaysOnTop);
}

void FloatingControlPanel::toggleSettings() {
    if (m_popover) {
        m_popover->close();
        return;
    }
    auto* popover = new SettingsPopover(m_makeSettings(), [self = QPointer<FloatingControlPanel>(this)] {
        if (self)
            self->m_settings->setChecked(false);
    });
    m_popover = popover;
    m_settings->setChecked(true);
    popover->adjustSize();
    // Hangs below the button, its arrow edge at the top.
    const QPoint anchor = m_settings->mapToGlobal(QPoint(m_settings->width() / 2, m_settings->height()));
    popover->move(anchor.x() - popover->width() / 2, anchor.y() + 4);
    popover->show();
}

void FloatingControlPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath bar;
    bar.addRoundedRect(QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin), kBarRadius, kBarRadius);
    QColor fill = palette().color(QPalette::Window);
    fill.setAlphaF(0.94f);
    painter.fillPath(bar, fill);
    painter.setPen(QColor(0, 0, 0, 40));
    painter.drawPath(bar);
}

void FloatingControlPanel::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    if (QWindow* handle = windowHandle(); handle && handle->startSystemMove())
        return;
    m_dragOffset = event->globalPosition().toPoint() - pos();
}

void FloatingControlPanel::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragOffset)
        move(event->globalPosition().toPoint() - *m_dragOffset);
}

void FloatingControlPanel::mouseReleaseEvent(QMouseEvent*) { m_dragOffset.reset(); }

}  // namespace mirovan
