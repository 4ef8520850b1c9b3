/*
 * Edits the phone's look through controls that each write one field of it, and fills them again
 * from the look in refresh(). The frame is chosen in a popover opened under the frame button;
 * while an iPhone is on show, a plain label with the same name takes the button's place. Reset
 * goes to a service callback and writes nothing to the look here.
 */
#include "stage/inspector/PhoneSection.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

#include "device/viewer/DeviceViewerModel.h"
#include "ui/InspectorStyle.h"
#include "ui/PlainMenuText.h"
#include "ui/ValueSlider.h"
#include "stage/inspector/FramePickerPopover.h"
#include "stage/inspector/SectionHost.h"
#include "stage/inspector/ZoomHint.h"

namespace mirovan {
namespace {

// The range the sizer keeps too, so the slider and Bigger/Smaller move one value.
constexpr double kSmallestScale = 0.5;
constexpr double kLargestScale = 0.95;

}  // namespace

PhoneSection::PhoneSection(Services services, QWidget* parent)
    : LookSectionPart(services.appearance, parent), m_services(services) {
    auto* section = hostSection(this, "Phone");

    auto* frame = new QWidget(section);
    auto* frameRow = new QHBoxLayout(frame);
    frameRow->setContentsMargins(0, 0, 0, 0);
    m_frameButton = sectionButton(frame, "chevron.up.chevron.down", QString(), true);
    m_frameButton->setLayoutDirection(Qt::RightToLeft);  // the chevrons after the name
    connect(m_frameButton, &QToolButton::clicked, this, [this] { openFramePicker(); });
    m_frameText = plainLabel(QString(), frame);
    frameRow->addWidget(m_frameButton);
    frameRow->addWidget(m_frameText);
    frameRow->addStretch(1);
    section->addRow("Frame", frame);

    m_size = new ValueSlider(kSmallestScale, kLargestScale, section);
    // The number is captured by value and one field is assigned, so the other settings of the look
    // stay as they are.
    m_size->onChange = [this](double scale) { change([scale](Appearance& a) { a.stagePhoneScale = scale; }); };
    section->addRow("Size", m_size);
    m_shadow = new ValueSlider(0, 1, section);
    m_shadow->onChange = [this](double shadow) { change([shadow](Appearance& a) { a.shadowIntensity = shadow; }); };
    section->addRow("Shadow", m_shadow);
    m_cutout = new QCheckBox(QStringLiteral("Camera Cutout"), section);
    m_cutout->setToolTip(QStringLiteral("Draws the front camera hole on the screen"));
    connect(m_cutout, &QCheckBox::toggled, this,
            [this](bool on) { change([on](Appearance& a) { a.showsFrontCamera = on; }); });
    section->addRow(m_cutout);
    // Qt reads a lone & in a button's text as the mark of a mnemonic, so the text goes through
    // plainMenuText() first.
    m_reset = new QPushButton(plainMenuText(QStringLiteral("Reset Position & Size")), section);
    connect(m_reset, &QPushButton::clicked, this, [this] { m_services.restoreDefaultSize(); });
    section->addRow(m_reset);

    // The stage itself takes the H key; the section only names it.
    section->footerArea()->addWidget(new ZoomHint("Press H", "Hide or show the phone", section));
    // Observed after the rows are built, because refresh() dereferences the controls made above.
    m_iphone = m_services.device.isShowingIPhone.observe([this](bool) { refresh(); });
    followLook();
}

// Both widgets take the name although refresh() shows just one of them, so a swap between button
// and label needs no second call.
void PhoneSection::setFrameName(const std::string& name) {
    const QString text = QString::fromStdString(name);
    m_frameButton->setText(text);
    m_frameText->setText(text);
}

// Callers can reach this without the button, so the iPhone case is checked here as well as by
// hiding the button in refresh().
void PhoneSection::openFramePicker() {
    // A closed picker is on its way out; each opening starts with an empty search.
    if (m_services.device.isShowingIPhone.get() || (m_picker && m_picker->isVisible()))
        return;
    m_picker = new FramePickerPopover(m_services.frames, m_settings, m_services.device, this);
    // The lambda holds its own QPointer to this picker: it still means the same one after m_picker
    // has moved on to a newer picker, and it turns null if the picker is deleted first.
    // deleteLater() waits for the event loop, so the picker isn't destroyed inside its own
    // callback.
    m_picker->onClosed = [picker = m_picker] {
        if (picker)
            picker->deleteLater();
    };
    m_picker->showBelow(m_frameButton);
}

void PhoneSection::refresh() {
    const Appearance& a = look();
    // A drawn iPhone frame has nothing to choose.
    const bool choosable = !m_services.device.isShowingIPhone.get();
    m_frameButton->setVisible(choosable);
    m_frameText->setVisible(!choosable);
    m_size->setValue(a.stagePhoneScale);
    m_shadow->setValue(a.shadowIntensity);
    // The checkbox writes the look on toggled, which setChecked() also emits; without the blocker,
    // filling it from the look would write the look again.
    const QSignalBlocker blocker(m_cutout);
    m_cutout->setChecked(a.showsFrontCamera);
}

}  // namespace mirovan
