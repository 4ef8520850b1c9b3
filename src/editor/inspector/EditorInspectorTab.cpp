/*
 * Gives each inspector tab a raw string and a display title, and finds a tab from its raw string
 * by comparing with `rawValue`, so the two directions stay in step.
 */
#include "editor/inspector/EditorInspectorTab.h"

namespace mirovan {

std::string_view rawValue(EditorInspectorTab tab) {
    switch (tab) {
    case EditorInspectorTab::look: return "look";
    case EditorInspectorTab::zoom: return "zoom";
    case EditorInspectorTab::captions: return "captions";
    case EditorInspectorTab::selection: return "selection";
    }
    return {};
}

std::string_view title(EditorInspectorTab tab) {
    switch (tab) {
    case EditorInspectorTab::look: return "Look";
    case EditorInspectorTab::zoom: return "Zoom";
    case EditorInspectorTab::captions: return "Captions";
    case EditorInspectorTab::selection: return "Selection";
    }
    return {};
}

std::optional<EditorInspectorTab> editorInspectorTab(std::string_view raw) {
    for (EditorInspectorTab tab : kEditorInspectorTabs)
        if (rawValue(tab) == raw)
            return tab;
    // The match is exact, case included: "look" finds a tab, "Look" gives nullopt.
    return std::nullopt;
}

}  // namespace mirovan
