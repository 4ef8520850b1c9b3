/*
 * Turns Qt's standard locations into paths, adding the program's own subfolder for data, cache and
 * settings but using the movies and pictures folders as they are. Each call makes sure the folder
 * exists.
 */
#include "platform/qt/StandardFolders.h"

#include <QFile>
#include <QStandardPaths>
#include <QString>

namespace mirovan::StandardFolders {

namespace {

std::filesystem::path located(QStandardPaths::StandardLocation location, const char* subfolder) {
    std::filesystem::path folder = QFile::encodeName(QStandardPaths::writableLocation(location)).toStdString();
    // Checked before the subfolder is appended: an empty path would otherwise become the relative
    // "mirovan", created under the current folder.
    if (folder.empty())
        throw std::filesystem::filesystem_error("no home folder to place the program's files in",
                                                std::make_error_code(std::errc::no_such_file_or_directory));
    if (subfolder)
        folder /= subfolder;
    // Makes missing parents too, and accepts a folder that already exists.
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace

std::filesystem::path applicationSupport() { return located(QStandardPaths::GenericDataLocation, "mirovan"); }
std::filesystem::path caches() { return located(QStandardPaths::GenericCacheLocation, "mirovan"); }
std::filesystem::path config() { return located(QStandardPaths::GenericConfigLocation, "mirovan"); }
std::filesystem::path movies() { return located(QStandardPaths::MoviesLocation, nullptr); }
std::filesystem::path pictures() { return located(QStandardPaths::PicturesLocation, nullptr); }

}  // namespace mirovan::StandardFolders
