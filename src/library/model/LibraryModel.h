#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "library/model/LibraryItem.h"
#include "platform/core/MainExecutor.h"
#include "platform/core/Signal.h"

namespace mirovan {

// The projects of the library folder, newest first, and the projects window's search
// text. The list is rebuilt from disk by each reload, never kept up to date by itself.
// Lives on the main thread; the folder is read on the background executor, so a slow
// disk or a hostile bundle never holds up the window, and the newest reload wins.
class LibraryModel {
public:
    struct Services {
        MainExecutor& main;
        Executor& background;
        // "Mirovan" in the user's videos folder; made only when something is put there.
        std::filesystem::path rootFolder;
        // Moves a file or folder to the desktop's trash; throws when it cannot. Blocks.
        std::function<void(const std::filesystem::path&)> trash;
        // Shows a folder in the file manager.
        std::function<void(const std::filesystem::path&)> showFolder;
    };

    explicit LibraryModel(Services services);
    ~LibraryModel();
    LibraryModel(const LibraryModel&) = delete;
    LibraryModel& operator=(const LibraryModel&) = delete;

    // Notify only on a real change, so a reload that finds nothing new redraws nothing.
    Observed<std::vector<LibraryItem>> items;
    Observed<std::string> search;

    const std::filesystem::path& rootFolder() const { return m_services.rootFolder; }

    // The items whose title, bundle name or device model holds the search text, with
    // spaces and tabs trimmed; every item when nothing is left.
    std::vector<LibraryItem> filteredItems() const;

    // Reads the folder again; `items` changes as the read lands, first with the recorded
    // lengths while the edit documents are still being read.
    void reload();
    // Told each time a reload has landed, changed or not.
    Signal<>& reloaded() { return m_reloaded; }

    // Trashes a bundle directly inside the library folder, then reloads. Anything else
    // (a path elsewhere, a name not ending in ".mirovan") is refused and only reloads.
    // A linked bundle trashes the link. A failure is logged; nothing is ever deleted.
    void moveToTrash(const std::filesystem::path& bundle);
    // Creates the folder when missing and shows it.
    void openFolder();

    // Whether `bundle` names a project directly inside `folder`.
    static bool isLibraryBundle(const std::filesystem::path& folder, const std::filesystem::path& bundle);

private:
    using Self = std::weak_ptr<LibraryModel*>;

    Services m_services;
    uint64_t m_generation = 0;
    Signal<> m_reloaded;
    std::shared_ptr<LibraryModel*> m_self;
};

}  // namespace mirovan
