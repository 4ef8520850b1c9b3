#include "ui/PermissionGuide.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include "services/CameraAccess.h"
#include "ui/PlainLabel.h"

namespace mirovan {
namespace {

constexpr int kPanelWidth = 460;
constexpr int kBottomMargin = 36;


}  // namespace

PermissionTexts permissionTexts(SystemPermission permission) {
    switch (permission) {
    case SystemPermission::camera:
        return {QStringLiteral("Let your account open the camera to allow Camera."),
                QStringLiteral("Mirovan needs it to show your face in the camera bubble."),
                QStringLiteral("Add your account to the \u201Cvideo\u201D group, or ask whoever runs this computer "
                               "to, then sign in again.")};
    }
    return {};
}

PermissionGuide::PermissionGuide(GrantCheck isGranted) : m_isGranted(std::move(isGranted)) {
    m_timer.setInterval(kPollIntervalMs);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
}

PermissionGuide::~PermissionGuide() { delete m_panel.data(); }

PermissionGuide& PermissionGuide::shared() {
    // Never destroyed: its timer and panel must not outlive the application object.
    static PermissionGuide* const guide = new PermissionGuide([](SystemPermission permission) {
        switch (permission) {
        case SystemPermission::camera:
            return cameraAccess() != CameraAccess::denied;
        }
        return true;
    });
    return *guide;
}

void PermissionGuide::guide(SystemPermission permission, std::function<void()> completion) {
    close();
    m_permission = permission;
    m_completion = std::move(completion);
    // No settings page grants a device permission, so none is opened.
    show(permission);
    m_timer.start();
}

void PermissionGuide::whenGranted(SystemPermission permission, std::function<void()> action) {
    if (m_isGranted(permission))
        action();
    else
        guide(permission, std::move(action));
}

void PermissionGuide::close() {
    m_timer.stop();
    // Later: the close button that asks for it sits on the panel.
    if (m_panel) {
        m_panel->hide();
        m_panel->deleteLater();
        m_panel = nullptr;
    }
    m_permission.reset();
    m_completion = nullptr;
}

void PermissionGuide::poll() {
    if (!m_permission || !m_isGranted(*m_permission))
        return;
    std::function<void()> completion = std::move(m_completion);
    close();
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->windowType() == Qt::Window && window->isVisible()) {
            window->raise();
            window->activateWindow();
            break;
        }
    if (completion)
        completion();
}

void PermissionGuide::show(SystemPermission permission) {
    const PermissionTexts texts = permissionTexts(permission);
    auto* panel = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    panel->setObjectName(QStringLiteral("permissionGuide"));
    panel->setAttribute(Qt::WA_ShowWithoutActivating);
    panel->setFixedWidth(kPanelWidth);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    QLabel* instruction = wrappedPlainLabel(texts.instruction, panel);
    QFont bold = instruction->font();
    bold.setBold(true);
    instruction->setFont(bold);
    lines->addWidget(instruction);
    QLabel* reason = wrappedPlainLabel(texts.reason, panel);
    QPalette secondary = reason->palette();
    secondary.setColor(QPalette::WindowText, secondary.color(QPalette::PlaceholderText));
    reason->setPalette(secondary);
    lines->addWidget(reason);
    header->addLayout(lines, 1);
    header->addSpacing(8);
    auto* closeButton = new QToolButton(panel);
    closeButton->setObjectName(QStringLiteral("closeGuide"));
    closeButton->setText(QStringLiteral("\u2715"));
    closeButton->setToolTip(QStringLiteral("Close"));
    closeButton->setAutoRaise(true);
    header->addWidget(closeButton, 0, Qt::AlignTop);
    column->addLayout(header);

    QLabel* how = wrappedPlainLabel(texts.how, panel);
    how->setPalette(secondary);
    column->addWidget(how);

    QObject::connect(closeButton, &QToolButton::clicked, panel, [this] { close(); });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), panel);
    QObject::connect(escape, &QShortcut::activated, panel, [this] { close(); });

    panel->adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect visible = screen->availableGeometry();
        panel->move(visible.center().x() - panel->width() / 2, visible.bottom() + 1 - kBottomMargin - panel->height());
    }
    panel->show();
    panel->raise();
    m_panel = panel;
}

}  // namespace mirovan
