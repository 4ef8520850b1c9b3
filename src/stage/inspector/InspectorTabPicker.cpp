/*
 * Turns a row of segments into a tab chooser by translating between segment index and tab. This
 * relies on the enum, kInspectorTabs and the titles having the same order, so index 1 is live in
 * all three.
 */
#include "stage/inspector/InspectorTabPicker.h"

namespace mirovan {

InspectorTabPicker::InspectorTabPicker(InspectorTab selection, std::function<void(InspectorTab)> onSelect,
                                       QWidget* parent)
    : SegmentedPicker("Inspector", inspectorTabTitles(), parent) {
    setAccessibleName(QStringLiteral("Inspector"));
    setContentsMargins(16, 8, 16, 8);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    onChoose = [onSelect = std::move(onSelect)](int index) {
        // An empty callback is allowed and skipped.
        if (onSelect)
            onSelect(kInspectorTabs.at(static_cast<std::size_t>(index)));
    };
    setSelection(selection);
}

// A negative index, meaning no segment is chosen, counts as Look.
InspectorTab InspectorTabPicker::selection() const {
    const int index = chosen();
    return index >= 0 ? kInspectorTabs.at(static_cast<std::size_t>(index)) : InspectorTab::look;
}

void InspectorTabPicker::setSelection(InspectorTab tab) { setChosen(static_cast<int>(tab)); }

}  // namespace mirovan
