/*
 * Builds the stage inspector: a tab picker above a scrolling column of sections. Each change of
 * tab, and each change of device that affects the open tab, makes a whole new form from the
 * services and replaces the old one. Between rebuilds, changes to the look, phone or skins only
 * update the frame's name and the visibility of the frame style section. The picker stores a
 * choice and then asks for the new form; setTab() by itself stores nothing.
 */
#include "stage/inspector/InspectorView.h"

#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "device/viewer/AppleDevices.h"
#include "device/viewer/DeviceFrameViewer.h"
#include "device/viewer/DeviceViewerModel.h"
#include "media/scene/DeviceFrameService.h"
#include "stage/inspector/AndroidSection.h"
#include "stage/inspector/BackgroundSection.h"
#include "stage/inspector/CuesSection.h"
#include "stage/inspector/CurrentAppSection.h"
#include "stage/inspector/DemoStatesSection.h"
#include "stage/inspector/FrameChoices.h"
#include "stage/inspector/FrameStyleSection.h"
#include "stage/inspector/IPhoneSection.h"
#include "stage/inspector/InspectorTabPicker.h"
#include "stage/inspector/LookPresetSection.h"
#include "stage/inspector/PhoneDisplaySection.h"
#include "stage/inspector/PhoneSection.h"
#include "stage/inspector/ShortcutsSection.h"
#include "stage/inspector/ShotsSection.h"
#include "stage/inspector/SimulatorDisplaySection.h"
#include "stage/inspector/SimulatorSection.h"
#include "stage/inspector/SimulatorTestingSection.h"
#include "stage/inspector/StageCameraSection.h"
#include "stage/inspector/StatusBarSection.h"
#include "stage/inspector/TouchesSection.h"
#include "stage/inspector/ZoomSection.h"
#include "ui/InspectorForm.h"

