// The main of every test program: GoogleTest's, in a home of its own. What the code under
// test keeps in the user's folders (recordings and the trash, settings, pictures, adb's
// server files, the file dialogs' history) would otherwise land in the home of whoever
// runs the tests, and what is already there would change what the tests see. The home
// is made before anything reads these variables (GLib reads them once per process) and
// removed when the tests end; a test program started by another one (a death test runs
// in the program started again) keeps that one's.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace {

constexpr const char* kHomeVariable = "MIROVAN_TEST_HOME";

// Caches stay the caller's: GStreamer would otherwise load each of its plugins again in
// every test program to rebuild its registry, and nothing a test keeps there is the user's.
std::string callersCaches() {
    if (const char* caches = std::getenv("XDG_CACHE_HOME"); caches && *caches)
        return caches;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.cache";
    return {};
}

// Makes a fresh home and points the user's folders into it; none when it cannot.
std::optional<std::filesystem::path> enterHomeOfItsOwn() {
    std::string folder = (std::filesystem::temp_directory_path() / "mirovan-test-home-XXXXXX").string();
    if (!::mkdtemp(folder.data()))
        return std::nullopt;
    const std::filesystem::path home(folder);
    const std::string caches = callersCaches();
    ::setenv(kHomeVariable, home.c_str(), 1);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / ".local" / "share").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (home / ".local" / "state").c_str(), 1);
    if (!caches.empty())
        ::setenv("XDG_CACHE_HOME", caches.c_str(), 1);
    return home;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<std::filesystem::path> home;
    if (!std::getenv(kHomeVariable)) {
        home = enterHomeOfItsOwn();
        if (!home) {
            std::perror("Cannot make the tests a home of their own");
            return 1;
        }
    }
    testing::InitGoogleMock(&argc, argv);
    const int result = RUN_ALL_TESTS();
    if (home) {
        std::error_code ignored;
        std::filesystem::remove_all(*home, ignored);
    }
    return result;
}
