#include "stage/window/DevicePickerPopover.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "device/viewer/DeviceViewerModel.h"
#include "stage/window/DeviceOptionRow.h"
#include "ui/SymbolIcons.h"

namespace mirovan {
namespace {

Task<void> refresh(DeviceViewerModel::WeakModel device) {
    co_await device.lock().refreshDevices();
}

QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QWidget* header(const QString& title, QWidget* parent) {
    auto* label = plainLabel(title, parent);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 0.92);
    label->setFont(font);
    label->setForegroundRole(QPalette::PlaceholderText);
    label->setContentsMargins(10, 4, 10, 2);
    return label;
}

QWidget* hint(std::string_view symbol, const QString& title, const QString& detail, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* icon = new QLabel(row);
    icon->setPixmap(symbolPixmap(symbol, 14, row->palette().color(QPalette::PlaceholderText), row->devicePixelRatioF()));
    icon->setFixedWidth(18);
    icon->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    layout->addWidget(icon, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(1);
    column->addWidget(plainLabel(title, row));
    auto* text = plainLabel(detail, row);
    text->setWordWrap(true);
    text->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(text);
    layout->addLayout(column, 1);
    return row;
}

QWidget* emptyState(QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(10, 6, 10, 4);
    layout->setSpacing(10);
    auto* title = plainLabel(QStringLiteral("Connect a phone"), box);
    QFont font = title->font();
    font.setBold(true);
    title->setFont(font);
    layout->addWidget(title);
    layout->addWidget(hint("smartphone", QStringLiteral("Android"),
                           QStringLiteral("Plug in with a cable and turn on USB debugging in Developer options."),
                           box));
    return box;
}

}  // namespace

DevicePickerPopover::DevicePickerPopover(DeviceViewerModel& device, QWidget* parent)
    : Popover(parent), m_device(device) {
    setFixedWidth(popoverWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(2);
    m_sections = new QWidget(this);
    layout->addWidget(m_sections);

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    layout->addSpacing(4);
    layout->addWidget(divider);
    layout->addSpacing(4);
    auto* reconnect = new QPushButton(QStringLiteral("Reconnect"), this);
    reconnect->setFlat(true);
    reconnect->setObjectName(QStringLiteral("reconnect"));
    layout->addWidget(reconnect, 0, Qt::AlignLeft);
    connect(reconnect, &QPushButton::clicked, this, [this] {
        m_device.retryConnection();
        close();
    });

    m_watches.push_back(m_device.devices.observe([this](const auto&) { rebuild(); }));
    m_watches.push_back(m_device.connectedSerial.observe([this](const auto&) { rebuild(); }));
    rebuild();
}

bool DevicePickerPopover::showsEmptyState() const {
    return m_device.devices.get().empty();
}

void DevicePickerPopover::rebuild() {
    m_rows.clear();
    delete m_sections->layout();
    for (QWidget* child : m_sections->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        child->deleteLater();
    auto* layout = new QVBoxLayout(m_sections);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    if (showsEmptyState()) {
        layout->addWidget(emptyState(m_sections));
    } else {
        layout->addWidget(header(QStringLiteral("Android"), m_sections), 0, Qt::AlignLeft);
        const auto& connected = m_device.connectedSerial.get();
        for (const AndroidDevice& device : m_device.devices.get()) {
            auto* row = new DeviceOptionRow(device, connected == device.serial, m_sections);
            connect(row, &QAbstractButton::clicked, this, [this, device] {
                m_device.connectAndroid(device);
                close();
            });
            layout->addWidget(row);
            m_rows.push_back(row);
        }
    }
    if (isVisible())
        adjustSize();
}

void DevicePickerPopover::showEvent(QShowEvent* event) {
    Popover::showEvent(event);
    m_refresh = spawn(m_device.mainExecutor(), refresh(m_device.weak()));
}

void DevicePickerPopover::hideEvent(QHideEvent* event) {
    m_refresh.reset();
    Popover::hideEvent(event);
}

}  // namespace mirovan
