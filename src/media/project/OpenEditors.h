#pragma once

#include <filesystem>
#include <map>
#include <memory>

namespace mirovan {

class EditorModel;

// The editor models of the open editor windows by project path. The windows own their
// models; this map only points at them, so a closed window's entry reads as gone.
class OpenEditors {
public:
    std::map<std::filesystem::path, std::weak_ptr<EditorModel>> editors;
};

}  // namespace mirovan
