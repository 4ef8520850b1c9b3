#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mirovan {

class SettingsStore;

// The stage inspector's tabs, in the order of their segments.
enum class InspectorTab { look, live, device };

inline constexpr std::array<InspectorTab, 3> kInspectorTabs{InspectorTab::look, InspectorTab::live,
                                                            InspectorTab::device};
inline constexpr std::string_view kInspectorTabKey = "inspector.tab";

// The stored text: "style", "motion" or "device" (not the case names).
std::string_view rawValue(InspectorTab tab);
std::string_view title(InspectorTab tab);
// The segments' titles, in order.
std::vector<std::string> inspectorTabTitles();
// An exact, case-sensitive match of a stored text.
std::optional<InspectorTab> inspectorTab(std::string_view raw);

// The chosen tab under "inspector.tab": Look when nothing or no tab is stored (and the
// stored value is left as it is).
InspectorTab storedInspectorTab(const SettingsStore& settings);
void storeInspectorTab(SettingsStore& settings, InspectorTab tab);

}  // namespace mirovan
