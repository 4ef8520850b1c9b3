#pragma once

#include <exception>
#include <filesystem>
#include <optional>
#include <string>

#include "device/android/ScrcpyServerFile.h"
#include "platform/core/Signal.h"
#include "platform/core/Task.h"

namespace mirovan {

class DeviceViewerCore;

// Which scrcpy server file the phone streams with, and the user's choice of one: the
// file the environment or the settings name, one a scrcpy install put in place, or the
// one chosen in the program, kept in its data folder with its SHA-256 noted. Main thread
// only; the file work runs on the viewer's workers.
class ScrcpyServerChoice {
public:
    // The SHA-256 of the chosen file, as copied.
    static constexpr const char* digestSetting = "android.scrcpyServerSHA256";

    explicit ScrcpyServerChoice(DeviceViewerCore& core) : m_core(core) {}

    // Why the phone cannot stream with the server file (none found, not a server, a
    // server of another version), as the sentence to show; empty while it looks usable.
    Published<std::optional<std::string>> problem;
    // The file sessions take; none while nothing names or holds one.
    Published<std::optional<std::filesystem::path>> fileInUse;

    // Where a chosen file is kept.
    const std::filesystem::path& ownCopy() const;

    // Looks for the file again and checks the one found.
    Task<void> refresh();
    // Checks `file`, copies it into the data folder and names the copy in the settings,
    // so that it wins over what an install put in place. True once it is in use; a file
    // that is no server is refused and its reason becomes the problem.
    Task<bool> choose(std::filesystem::path file);
    // What an attempt to stream learnt of the file.
    void noteFailure(const std::exception_ptr& error);
    void noteStreaming() { problem = std::nullopt; }

private:
    DeviceViewerCore& m_core;
};

}  // namespace mirovan
