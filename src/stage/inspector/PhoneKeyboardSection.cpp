/*
 * Shows one switch and two overlaid hints that follow a typing flag owned elsewhere. A click calls
 * the toggle callback and then rereads the flag, while a change of the flag cross-fades the hints
 * and refreshes the switch. A change in the device's state or in iPhone mirroring refreshes the
 * switch too, so that its enabled state is worked out again.
 */
#include "stage/inspector/PhoneKeyboardSection.h"

#include <QCheckBox>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QSignalBlocker>

#include "device/viewer/DeviceViewerModel.h"
#include "ui/InspectorStyle.h"
#include "stage/inspector/SectionHost.h"

namespace mirovan {
namespace {

constexpr int kSwapMilliseconds = 400;

QLabel* hint(const char* text, QWidget* parent) {
    QLabel* label = secondaryLabel(text, parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // fade() casts this effect back without a check, so a label passed to it must come from here.
    label->setGraphicsEffect(new QGraphicsOpacityEffect(label));
    return label;
}

// Hides by opacity rather than with hide(), so a faded-out label keeps its place in the layout.
void fade(QLabel* label, bool shown, bool animated) {
    auto* effect = static_cast<QGraphicsOpacityEffect*>(label->graphicsEffect());
    const double target = shown ? 1.0 : 0.0;
    label->setAccessibleName(shown ? label->text() : QString());
    if (!animated || effect->opacity() == target) {
        effect->setOpacity(target);
        return;
    }
    // No start value is set, so the animation begins at the opacity of that moment: a swap
    // reversed at 0.4 carries on from 0.4 instead of jumping. It deletes itself when it stops.
    auto* animation = new QPropertyAnimation(effect, "opacity", label);
    animation->setDuration(kSwapMilliseconds);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->setEndValue(target);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

}  // namespace

PhoneKeyboardSection::PhoneKeyboardSection(Typing typing, DeviceViewerModel& device, QWidget* parent)
    : InspectorPart(parent), m_typing(std::move(typing)), m_device(device) {
    auto* section = hostSection(this, "Keyboard");
    // The command key of other systems is Ctrl here, so the menu's shortcut reads Ctrl+Alt+K.
    m_switch = new QCheckBox(QStringLiteral("Type on Phone\nCtrl+Alt+K"), section);
    m_switch->setAccessibleName(QStringLiteral("Type on Phone"));
    // clicked, unlike toggled, isn't emitted by setChecked(), so refresh() can't set off another
    // toggle.
    connect(m_switch, &QCheckBox::clicked, this, [this] {
        // The asked-for value is ignored: the controller decides, and the switch shows its answer.
        m_typing.toggle();
        // Qt has flipped the box by the time the click arrives. If the toggle is refused, the flag
        // stays as it was and this call puts the box back.
        refresh();
    });
    section->addRow(m_switch);

    auto* hints = new QWidget(section);
    auto* stack = new QGridLayout(hints);
    stack->setContentsMargins(0, 0, 0, 0);
    m_offHint = hint("Type into the phone from the computer keyboard. Ctrl+V pastes the computer's clipboard. "
                     "Non-Latin text goes through the phone's clipboard.",
                     hints);
    m_onHint = hint("Your keys go to the phone. Press Esc to stop. Stage shortcuts are paused until then.", hints);
    stack->addWidget(m_offHint, 0, 0);
    stack->addWidget(m_onHint, 0, 0);
    section->footerArea()->addWidget(hints);

    // The starting state is set at once; later changes of the flag are animated.
    fade(m_offHint, !m_typing.isTypingOnPhone.get(), false);
    fade(m_onHint, m_typing.isTypingOnPhone.get(), false);
    m_connections.push_back(m_typing.isTypingOnPhone.observe([this](bool on) {
        fade(m_offHint, !on, true);
        fade(m_onHint, on, true);
        refresh();
    }));
    m_connections.push_back(device.state.observe([this](const auto&) { refresh(); }));
    m_connections.push_back(device.isMirroringIPhone.observe([this](bool) { refresh(); }));
    refresh();
}

QLabel* PhoneKeyboardSection::visibleHint() const {
    return m_typing.isTypingOnPhone.get() ? m_onHint : m_offHint;
}

void PhoneKeyboardSection::refresh() {
    const bool on = m_typing.isTypingOnPhone.get();
    const QSignalBlocker blocker(m_switch);
    m_switch->setChecked(on);
    // Typing can always be turned off, and turned on only while the phone takes keys.
    m_switch->setEnabled(on || m_device.canSendKeys());
}

}  // namespace mirovan
