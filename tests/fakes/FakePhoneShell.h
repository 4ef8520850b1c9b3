#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace mirovan::testing {

// The phone's shell for FakeADBDevice: each command line runs under mksh, as on a
// phone, with the phone's tools ("settings", "cmd", "svc", "dumpsys", "getprop",
// "setprop", "wm", "am", ...) as small scripts that keep their state in files. So quoting
// is interpreted as on the phone, and what a command changed can be read back. Apps live
// under "apps/": "installed" (one package a line) and "activities" and "dump.<package>"
// (what the activity and package dumps print) are set by tests; "launched", "stopped",
// "cleared" and "revoked" record the package (and permission) each command was given.
class FakePhoneShell {
public:
    FakePhoneShell();
    ~FakePhoneShell();
    FakePhoneShell(const FakePhoneShell&) = delete;
    FakePhoneShell& operator=(const FakePhoneShell&) = delete;

    // Every stored value, by its path below the state folder ("settings/system/font_scale").
    std::map<std::string, std::string> state() const;
    void setState(const std::string& path, const std::string& value);
    void removeState(const std::string& path);
    // From now on the tool fails when called with this first argument ("wm", "size").
    void failCommand(const std::string& tool, const std::string& firstArgument);
    // How a command line runs: under mksh, the phone's tools first on PATH, standard error
    // dropped.
    std::string executable() const;
    std::vector<std::string> arguments(const std::string& commandLine) const;
    std::map<std::string, std::string> environment() const;

private:
    std::filesystem::path m_root;
};

}  // namespace mirovan::testing
