/*
 * Look changes run from the settings callback through commitLookChange() into a core edit.
 * follow() then makes a new holder only if the current one's value differs from the document's
 * look.
 */
#include "editor/model/EditorLookHolder.h"

#include <string>
#include <vector>

namespace mirovan {

void EditorLookHolder::replace() {
    const EditorPartRef<EditorLookHolder> self = m_core.weak(this);
    ++m_count;
    m_settings = std::make_unique<AppearanceSettings>(m_core.edits().look, [self](const Appearance& look) {
        if (auto holder = self.lock())
            holder->commitLookChange(look);
    });
}

void EditorLookHolder::follow() {
    if (!(m_settings && m_settings->value() == m_core.edits().look))
        replace();
}

void EditorLookHolder::commitLookChange(const Appearance& look) {
    const std::vector<std::string> names = m_core.edits().look.changedFieldNames(look);
    // Changed fields a and b give the key "look.a,b", so quick repeated writes to the same fields
    // share one undo step, while a write to other fields starts another.
    std::string key = "look.";
    for (std::size_t i = 0; i < names.size(); ++i)
        key += (i ? "," : "") + names[i];
    editLook(key, look);
}

void EditorLookHolder::editLook(const EditorCore::Key& key, const Appearance& look) {
    m_core.edit(key, [&](ProjectEdits& e) { e.look = look; });
}

}  // namespace mirovan
