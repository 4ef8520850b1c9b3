#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace mirovan {

class EditorModel;

// The editor models of the open editor windows by project. The windows own their
// models; this map only points at them, so a closed window's entry reads as gone without
// being removed. A project is known by its bundle's canonical path, so two spellings of
// one bundle (a link, "..", a trailing slash) find the same editor. Main thread only.
class OpenEditors {
public:
    // Registering again under the same project replaces the entry.
    void registerEditor(const std::filesystem::path& project, std::weak_ptr<EditorModel> editor);
    // The open editor of the project, or null.
    std::shared_ptr<EditorModel> editor(const std::filesystem::path& project);

    // The bundle's path made absolute and normal, with every link in it resolved.
    static std::string key(const std::filesystem::path& project);

private:
    void dropClosed();

    std::map<std::string, std::weak_ptr<EditorModel>> m_editors;
};

}  // namespace mirovan
