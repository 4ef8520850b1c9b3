/*
 * Turns the device viewer's state into the toolbar button's dot, title and tooltip, and opens the
 * device picker on a click. Two separate paths feed the button: the connection state goes through
 * DeviceStatusText::of to showState, while three other observables lead to showKind, which decides
 * the badge afresh from the model each time. The picker is built on the first click that needs it
 * and then reused.
 */
#include "stage/window/DeviceStatusView.h"

#include <QPalette>
#include <QTextDocument>

#include "device/viewer/AppleDevices.h"
#include "stage/window/DevicePickerPopover.h"
#include "ui/ViewOnlyBadge.h"

namespace mirovan {
namespace {

const QColor kOrange(255, 149, 0);
const QColor kGreen(52, 199, 89);
const QColor kRed(255, 59, 48);
const QString kLooking = QStringLiteral("Looking for a phone");
const QString kConnectOverUSB = QStringLiteral("Connect an Android phone over USB");

}  // namespace

DeviceStatusText DeviceStatusText::of(const DeviceViewerModel::State& state, const QPalette& palette) {
    using Kind = DeviceViewerModel::State::Kind;
    const QString text = QString::fromStdString(state.text());
    switch (state.kind()) {
    case Kind::connecting: return {kOrange, QStringLiteral("Connecting"), text};
    // While streaming, the state's own text is the title; connecting and failed put it in the
    // tooltip under a fixed title.
    case Kind::streaming: return {kGreen, text, QStringLiteral("Connected over USB")};
    case Kind::failed: return {kRed, QStringLiteral("Can't connect"), text};
    case Kind::idle: return {palette.color(QPalette::PlaceholderText), kLooking, kConnectOverUSB};
    case Kind::searching: return {kOrange, kLooking, kConnectOverUSB};
    case Kind::waiting:
        return {kOrange, QStringLiteral("Connect a phone"),
                QStringLiteral("Android: plug in with USB debugging on.\n"
                               "iPhone: plug in, tap Trust, pick it in the menu.")};
    }
    return {};
}

DeviceStatusView::DeviceStatusView(DeviceViewerModel& device, QWidget* parent)
    : ChooserButton(7, parent), m_device(device), m_viewOnly(new ViewOnlyBadge) {
    setObjectName(QStringLiteral("deviceStatus"));
    m_viewOnly->hide();
    setAccessory(m_viewOnly);
    connect(this, &QAbstractButton::clicked, this, [this] { togglePicker(); });
    m_connections.push_back(
        m_device.state.subscribe([this](const DeviceViewerModel::State& state) { showState(state); }));
    m_connections.push_back(m_device.isShowingIPhone.observe([this](bool) { showKind(); }));
    m_connections.push_back(m_device.isMirroringIPhone.observe([this](bool) { showKind(); }));
    m_connections.push_back(m_device.apple().connectedSimulatorID.observe([this](const auto&) { showKind(); }));
    // Sets the badge from the values the model holds now, without waiting for one of them to
    // change.
    showKind();
}

// Defined here, where DevicePickerPopover is a complete type: the header only forward-declares it,
// and unique_ptr needs the full type to delete it.
DeviceStatusView::~DeviceStatusView() = default;

bool DeviceStatusView::isPresented() const {
    return m_picker && m_picker->isVisible();
}

void DeviceStatusView::showState(const DeviceViewerModel::State& state) {
    const DeviceStatusText text = DeviceStatusText::of(state, palette());
    setDotColor(text.dot);
    setLabel(text.title);
    // Failure sentences and device names come from outside: never markup.
    setToolTip(Qt::convertFromPlainText(text.help, Qt::WhiteSpaceNormal));
}

bool DeviceStatusView::showsViewOnlyBadge(const DeviceViewerModel& device) {
    // All three must agree: with isShowingIPhone true, a set simulator ID alone is enough to take
    // the badge away.
    return device.isShowingIPhone.get() && !device.isMirroringIPhone.get() &&
           !device.apple().connectedSimulatorID.get();
}

void DeviceStatusView::showKind() { showAccessory(showsViewOnlyBadge(m_device)); }

void DeviceStatusView::togglePicker() {
    if (isPresented()) {
        m_picker->close();
        return;
    }
    // The unique_ptr member is destroyed before the QWidget base deletes its children, so the
    // popover is freed once even though this view is its parent.
    if (!m_picker)
        m_picker = std::make_unique<DevicePickerPopover>(m_device, this);
    m_picker->showBelow(this);
}

}  // namespace mirovan
