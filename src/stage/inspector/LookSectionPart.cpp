/*
 * Subscribes refresh() to look changes and runs it once, so the controls start from the current
 * look.
 */
#include "stage/inspector/LookSectionPart.h"

namespace mirovan {

LookSectionPart::LookSectionPart(AppearanceSettings& settings, QWidget* parent)
    : InspectorPart(parent), m_settings(settings) {}

void LookSectionPart::followLook() {
    m_looks = m_settings.observe([this](const Appearance&) { refresh(); });
    refresh();
}

}  // namespace mirovan
