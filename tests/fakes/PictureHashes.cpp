/*
 * Runs ffmpeg through the shell and turns its framemd5 listing into one hash per picture. Standard
 * output comes through a pipe while standard error goes to a temporary file, named by process id
 * and input name, which is read after ffmpeg ends and then removed.
 */
#include "fakes/PictureHashes.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace mirovan::testing {

PictureHashes pictureHashes(const std::filesystem::path& file, bool annexB) {
    PictureHashes result;
    const auto errorsFile = std::filesystem::temp_directory_path() /
                            ("mirovan-hash-errors-" + std::to_string(::getpid()) + "-" + file.filename().string());
    const std::string command = std::string("ffmpeg -nostdin -v error ") + (annexB ? "-f h264 " : "") + "-i '" +
                                file.string() + "' -map 0:v:0 -fps_mode passthrough -f framemd5 - 2>'" +
                                errorsFile.string() + "'";
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t count = 0;
        while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            output.append(buffer, count);
        ::pclose(pipe);
    }
    std::ifstream errors(errorsFile);
    std::ostringstream text;
    text << errors.rdbuf();
    result.errors = text.str();
    std::filesystem::remove(errorsFile);
    std::istringstream lines(output);
    // Lines starting with # are headers. A picture's line ends in its hash after the last comma
    // and a space, hence the + 2.
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] != '#')
            result.hashes.push_back(line.substr(line.rfind(',') + 2));
    return result;
}

}  // namespace mirovan::testing