namespace mirovan {
namespace {

constexpr int kLeastWidth = 300;
constexpr int kMostWidth = 340;

}  // namespace

// m_tab reads the settings through the member, as the argument has been moved from by then. That
// needs m_services to be declared before m_tab.
InspectorView::InspectorView(Services services, QWidget* parent)
    : QWidget(parent), m_services(std::move(services)), m_tab(storedInspectorTab(m_services.settings)) {
    setMinimumWidth(kLeastWidth);
    setMaximumWidth(kMostWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The choice is stored at once, but the form changes only when the event loop runs again. With
    // `this` as the context, the queued call is dropped if the view is destroyed first.
    m_picker = new InspectorTabPicker(
        m_tab,
        [this](InspectorTab chosen) {
            storeInspectorTab(m_services.settings, chosen);
            // After the click has returned: the form that holds nothing of the picker is replaced.
            QMetaObject::invokeMethod(
                this, [this, chosen] { setTab(chosen); }, Qt::QueuedConnection);
        },
        this);
    layout->addWidget(m_picker);

    m_scroll = new QScrollArea(this);
    // Lets the form take the width of the view, which goes with having no horizontal scroll bar.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(m_scroll, 1);
    // Comes before the watches, as followDeviceKind() compares the device with what the form was
    // built for.
    buildForm();

    // The frame resolves anew when the look, the phone or the skins change, or when a
    // skin's picture arrives (until then a skin draws as the generic frame).
    const auto frameChanged = [this](const auto&...) { updateFrame(); };
    m_frameWatches.push_back(m_services.appearance.observe(frameChanged));
    m_frameWatches.push_back(observeFrameViewer(m_services.device, [this] { updateFrame(); }));
    m_frameWatches.push_back(m_services.frames.skinsFound().connect(frameChanged));
    m_frameWatches.push_back(m_services.frames.imagesChanged().connect(frameChanged));
    m_kindWatches.push_back(m_services.device.isShowingIPhone.observe([this](bool) { followDeviceKind(); }));
    // deviceKind() also depends on the connected simulator, which is looked at again whenever the
    // state changes.
    m_kindWatches.push_back(m_services.device.state.observe([this](const auto&) { followDeviceKind(); }));
}

// A connected simulator is asked for first and wins over the iPhone flag. Android is also the
// answer when nothing is connected.
InspectorView::DeviceKind InspectorView::deviceKind() const {
    DeviceViewerModel& device = m_services.device;
    if (device.apple().connectedSimulatorID.get())
        return DeviceKind::simulator;
    return device.isShowingIPhone.get() ? DeviceKind::iPhone : DeviceKind::android;
}

// Rebuilds only if the open tab would come out differently, so other state changes keep the scroll
// position. Going from Android to a simulator with the iPhone flag still false rebuilds the Device
// tab but leaves Look and Live alone.
void InspectorView::followDeviceKind() {
    // The device tab follows the kind; the others leave out what an iPhone has not (the
    // cues, the frame's corners).
    const bool changed = m_tab == InspectorTab::device ? deviceKind() != m_deviceKind
                                                       : m_services.device.isShowingIPhone.get() != m_builtForIPhone;
    if (changed)
        buildForm();
}

// Names the resolved frame in the phone section and hides the frame style section for a skin,
// since its settings shape only the drawn frame. A skin still waiting for its picture counts as
// generic, so the style section stays until the picture arrives.
void InspectorView::updateFrame() {
    if (!m_phone)
        return;
    const DeviceViewerModel& device = m_services.device;
    const Appearance& look = m_services.appearance.value();
    const ResolvedFrame frame = m_services.frames.resolvedFrame(frameViewerOf(device), look);
    m_phone->setFrameName(frameName(frame, device.isShowingIPhone.get(), look.frameSelection));
    if (m_frameStyle)
        m_frameStyle->setVisible(!std::holds_alternative<ResolvedFrame::Skin>(frame.frame));
}

// The picker is set first, so it also follows a call that did not come from a click. Choosing the
// open tab again keeps its form and scroll position.
void InspectorView::setTab(InspectorTab tab) {
    m_picker->setSelection(tab);
    if (tab == m_tab && m_form)
        return;
    m_tab = tab;
    buildForm();
}

// Makes the sections for m_tab and puts them in the scroll area. The sections get the form as
// their parent, so they are deleted with it when the next form takes its place.
void InspectorView::buildForm() {
    // A new form for each tab: its scroll position starts at the top.
    auto* form = new InspectorFormColumn;
    AppearanceSettings& look = m_services.appearance;
    // Noted for followDeviceKind(), because Look and Live differ only by this flag.
    m_builtForIPhone = m_services.device.isShowingIPhone.get();
    switch (m_tab) {
    case InspectorTab::look: {
        form->addSection(new BackgroundSection(look, m_services.wallpaper, BackgroundSection::chooseImageFile, form));
        // This section and the frame style section are kept in members so that updateFrame() can
        // reach them.
        m_phone = new PhoneSection(
            PhoneSection::Services{look, m_services.frames, m_services.device, m_services.restoreDefaultSize}, form);
        form->addSection(m_phone);
        m_frameStyle = new FrameStyleSection(look, !m_services.device.isShowingIPhone.get(), form);
        form->addSection(m_frameStyle);
        auto* camera = new StageCameraSection(look, m_services.openCameraSettings, form);
        // Without a function to open the camera settings, the button is shown but disabled.
        camera->cameraSettings()->setEnabled(static_cast<bool>(m_services.openCameraSettings));
        form->addSection(camera);
        form->addSection(new TouchesSection(look, form));
        form->addSection(new LookPresetSection(look, LookPresetSection::chooseLookToSave,
                                               LookPresetSection::chooseLookToApply, form));
        break;
    }
    case InspectorTab::live: {
        DeviceViewerModel& device = m_services.device;
        // Width over height of the phone's picture; a usual phone before the first frame.
        auto phoneAspect = [&device] {
            // Read at each call, so the answer follows the live picture: 1080 by 2400 gives 0.45.
            // The check also avoids dividing by a height of zero.
            const Size size = device.videoSize.get();
            return size.width > 0 && size.height > 0 ? size.width / size.height : 6.0 / 13.0;
        };
        form->addSection(new ShotsSection(ShotsSection::Services{look, m_services.perform, m_services.shotCommands,
                                                                 phoneAspect, m_services.activeShot},
                                          form));
        form->addSection(new ZoomSection(look, form));
        // A cue plays on the phone through the device viewer, by its number in the list.
        auto play = [&device, &look](int slot) {
            // Slots count from 1, so slot 1 plays cues[0]; zero, negative and too large numbers do
            // nothing. The lower bound is tested before the cast, which would turn a negative slot
            // into a huge index. The list is read at the time of the call, so edited cues count.
            const auto& cues = look.value().cues;
            if (slot >= 1 && static_cast<std::size_t>(slot) <= cues.size())
                device.performCue(cues[static_cast<std::size_t>(slot) - 1].action);
        };
        auto installedApps = [&device] { return device.installedPackages(); };
        if (!device.isShowingIPhone.get())
            form->addSection(new CuesSection(look, play, installedApps, device.mainExecutor(), form));
        form->addSection(new ShortcutsSection(form));
        break;
    }
    case InspectorTab::device: {
        DeviceViewerModel& device = m_services.device;
        // Kept so that followDeviceKind() can tell when this tab no longer suits the device. It is
        // set only here, which is why the other tabs compare the iPhone flag instead.
        m_deviceKind = deviceKind();
        switch (m_deviceKind) {
        case DeviceKind::simulator:
            form->addSection(new SimulatorSection(device, form));
            form->addSection(new StatusBarSection(look, device, false, form));
            form->addSection(new SimulatorDisplaySection(look, device, form));
            form->addSection(new DemoStatesSection(device, form));
            form->addSection(new CurrentAppSection(device, form));
            form->addSection(
                new SimulatorTestingSection(SimulatorTestingSection::Services{device, m_services.openLogs}, form));
            break;
        case DeviceKind::iPhone:
            form->addSection(new IPhoneSection(device, form));
            break;
        case DeviceKind::android:
            form->addSection(new AndroidSection(device, look, form));
            form->addSection(new StatusBarSection(look, device, true, form));
            form->addSection(new PhoneDisplaySection(look, device, form));
            form->addSection(new DemoStatesSection(device, form));
            form->addSection(new CurrentAppSection(device, form));
            form->addSection(new DeveloperSection(
                DeveloperSection::Services{device, look, m_services.installApp, m_services.openLogs,
                                           m_services.chooseAppFile},
                form));
            form->addSection(new PhoneKeyboardSection(m_services.typing, device, form));
            break;
        }
        break;
    }
    }
    // Takes up the spare height, so a short form stays at the top instead of spreading out.
    form->layout()->addStretch(1);
    m_form = form;
    m_scroll->setWidget(form);  // deletes the old form
    // The watches report only later changes, so the new sections need the present frame now, once
    // the member pointers are set.
    updateFrame();
}

}  // namespace mirovan
