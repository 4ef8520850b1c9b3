/*
 * Shows read-only facts about the connected iPhone, taken from the device model's video size and
 * mirroring flag. A change of either runs refresh(), which sets all the values again, so the
 * control row and the footer always describe the same kind of connection.
 */
#include "stage/inspector/IPhoneSection.h"

#include <QHBoxLayout>
#include <QLabel>

#include "device/viewer/DeviceViewerModel.h"
#include "model/phone/IPhoneDisplay.h"
#include "stage/inspector/SectionHost.h"
#include "ui/ViewOnlyBadge.h"

namespace mirovan {
namespace {

// The footer while isMirroringIPhone is true, when clicks reach the phone.
constexpr const char* kMirroringFooter =
    "Mirovan shows the iPhone Mirroring window and clicks into it for you, so taps get zooms and indicators. "
    "Clicking needs Accessibility access for Mirovan.";
// The footer for the other case, next to the view-only badge.
constexpr const char* kCableFooter =
    "Mirovan mirrors the iPhone screen over the cable but can't tap it. Use the iPhone itself to interact, or pick "
    "iPhone Mirroring to click. Cues, animation speed and screen profiles are Android only.";

}  // namespace

IPhoneSection::IPhoneSection(DeviceViewerModel& device, QWidget* parent) : InspectorPart(parent), m_device(device) {
    m_section = hostSection(this, "iPhone");
    m_model = new QLabel(m_section);
    m_section->addRow("Model", m_model);
    m_resolution = new QLabel(m_section);
    m_section->addRow("Resolution", m_resolution);
    // The label and the badge share one form row. Both are made once and refresh() shows one of
    // them, so the row itself never has to be rebuilt.
    auto* control = new QWidget(m_section);
    auto* row = new QHBoxLayout(control);
    row->setContentsMargins(0, 0, 0, 0);
    m_control = new QLabel(QStringLiteral("Click to tap"), control);
    m_viewOnly = new ViewOnlyBadge(control);
    row->addWidget(m_control);
    row->addWidget(m_viewOnly);
    row->addStretch(1);
    m_section->addRow("Control", control);
    m_connections.push_back(device.videoSize.observe([this](const auto&) { refresh(); }));
    m_connections.push_back(device.isMirroringIPhone.observe([this](bool) { refresh(); }));
    // Fills the labels and picks the footer at construction, without waiting for the first change
    // in the model.
    refresh();
}

QString IPhoneSection::footerText() const { return m_section->footer()->text(); }

void IPhoneSection::refresh() {
    const Size size = m_device.videoSize.get();
    const bool mirroring = m_device.isMirroringIPhone.get();
    // The model is worked out from the picture's size alone, so the name is that of the display
    // matching the video.
    m_model->setText(QString::fromStdString(IPhoneDisplay::forVideoSize(size.width, size.height).name));
    // Whole pixels, the fraction dropped.
    m_resolution->setText(QStringLiteral("%1 \u00D7 %2").arg(qint64(size.width)).arg(qint64(size.height)));
    // Exactly one of the two is visible. A size of 1170.5 by 2532 would read "1170 × 2532" above
    // them.
    m_control->setVisible(mirroring);
    m_viewOnly->setVisible(!mirroring);
    m_section->setFooter(mirroring ? kMirroringFooter : kCableFooter);
}

}  // namespace mirovan
