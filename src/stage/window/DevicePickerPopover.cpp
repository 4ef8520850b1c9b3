/*
 * Lists the devices that can be shown and passes a click on a row to the device model. The
 * constructor builds the fixed frame and watches the model's values; a change in one of them leads
 * to rebuild(), which throws the sections away and makes them again from the model's current
 * state. Opening the popover also starts a refresh of the device list, whose handle is held until
 * the popover hides.
 */
#include "stage/window/DevicePickerPopover.h"

#include <QFrame>
#include <QPushButton>
#include <QVBoxLayout>

#include "device/viewer/AppleDevices.h"
#include "device/viewer/DeviceViewerModel.h"
#include "stage/window/DeviceOptionRow.h"
#include "stage/window/DevicePickerEmptyState.h"
#include "stage/window/DevicePickerHeader.h"
#include "stage/window/IPhoneOptionRow.h"

namespace mirovan {
namespace {

// The weak handle is taken by value, so the coroutine keeps its own copy while it is suspended.
Task<void> refresh(DeviceViewerModel::WeakModel device) {
    co_await device.lock().refreshDevices();
}

QString fromStd(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

DevicePickerPopover::DevicePickerPopover(DeviceViewerModel& device, QWidget* parent)
    : Popover(parent), m_device(device) {
    setFixedWidth(popoverWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(2);
    // An empty first widget for freshSections() to replace; it has to be in the layout before the
    // first rebuild().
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

    // The new value is ignored, since rebuild() reads everything from the model again. The
    // observers are added once the layout and m_sections exist, as rebuild() needs both.
    const auto redraw = [this](const auto&) { rebuild(); };
    AppleDevices& apple = m_device.apple();
    m_watches.push_back(m_device.devices.observe(redraw));
    m_watches.push_back(m_device.connectedSerial.observe(redraw));
    m_watches.push_back(m_device.iPhoneName.observe(redraw));
    m_watches.push_back(m_device.isShowingIPhone.observe(redraw));
    m_watches.push_back(m_device.isMirroringIPhone.observe(redraw));
    m_watches.push_back(apple.simulators.observe(redraw));
    m_watches.push_back(apple.connectedSimulatorID.observe(redraw));
    rebuild();
}

// A device that is offline or not yet approved still counts here, because only the length of the
// list is looked at.
bool DevicePickerPopover::showsEmptyState() const {
    return m_device.devices.get().empty() && !m_device.iPhoneName.get() && m_device.apple().simulators.get().empty();
}

QWidget* DevicePickerPopover::freshSections() {
    auto* sections = new QWidget(this);
    QWidget* old = m_sections;
    // replaceWidget() hands back the layout item that held the old widget, and the caller owns it.
    // The delete frees that item, not the widget.
    delete layout()->replaceWidget(old, sections);
    // A row may be the sender of the click that changed the lists: it must outlive it.
    old->hide();
    old->setParent(nullptr);
    old->deleteLater();
    m_sections = sections;
    return sections;
}

void DevicePickerPopover::rebuild() {
    // These point at rows that are about to go, so they are emptied before the old sections are
    // given up.
    m_rows.clear();
    m_simulatorRows.clear();
    m_iPhoneRow = nullptr;
    QWidget* sections = freshSections();
    auto* layout = new QVBoxLayout(sections);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    AppleDevices& apple = m_device.apple();
    const std::vector<AndroidDevice>& devices = m_device.devices.get();

    // The empty state stands in for the three device sections only; the mirroring section at the
    // end still follows it.
    if (showsEmptyState())
        layout->addWidget(new DevicePickerEmptyState(sections), 0, Qt::AlignLeft);

    if (!devices.empty()) {
        layout->addWidget(new DevicePickerHeader(QStringLiteral("Android"), {}, sections), 0, Qt::AlignLeft);
        const auto& connected = m_device.connectedSerial.get();
        for (const AndroidDevice& device : devices) {
            // The click keeps its own copy of the device, as the loop's reference points into the
            // model's list, which may have changed by the time of the click.
            auto* row = new DeviceOptionRow(device, connected == device.serial, [this, device] {
                m_device.connectAndroid(device);
                close();
            }, sections);
            layout->addWidget(row);
            m_rows.push_back(row);
        }
    }

    if (const auto& name = m_device.iPhoneName.get()) {
        if (!devices.empty())
            layout->addSpacing(6);
        layout->addWidget(new DevicePickerHeader(QStringLiteral("iPhone"), QStringLiteral("Beta"), sections), 0,
                          Qt::AlignLeft);
        // Mirroring has a row of its own below, so while it runs that row is the one marked, even
        // if isShowingIPhone is true as well.
        const bool shown = m_device.isShowingIPhone.get() && !m_device.isMirroringIPhone.get();
        m_iPhoneRow = new IPhoneOptionRow(fromStd(*name), shown, QStringLiteral("USB"), true, nullptr, [this] {
            m_device.connectIPhone();
            close();
        }, sections);
        layout->addWidget(m_iPhoneRow);
    }

    if (const auto& simulators = apple.simulators.get(); !simulators.empty()) {
        layout->addSpacing(6);
        layout->addWidget(new DevicePickerHeader(QStringLiteral("iOS Simulator"), QStringLiteral("Beta"), sections), 0,
                          Qt::AlignLeft);
        const auto& connected = apple.connectedSimulatorID.get();
        for (const SimulatorDevice& simulator : simulators) {
            // Stays empty for a simulator that is not booted. For a booted one it shuts the
            // simulator down and, unlike the rows' other actions, leaves the popover open.
            std::function<void()> shutDown;
            if (simulator.isBooted)
                shutDown = [this, simulator] { m_device.apple().shutDownSimulator(simulator); };
            auto* row = new IPhoneOptionRow(fromStd(simulator.name), connected == simulator.id,
                                            fromStd(simulator.menuTitle()), false, std::move(shutDown),
                                            [this, simulator] {
                                                m_device.connectSimulator(simulator);
                                                close();
                                            },
                                            sections);
            layout->addWidget(row);
            m_simulatorRows.push_back(row);
        }
    }

    // Always offered; where this computer has no iPhone Mirroring, the row says why and
    // cannot be chosen, so it never takes the stage from a working phone.
    const bool canMirror = apple.isMirroringAvailable();
    layout->addSpacing(6);
    layout->addWidget(new DevicePickerHeader(QStringLiteral("iPhone Mirroring"), QStringLiteral("Beta"), sections), 0,
                      Qt::AlignLeft);
    m_mirroringRow = new IPhoneOptionRow(
        QStringLiteral("iPhone Mirroring"), m_device.isMirroringIPhone.get(),
        canMirror ? QStringLiteral("Click to tap \u00B7 macOS 15+") : QString::fromUtf8(mirroringUnavailableDetail),
        false, nullptr,
        [this] {
            m_device.connectMirroring();
            close();
        },
        sections);
    m_mirroringRow->setEnabled(canMirror);
    layout->addWidget(m_mirroringRow);
    // A child added to a widget already on screen starts out hidden, and a layout leaves hidden
    // widgets out of its size, so show() has to come before adjustSize(). The rebuild in the
    // constructor skips both, as the popover is not visible yet.
    if (isVisible()) {
        sections->show();
        adjustSize();
    }
}

void DevicePickerPopover::showEvent(QShowEvent* event) {
    Popover::showEvent(event);
    // Runs on each showing. If the refresh changes a watched list, the rows follow through the
    // observers, not through a result awaited here.
    m_refresh = spawn(m_device.mainExecutor(), refresh(m_device.weak()));
}

void DevicePickerPopover::hideEvent(QHideEvent* event) {
    m_refresh.reset();
    Popover::hideEvent(event);
}

}  // namespace mirovan
