#pragma once

#include <functional>

#include "stage/inspector/InspectorTab.h"
#include "ui/SegmentedPicker.h"

namespace mirovan {

// The bar on top of the stage inspector (and of the floating settings) that chooses its
// tab: one segment per tab, sharing the width, named "Inspector" for accessibility. A
// click tells `onSelect`; setSelection() from the host tells nobody.
class InspectorTabPicker : public SegmentedPicker {
public:
    InspectorTabPicker(InspectorTab selection, std::function<void(InspectorTab)> onSelect, QWidget* parent = nullptr);

    InspectorTab selection() const;
    void setSelection(InspectorTab tab);
};

}  // namespace mirovan
