#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace mirovan {

// The inspector's tabs; `selection` is shown while something is selected and is never
// stored as the chosen tab.
enum class EditorInspectorTab { look, zoom, captions, selection };

inline constexpr std::array<EditorInspectorTab, 4> kEditorInspectorTabs{
    EditorInspectorTab::look, EditorInspectorTab::zoom, EditorInspectorTab::captions, EditorInspectorTab::selection};

std::string_view rawValue(EditorInspectorTab tab);
std::string_view title(EditorInspectorTab tab);
std::optional<EditorInspectorTab> editorInspectorTab(std::string_view raw);

}  // namespace mirovan
