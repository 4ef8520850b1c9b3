#pragma once

#include <filesystem>
#include <string_view>

namespace mirovan {

// Opens the application's windows by scene id ("library", "welcome", "phone-setup",
// "logcat", "settings", "stage"), each at most once, and editor windows one per project.
// An open window is brought forward instead of opened again.
class SceneOpener {
public:
    virtual ~SceneOpener() = default;
    virtual void openWindow(std::string_view id) = 0;
    virtual void openEditor(const std::filesystem::path& project) = 0;
};

}  // namespace mirovan
