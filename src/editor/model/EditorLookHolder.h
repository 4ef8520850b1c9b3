#pragma once

#include <memory>

#include "editor/model/EditorCore.h"
#include "model/look/AppearanceSettings.h"

namespace mirovan {

// The look holder the inspector's look controls write to: each write is an edit of the
// document's look, under a key naming the fields it changed. A look changed another way
// (an undo, a preset) gets a new holder; the old one is dropped unwritten, so no edit
// comes back from it, and views bound to it (they compare `count`) build themselves anew.
class EditorLookHolder {
public:
    explicit EditorLookHolder(EditorCore& core) : m_core(core) {}
    EditorLookHolder(const EditorLookHolder&) = delete;
    EditorLookHolder& operator=(const EditorLookHolder&) = delete;

    AppearanceSettings& settings() { return *m_settings; }
    // The holders made so far.
    int count() const { return m_count; }

    // Makes a new holder of the document's look. First called once the editor is shared:
    // the holder's writes reach the document through the editor's lifetime.
    void replace();
    // After the document's look changed: a new holder unless this one holds that look.
    void follow();
    void commitLookChange(const Appearance& look);
    void editLook(const EditorCore::Key& key, const Appearance& look);

private:
    EditorCore& m_core;
    std::unique_ptr<AppearanceSettings> m_settings;
    int m_count = 0;
};

}  // namespace mirovan
