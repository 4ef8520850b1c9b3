/*
 * Resolves the picture path written in a look file to a full path. The path is normalised, matched
 * against the look file's folder and then the program's, opened as a regular file and finally
 * offered to the caller's decoder. A failure along the way yields nothing rather than an exception
 * from the open.
 */
#include "model/look/LookFilePicture.h"

#include <exception>

#include "platform/core/ConfinedPath.h"
#include "platform/core/RegularFile.h"

namespace mirovan {

namespace {

// `file` below `folder` without leaving it, or nothing.
std::optional<ConfinedPath> inside(const std::filesystem::path& folder, const std::filesystem::path& file) {
    if (folder.empty())
        return std::nullopt;
    // Compares text only: below /a/looks, /a/looks/bg.png gives bg.png, while /a/other.png gives
    // ../other.png and is refused.
    const std::filesystem::path relative = file.lexically_relative(folder.lexically_normal());
    if (relative.empty() || relative == "." || *relative.begin() == "..")
        return std::nullopt;
    return ConfinedPath(folder, relative);
}

}  // namespace

std::optional<std::filesystem::path> lookFilePicture(const std::string& imagePath,
                                                     const std::filesystem::path& lookFile,
                                                     const LookFilePictures& pictures) {
    if (imagePath.empty())
        return std::nullopt;
    // The look file is the user's choice, links and all; below its folder nothing is followed.
    std::error_code error;
    const std::filesystem::path lookFolder = std::filesystem::canonical(lookFile, error).parent_path();
    if (error)
        return std::nullopt;
    // An absolute imagePath replaces lookFolder in this join. Normalising resolves ".." parts
    // before the folder test sees them.
    const std::filesystem::path named = (lookFolder / imagePath).lexically_normal();
    for (const std::filesystem::path& folder : {lookFolder, pictures.programFolder}) {
        const auto picture = inside(folder, named);
        if (!picture)
            continue;
        try {
            openRegularFile(*picture);
        } catch (const std::exception&) {
            // The first folder containing the path decides; a failure here does not try the next.
            return std::nullopt;
        }
        if (pictures.decodes && pictures.decodes(picture->full()))
            return picture->full();
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace mirovan
