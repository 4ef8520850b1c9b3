/*
 * Keeps the project list by rereading the folder instead of patching it: a reload scans on the
 * background executor and posts partial lists, then the finished one, to the main executor. Posted
 * work holds only a weak pointer to the model and, for a reload, the generation it began with, so
 * results for a destroyed model or an overtaken reload are discarded. Trashing takes the same
 * route and ends in a reload, which is how the project leaves the list.
 */
#include "library/model/LibraryModel.h"

#include <algorithm>
#include <stdexcept>

#include <QString>

#include "library/model/LibraryScan.h"
#include "platform/core/Log.h"

namespace mirovan {
namespace {

const LogCategory kLog("LibraryModel");

QString trimmedSpacesAndTabs(const std::string& text) {
    std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    std::size_t last = text.find_last_not_of(" \t");
    return QString::fromStdString(text.substr(first, last - first + 1));
}

// A length not read yet stays as last shown for an unchanged project, so a reload that
// finds nothing new changes nothing on the way.
void keepKnownLengths(std::vector<LibraryItem>& found, const std::vector<bool>& lengthRead,
                      const std::vector<LibraryItem>& shown) {
    // With 60 s recorded, 40 s after editing and the edit document still unread, the found item
    // says 60; taking the 40 already shown avoids a jump to 60 and back. A changed `meta` finds no
    // match and shows the recorded length.
    for (size_t i = 0; i < found.size() && i < lengthRead.size(); ++i) {
        if (lengthRead[i])
            continue;
        const auto known = std::find_if(shown.begin(), shown.end(), [&](const LibraryItem& item) {
            return item.bundle == found[i].bundle && item.meta == found[i].meta;
        });
        if (known != shown.end())
            found[i].editedDuration = known->editedDuration;
    }
}

}  // namespace

LibraryModel::LibraryModel(Services services)
    : m_services(std::move(services)), m_self(std::make_shared<LibraryModel*>(this)) {
    // A trailing separator would make every bundle's parent differ from the folder.
    m_services.rootFolder = m_services.rootFolder.lexically_normal();
    if (!m_services.rootFolder.has_filename() && m_services.rootFolder.has_parent_path() &&
        m_services.rootFolder != m_services.rootFolder.root_path())
        m_services.rootFolder = m_services.rootFolder.parent_path();
    // Checked once here, so the later calls need no test for an empty function.
    if (!m_services.trash || !m_services.showFolder)
        throw std::invalid_argument("LibraryModel needs trash and showFolder");
}

LibraryModel::~LibraryModel() = default;

std::vector<LibraryItem> LibraryModel::filteredItems() const {
    const QString text = trimmedSpacesAndTabs(search.get());
    if (text.isEmpty())
        return items.get();
    std::vector<LibraryItem> found;
    for (const LibraryItem& item : items.get())
        if (item.matches(text))
            found.push_back(item);
    return found;
}

void LibraryModel::reload() {
    // With reloads 5 and 6 under way, the lists tagged 5 are dropped on arrival, and `m_reloaded`
    // fires only for 6.
    const uint64_t generation = ++m_generation;
    m_services.background.post([self = Self(m_self), folder = m_services.rootFolder, generation,
                                &main = m_services.main] {
        // What has been read shows while the rest is read.
        const auto show = [&](std::vector<LibraryItem> items, std::vector<bool> lengthRead, bool finished) {
            // The shared pointer lets the list be moved out inside a lambda whose own captures are
            // const.
            main.post([self, found = std::make_shared<std::vector<LibraryItem>>(std::move(items)),
                       lengthRead = std::move(lengthRead), generation, finished] {
                const auto model = self.lock();
                if (!model || (*model)->m_generation != generation)
                    return;
                keepKnownLengths(*found, lengthRead, (*model)->items.get());
                (*model)->items = std::move(*found);
                if (finished)
                    (*model)->m_reloaded.notify();
            });
        };
        auto finished = scanLibrary(folder, [&](const std::vector<LibraryItem>& sofar, const std::vector<bool>& read) {
            show(sofar, read, false);
        });
        // Every length is read by now; the empty flags make `keepKnownLengths` leave the list as
        // it is.
        show(std::move(finished), {}, true);
    });
}

bool LibraryModel::isLibraryBundle(const std::filesystem::path& folder, const std::filesystem::path& bundle) {
    const std::filesystem::path name = bundle.filename();
    // Compares path text only, without asking the disk: for "/v/Mirovan", "/v/Mirovan/a.mirovan"
    // passes and "/v/Mirovan/sub/a.mirovan" does not. A bare ".mirovan" has no extension and is
    // refused too.
    return bundle.is_absolute() && bundle.parent_path() == folder && name.extension() == ".mirovan" &&
           name != "." && name != "..";
}

void LibraryModel::moveToTrash(const std::filesystem::path& bundle) {
    if (!isLibraryBundle(m_services.rootFolder, bundle)) {
        kLog.warning("not trashing {}: not a project of the library folder", bundle.string());
        reload();
        return;
    }
    m_services.background.post([self = Self(m_self), bundle, trash = m_services.trash, &main = m_services.main] {
        try {
            trash(bundle);
        } catch (const std::exception& error) {
            kLog.warning("couldn't trash {}: {}", bundle.string(), error.what());
        }
        // Reloads after a failure as well, so the list shows what is really on disk.
        main.post([self] {
            if (const auto model = self.lock())
                (*model)->reload();
        });
    });
}

void LibraryModel::openFolder() {
    std::error_code ignored;
    std::filesystem::create_directories(m_services.rootFolder, ignored);
    m_services.showFolder(m_services.rootFolder);
}

}  // namespace mirovan
