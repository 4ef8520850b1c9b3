#pragma once

#include "ui/InspectorForm.h"

namespace mirovan {

// "Global Shortcuts": a fixed card of the hot keys that drive the stage from another app.
class ShortcutsSection : public InspectorPart {
public:
    explicit ShortcutsSection(QWidget* parent = nullptr);
};

}  // namespace mirovan
