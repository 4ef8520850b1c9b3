/*
 * Maps project paths to weakly held editors. Registration and lookup both put the path through key
 * first, and expired entries are swept out when another editor registers, not on lookup.
 */
#include "media/project/OpenEditors.h"

#include <system_error>

namespace mirovan {

std::string OpenEditors::key(const std::filesystem::path& project) {
    std::error_code error;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(project, error);
    if (error)
        resolved = std::filesystem::absolute(project, error).lexically_normal();
    std::string text = resolved.string();
    // A trailing slash can outlast normalising: "/a/b/" becomes "/a/b", while the size test keeps
    // the root "/" whole.
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

void OpenEditors::registerEditor(const std::filesystem::path& project, std::weak_ptr<EditorModel> editor) {
    dropClosed();
    m_editors[key(project)] = std::move(editor);
}

std::shared_ptr<EditorModel> OpenEditors::editor(const std::filesystem::path& project) {
    const auto found = m_editors.find(key(project));
    return found == m_editors.end() ? nullptr : found->second.lock();
}

void OpenEditors::dropClosed() {
    std::erase_if(m_editors, [](const auto& entry) { return entry.second.expired(); });
}

}  // namespace mirovan
