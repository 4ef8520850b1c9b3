#pragma once

#include <filesystem>
#include <vector>

namespace mirovan {

class SceneOpener;

// Where requests to open a project's editor go. The stage window attaches the opener of
// the windows when it appears; projects asked for before that wait here and open, in
// the order asked, as it attaches. Main thread only.
class SceneRequests {
public:
    void openEditor(const std::filesystem::path& project);
    void attach(SceneOpener& scenes);

    // Oldest first; empty once an opener is attached.
    const std::vector<std::filesystem::path>& pendingProjects() const { return m_pendingProjects; }

private:
    SceneOpener* m_scenes = nullptr;
    std::vector<std::filesystem::path> m_pendingProjects;
};

}  // namespace mirovan
