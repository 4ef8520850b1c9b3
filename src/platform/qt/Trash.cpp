#include "platform/qt/Trash.h"

#include <stdexcept>

// GLib's headers use "signals" as a name, which Qt defines as a macro.
#undef signals
#include <gio/gio.h>

namespace mirovan {

// GIO's trash follows the freedesktop layout (the home trash or the volume's
// ".Trash-<uid>", with a ".trashinfo" beside each item), moves a link rather than what it
// points to, and refuses rather than deleting when no trash can take the item.
void moveToTrash(const std::filesystem::path& path) {
    // A relative data folder would put the trash under the current folder.
    if (!g_path_is_absolute(g_get_user_data_dir()))
        throw std::runtime_error("There is no trash folder to move " + path.filename().string() + " to.");
    GFile* file = g_file_new_for_path(path.c_str());
    GError* error = nullptr;
    const bool moved = g_file_trash(file, nullptr, &error);
    g_object_unref(file);
    if (moved)
        return;
    std::string reason = error ? error->message : "unknown error";
    if (error)
        g_error_free(error);
    throw std::runtime_error("Couldn't move " + path.filename().string() + " to the trash: " + reason);
}

}  // namespace mirovan
