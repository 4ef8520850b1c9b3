#pragma once

#include <functional>

#include "ui/InspectorForm.h"
#include "model/look/AppearanceSettings.h"
#include "platform/core/Signal.h"

namespace mirovan {

// A section over the look holder: built once, set from the look on every change of it
// (a look file, an undo, another window), and each control writes one field back.
class LookSectionPart : public InspectorPart {
public:
    LookSectionPart(AppearanceSettings& settings, QWidget* parent);

protected:
    // Call at the end of the derived constructor, once the controls exist.
    void followLook();
    void change(const std::function<void(Appearance&)>& edit) { m_settings.update(edit); }
    const Appearance& look() const { return m_settings.value(); }
    AppearanceSettings& m_settings;

private:
    Connection m_looks;
};

}  // namespace mirovan
