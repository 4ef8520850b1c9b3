#include "presenting/FloatingSettingsPopover.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include "device/viewer/DeviceViewerModel.h"
#include "ui/InspectorForm.h"
#include "ui/SegmentedPicker.h"
#include "media/scene/DeviceFrameService.h"
#include "model/look/AppearanceSettings.h"
#include "presenting/FloatingCameraSection.h"
#include "presenting/FloatingPhoneSection.h"
#include "stage/model/StageModel.h"
#include "stage/inspector/AndroidSection.h"
#include "stage/inspector/CuesSection.h"
#include "stage/inspector/FrameStyleSection.h"
#include "stage/inspector/TouchesSection.h"

namespace mirovan {

FloatingSettingsPopover::FloatingSettingsPopover(StageModel& presentation, AppearanceSettings& settings,
                                                 DeviceFrameService& frames, DeviceViewerModel& device,
                                                 SettingsStore* tabs, QWidget* parent)
    : QWidget(parent),
      m_presentation(presentation),
      m_settings(settings),
      m_frames(frames),
      m_device(device),
      m_tabs(tabs),
      m_tab(tabs ? storedInspectorTab(*tabs) : InspectorTab::look) {
    setFixedSize(kWidth, kHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_picker = new SegmentedPicker("Inspector", inspectorTabTitles(), this);
    m_picker->setContentsMargins(12, 8, 12, 8);
    m_picker->onChoose = [this](int index) {
        const InspectorTab chosen = kInspectorTabs.at(std::size_t(index));
        if (m_tabs)
            storeInspectorTab(*m_tabs, chosen);
        QMetaObject::invokeMethod(
            this, [this, chosen] { setTab(chosen); }, Qt::QueuedConnection);
    };
    layout->addWidget(m_picker);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The camera's pickers can ask for more than the popover's width: they scroll into
    // view rather than being cut off.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addWidget(m_scroll, 1);
    m_picker->setChosen(int(m_tab));
    buildForm();
    // The frame style shows only for a drawn frame: a change of frame kind rebuilds the tab.
    m_lookWatch = m_settings.observe([this](const Appearance&) {
        if (m_tab == InspectorTab::look && resolvesToSkin() != m_builtForSkin)
            QMetaObject::invokeMethod(
                this, [this] { buildForm(); }, Qt::QueuedConnection);
    });
}

void FloatingSettingsPopover::setTab(InspectorTab tab) {
    m_picker->setChosen(int(tab));
    if (tab == m_tab && m_form)
        return;
    m_tab = tab;
    buildForm();
}

bool FloatingSettingsPopover::resolvesToSkin() const {
    const FrameViewerState viewer{.isShowingIPhone = false,
                                  .videoSize = m_device.videoSize.get(),
                                  .deviceModel = m_device.deviceModel.get(),
                                  .displayCutout = std::nullopt};
    const ResolvedFrame frame = m_frames.resolvedFrame(viewer, m_settings.value());
    return std::holds_alternative<ResolvedFrame::Skin>(frame.frame);
}

void FloatingSettingsPopover::buildForm() {
    auto* form = new InspectorFormColumn;
    switch (m_tab) {
    case InspectorTab::look:
        form->addSection(new FloatingPhoneSection(m_settings, m_frames, m_device, form));
        m_builtForSkin = resolvesToSkin();
        // Only Android phones reach the stage here, so the corners are always offered.
        if (!m_builtForSkin)
            form->addSection(new FrameStyleSection(m_settings, true, form));
        form->addSection(new FloatingCameraSection(m_settings, m_presentation.captureDevices().cameras(), form));
        form->addSection(new TouchesSection(m_settings, form));
        break;
    case InspectorTab::live: {
        StageModel& presentation = m_presentation;
        DeviceViewerModel& device = m_device;
        form->addSection(new CuesSection(
            m_settings, [&presentation](int slot) { presentation.playCue(slot); },
            [&device] { return device.listUserPackages(); }, device.mainExecutor(), form));
        break;
    }
    case InspectorTab::device: form->addSection(new AndroidSection(m_device, m_settings, form)); break;
    }
    form->layout()->addStretch(1);
    m_form = form;
    m_scroll->setWidget(form);
}

}  // namespace mirovan
