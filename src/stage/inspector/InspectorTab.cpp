/*
 * Maps the inspector's tabs to their titles and stored texts, and reads and writes the chosen tab
 * in the settings. Reading goes back through the same texts that writing uses, so the two cannot
 * drift apart.
 */
#include "stage/inspector/InspectorTab.h"

#include <string>
#include <variant>

#include "platform/core/SettingsStore.h"

namespace mirovan {

// These texts are in users' settings: changing one makes an already stored choice unknown, and the
// inspector then opens on Look.
std::string_view rawValue(InspectorTab tab) {
    switch (tab) {
    case InspectorTab::look: return "style";
    case InspectorTab::live: return "motion";
    case InspectorTab::device: return "device";
    }
    return {};
}

std::string_view title(InspectorTab tab) {
    switch (tab) {
    case InspectorTab::look: return "Look";
    case InspectorTab::live: return "Live";
    case InspectorTab::device: return "Device";
    }
    return {};
}

std::vector<std::string> inspectorTabTitles() {
    std::vector<std::string> titles;
    for (InspectorTab tab : kInspectorTabs)
        titles.emplace_back(title(tab));
    return titles;
}

// Tries each tab's stored text in turn. "motion" gives live, while "live" and an empty text give
// nothing.
std::optional<InspectorTab> inspectorTab(std::string_view raw) {
    for (InspectorTab tab : kInspectorTabs)
        if (rawValue(tab) == raw)
            return tab;
    return std::nullopt;
}

InspectorTab storedInspectorTab(const SettingsStore& settings) {
    const auto stored = settings.value(kInspectorTabKey);
    // A setting can hold other types, and std::get would throw on one that is not a string.
    if (!stored || !std::holds_alternative<std::string>(*stored))
        return InspectorTab::look;
    return inspectorTab(std::get<std::string>(*stored)).value_or(InspectorTab::look);
}

void storeInspectorTab(SettingsStore& settings, InspectorTab tab) {
    settings.setString(kInspectorTabKey, std::string(rawValue(tab)));
}

}  // namespace mirovan
