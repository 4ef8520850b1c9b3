#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mirovan {

class SettingsStore;

// Where the scrcpy server file may lie besides what the user names.
struct ScrcpyServerPlaces {
    // A user's own install of scrcpy, searched in this order.
    std::vector<std::filesystem::path> installs;
    // The program's copy of the file the user chose, searched last.
    std::filesystem::path ownCopy;

    // /usr/local/share, /usr/share and ~/.local/share (of `home`), then "scrcpy-server"
    // in the program's data folder.
    static ScrcpyServerPlaces standard(const std::filesystem::path& home, const std::filesystem::path& dataFolder);
};

// The server file to use: the environment variable MIROVAN_SCRCPY_SERVER, else the
// setting "android.scrcpyServerPath" (each taken as named, even when nothing is there),
// else the first of `places` that exists. None when nothing names or holds one.
std::optional<std::filesystem::path> findScrcpyServerFile(const SettingsStore* settings,
                                                          const ScrcpyServerPlaces& places);

// Why `file` cannot be the scrcpy server, as one sentence naming the file ("x is not the
// scrcpy server: it is not a zip archive."); empty when it can. A server is a regular,
// readable file of at most `kScrcpyServerMaxBytes` whose zip archive holds
// "classes.dex". Reads the file.
std::string scrcpyServerFileProblem(const std::filesystem::path& file);
// The same for bytes already read; `name` is how the sentence names them.
std::string scrcpyServerBytesProblem(std::string_view bytes, const std::string& name);

// The version a server of another version gives when it refuses this client, from its
// output ("[server] ERROR: The server version (2.4) does not match the client (4.1)");
// none when the output holds no such refusal.
std::optional<std::string> refusedScrcpyServerVersion(std::string_view output);

inline constexpr std::uint64_t kScrcpyServerMaxBytes = 16u << 20;

// A chosen server file as the program keeps it.
struct ScrcpyServerCopy {
    std::filesystem::path file;
    std::string sha256;  // lower-case hexadecimal
};

// Checks `chosen` and copies it to `places.ownCopy` in one step (the old copy stays
// until the new one is whole). Throws ScrcpyServerFileError when it is no server, or
// FileWriteError when the copy cannot be written.
ScrcpyServerCopy keepChosenScrcpyServerFile(const std::filesystem::path& chosen, const ScrcpyServerPlaces& places);

}  // namespace mirovan
