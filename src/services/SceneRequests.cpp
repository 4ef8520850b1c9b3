/*
 * Hands each requested project to the attached opener, or queues it until attach supplies one.
 */
#include "services/SceneRequests.h"

#include <utility>

#include "services/SceneOpener.h"

namespace mirovan {

void SceneRequests::openEditor(const std::filesystem::path& project) {
    if (m_scenes)
        m_scenes->openEditor(project);
    else
        m_pendingProjects.push_back(project);
}

void SceneRequests::attach(SceneOpener& scenes) {
    m_scenes = &scenes;
    // Emptying the member first keeps the loop's list fixed.
    for (const auto& project : std::exchange(m_pendingProjects, {}))
        scenes.openEditor(project);
}

}  // namespace mirovan
