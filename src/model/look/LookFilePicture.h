#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace mirovan {

// Where the background picture a look file names may come from: the look file's own
// folder (a picture sent along with it, named relative to the file or by its full path)
// or the program's pictures folder. Any other path could point the stage at any file
// of the user's, so it is not taken.
struct LookFilePictures {
    std::filesystem::path programFolder;  // Pictures › Mirovan
    // Whether a regular file decodes as a picture the stage can show.
    std::function<bool(const std::filesystem::path&)> decodes;
};

// The picture `imagePath` of the look file `lookFile` names, as a full path, when it is
// a regular file inside one of those folders (no link followed below the folder) that
// decodes as a picture; nothing otherwise.
std::optional<std::filesystem::path> lookFilePicture(const std::string& imagePath,
                                                     const std::filesystem::path& lookFile,
                                                     const LookFilePictures& pictures);

}  // namespace mirovan
