/*
 * Shows one tab of settings at a time, in a form that is built anew on a switch instead of
 * updated. tabContent makes the form and records in m_builtForIPhone and m_builtForSkin what it
 * was made for; the watchers compare these with the present state and ask for a rebuild when they
 * differ. Rebuilds asked for from a callback are queued, since the control that caused them may be
 * in the form about to be deleted.
 */
#include "presenting/FloatingSettingsPopover.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "device/viewer/DeviceFrameViewer.h"
#include "device/viewer/DeviceViewerModel.h"
#include "media/scene/DeviceFrameService.h"
#include "model/look/AppearanceSettings.h"
#include "presenting/FloatingCameraSection.h"
#include "presenting/FloatingPhoneSection.h"
#include "stage/inspector/AndroidSection.h"
#include "stage/inspector/CuesSection.h"
#include "stage/inspector/FrameStyleSection.h"
#include "stage/inspector/IPhoneSection.h"
#include "stage/inspector/InspectorTabPicker.h"
#include "stage/inspector/TouchesSection.h"
#include "stage/model/StageModel.h"
#include "ui/InspectorForm.h"
#include "ui/InspectorStyle.h"

namespace mirovan {

// tabs may be null: the popover then opens on the look tab and remembers no choice.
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
    m_picker = new InspectorTabPicker(
        m_tab,
        [this](InspectorTab chosen) {
            if (m_tabs)
                storeInspectorTab(*m_tabs, chosen);
            // After the click has returned: the form that holds nothing of the picker is replaced.
            QMetaObject::invokeMethod(
                this, [this, chosen] { setTab(chosen); }, Qt::QueuedConnection);
        },
        this);
    layout->addWidget(m_picker);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // Every section is laid out to the popover's width; only the height scrolls.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(m_scroll, 1);
    // Comes before the watchers, which compare against the values this records.
    rebuild();
    // The frame style shows only for a drawn frame, and an iPhone has tabs of its own:
    // a change of either builds the tab anew.
    const auto followKind = [this] {
        // m_builtForSkin is written for the look tab alone and could be out of date on the others,
        // so it is compared just there. Where several changes arrive before the queued call runs,
        // each rebuild reads the state as it is by then.
        const bool changed = m_device.isShowingIPhone.get() != m_builtForIPhone ||
                             (m_tab == InspectorTab::look && resolvesToSkin() != m_builtForSkin);
        if (changed)
            QMetaObject::invokeMethod(
                this, [this] { rebuild(); }, Qt::QueuedConnection);
    };
    m_lookWatch = m_settings.observe([followKind](const Appearance&) { followKind(); });
    m_deviceWatches.push_back(observeFrameViewer(m_device, followKind));
    m_deviceWatches.push_back(m_device.isShowingIPhone.observe([followKind](bool) { followKind(); }));
}

void FloatingSettingsPopover::setTab(InspectorTab tab) {
    m_picker->setSelection(tab);
    // Choosing the tab already shown keeps its form, and with it the scroll position.
    if (tab == m_tab && m_form)
        return;
    m_tab = tab;
    rebuild();
}

bool FloatingSettingsPopover::resolvesToSkin() const {
    // Goes by the frame as resolved for this phone, not by the selection in the look.
    const ResolvedFrame frame = m_frames.resolvedFrame(frameViewerOf(m_device), m_settings.value());
    return std::holds_alternative<ResolvedFrame::Skin>(frame.frame);
}

QWidget* FloatingSettingsPopover::phoneSection(QWidget* parent) {
    return new FloatingPhoneSection(m_settings, m_frames, m_device, parent);
}

QWidget* FloatingSettingsPopover::cameraSection(QWidget* parent) {
    return new FloatingCameraSection(m_settings, m_presentation.captureDevices().cameras(), parent);
}

InspectorFormColumn* FloatingSettingsPopover::tabContent() {
    // Has no parent yet; the scroll area takes ownership in rebuild.
    auto* form = new InspectorFormColumn;
    const bool iPhone = m_device.isShowingIPhone.get();
    m_builtForIPhone = iPhone;
    switch (m_tab) {
    case InspectorTab::look:
        form->addSection(phoneSection(form));
        // Kept for followKind: a move between a skin and a drawn frame adds or removes the style
        // section.
        m_builtForSkin = resolvesToSkin();
        if (!m_builtForSkin)
            form->addSection(new FrameStyleSection(m_settings, !iPhone, form));
        form->addSection(cameraSection(form));
        form->addSection(new TouchesSection(m_settings, form));
        break;
    case InspectorTab::live:
        if (iPhone) {
            auto* section = new InspectorSection({}, form);
            QLabel* note = secondaryLabel(kCuesNeedAndroid, section);
            note->setWordWrap(true);
            section->addRow(note);
            form->addSection(section);
        } else {
            // The closures capture the models themselves and not the popover.
            StageModel& presentation = m_presentation;
            DeviceViewerModel& device = m_device;
            form->addSection(new CuesSection(
                m_settings, [&presentation](int slot) { presentation.playCue(slot); },
                [&device] { return device.installedPackages(); }, device.mainExecutor(), form));
        }
        break;
    case InspectorTab::device:
        if (iPhone)
            form->addSection(new IPhoneSection(m_device, form));
        else
            form->addSection(new AndroidSection(m_device, m_settings, form));
        break;
    }
    // Takes up the spare height below, so a short tab stays at the top.
    form->layout()->addStretch(1);
    return form;
}

void FloatingSettingsPopover::rebuild() {
    // m_form points to the new form before the old one is deleted, so it does not dangle in
    // between.
    m_form = tabContent();
    m_scroll->setWidget(m_form);  // deletes the old form
}

}  // namespace mirovan
