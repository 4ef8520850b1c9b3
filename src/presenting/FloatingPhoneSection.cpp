/*
 * Ties three controls to the look: each handler writes its field through change, and refresh
 * writes the look back into the controls. Every picker entry but the divider carries an index into
 * m_choices as its data, so fillChoices has to rebuild the list and the entries together.
 */
#include "presenting/FloatingPhoneSection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "device/viewer/DeviceViewerModel.h"
#include "ui/ValueSlider.h"
#include "media/scene/DeviceFrameService.h"
#include "model/look/DeviceSkin.h"
#include "model/phone/ScreenRotation.h"

namespace mirovan {

double FloatingPhoneSection::phoneAspect(const DeviceViewerModel& device) {
    const Size video = device.videoSize.get();
    const Size oriented = orientedSize(device.displayRotation.get(), video.width, video.height);
    // At 1080 by 2400 after turning, the result is 0.45; a side of zero falls back to 6/13.
    return oriented.width > 0 && oriented.height > 0 ? oriented.width / oriented.height : 6.0 / 13.0;
}

FloatingPhoneSection::FloatingPhoneSection(AppearanceSettings& settings, DeviceFrameService& frames,
                                           DeviceViewerModel& device, QWidget* parent)
    : LookSectionPart(settings, parent), m_frames(frames), m_device(device) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* section = new InspectorSection("Phone", this);
    m_frame = new QComboBox(section);
    // QComboBox emits activated for the user's choices and not for setCurrentIndex, so refresh
    // does not come back through here.
    connect(m_frame, &QComboBox::activated, this, [this](int index) {
        const int choice = m_frame->itemData(index).toInt();
        if (choice < 0 || choice >= int(m_choices.size()))
            return;
        // A copy, as fillChoices replaces m_choices.
        const FrameSelection chosen = m_choices[std::size_t(choice)];
        change([&chosen](Appearance& look) { look.frameSelection = chosen; });
    });
    section->addRow("Frame", m_frame);
    m_shadow = new ValueSlider(0, 1, section);
    m_shadow->onChange = [this](double value) { change([value](Appearance& look) { look.shadowIntensity = value; }); };
    section->addRow("Shadow", m_shadow);
    m_cutout = new QCheckBox(QStringLiteral("Camera Cutout"), section);
    // toggled also fires for setChecked, which is why refresh blocks the box's signals.
    connect(m_cutout, &QCheckBox::toggled, this,
            [this](bool on) { change([on](Appearance& look) { look.showsFrontCamera = on; }); });
    section->addRow(m_cutout);
    layout->addWidget(section);
    followLook();
}

void FloatingPhoneSection::fillChoices() {
    m_choices = {FrameSelection::automatic(), FrameSelection::generic()};
    const auto matching = DeviceSkin::filterByAspect(m_frames.skins().get(), phoneAspect(m_device));
    for (const DeviceSkin& skin : matching)
        m_choices.push_back(FrameSelection::skin(skin.id));
    const QSignalBlocker quiet(m_frame);
    m_frame->clear();
    m_frame->addItem(QStringLiteral("Automatic"), 0);
    m_frame->addItem(QStringLiteral("Generic"), 1);
    // The divider takes row 2, so the first skin, index 2 in m_choices, sits at row 3; rows and
    // indices differ from there on.
    if (!matching.empty())
        m_frame->insertSeparator(2);
    for (std::size_t i = 2; i < m_choices.size(); ++i)
        m_frame->addItem(QString::fromStdString(DeviceSkin::displayName(m_choices[i].skinID)), int(i));
}

void FloatingPhoneSection::refresh() {
    fillChoices();
    const Appearance& current = look();
    const auto chosen = std::find(m_choices.begin(), m_choices.end(), current.frameSelection);
    const QSignalBlocker quietFrame(m_frame);
    // Looks the row up by data because of the divider. A selection that is not on offer, such as a
    // skin of another shape, shows as an empty picker and leaves the look as it is.
    m_frame->setCurrentIndex(chosen == m_choices.end() ? -1 : m_frame->findData(int(chosen - m_choices.begin())));
    m_shadow->setValue(current.shadowIntensity);
    const QSignalBlocker quietCutout(m_cutout);
    m_cutout->setChecked(current.showsFrontCamera);
}

}  // namespace mirovan
