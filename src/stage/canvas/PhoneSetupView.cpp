#include "stage/canvas/PhoneSetupView.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "device/viewer/DeviceViewerModel.h"
#include "stage/canvas/PhoneSetupDetail.h"
#include "stage/canvas/PhoneSetupRow.h"
#include "stage/canvas/ServerFileNotice.h"
#include "ui/CrossFadeSlot.h"

namespace mirovan {

PhoneSetupView::PhoneSetupView(DeviceViewerModel& device, std::function<void()> onDone, QWidget* parent)
    : QWidget(parent), device(device), m_onDone(std::move(onDone)) {
    setFixedSize(760, 520);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* sidebar = new QWidget(this);
    sidebar->setFixedWidth(250);
    sidebar->setAutoFillBackground(true);
    sidebar->setBackgroundRole(QPalette::AlternateBase);
    auto* rows = new QVBoxLayout(sidebar);
    rows->setContentsMargins(16, 16, 16, 16);
    rows->setSpacing(6);
    for (AndroidSetupStep step : {AndroidSetupStep::plugIn, AndroidSetupStep::enableDebugging,
                                  AndroidSetupStep::allowComputer}) {
        m_rows.push_back(new PhoneSetupRow(step, device.mainExecutor(), sidebar));
        rows->addWidget(m_rows.back());
    }
    rows->addStretch();
    layout->addWidget(sidebar);

    auto* pane = new QWidget(this);
    auto* detailColumn = new QVBoxLayout(pane);
    detailColumn->setContentsMargins(28, 28, 28, 28);
    // Below every step: a phone that is ready still needs the server file to stream.
    m_serverFile = new ServerFileNotice(device, pane);
    detailColumn->addWidget(m_serverFile);
    m_detailSlot = std::make_unique<CrossFadeSlot>(*detailColumn, 0, 1, device.mainExecutor(),
                                                   PhoneSetupDetail::response, PhoneSetupDetail::damping);
    layout->addWidget(pane, 1);

    // Each value is handed over at once, so the first of them builds the detail.
    const auto follows = [this](const auto&) { follow(); };
    m_watches.push_back(device.pluggedBrand.subscribe(follows));
    m_watches.push_back(device.devices.subscribe(follows));
    m_watches.push_back(device.deviceModel.observe([this](const auto&) {
        // The ready phone's name is no new step: it shows at once.
        if (m_detail && !m_current)
            rebuildDetail(false);
    }));
}

PhoneSetupView::~PhoneSetupView() = default;

bool PhoneSetupView::isFading() const { return m_detailSlot->isFading(); }

void PhoneSetupView::follow() {
    const auto step = currentAndroidSetupStep(device.pluggedBrand.get().has_value(), device.devices.get());
    if (m_detail && step == m_current)
        return;
    m_current = step;
    for (PhoneSetupRow* row : m_rows)
        row->follow(m_current);
    // The first step shows at once; each later one springs in.
    rebuildDetail(m_detail != nullptr);
}

void PhoneSetupView::rebuildDetail(bool animates) {
    // The pane before goes with everything in it (its nested rows hold widgets too), at
    // once or after its fade. No handler of its own widgets calls this.
    PhoneSetupDetail* before = m_detail;
    m_detail = new PhoneSetupDetail(m_current, device.pluggedBrand.get(), device.deviceModel.get(), m_onDone,
                                    device.mainExecutor());
    if (animates && before)
        m_detail->replaceSymbolOf(*before);
    m_detailSlot->show(m_detail, animates);
}

}  // namespace mirovan
