/*
 * Creates a folder or file under the first free name, adding a number when the plain name is
 * taken. Creation itself is the test, so two callers cannot both get the same name; only "already
 * exists" leads to the next number, and other errors throw at once.
 */
#include "media/recording/UniqueNames.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>

namespace mirovan {
namespace {

constexpr int kMostTries = 10000;

std::filesystem::path candidate(const std::filesystem::path& folder, const std::string& name,
                                const std::string& extension, int number) {
    // The first try has no number: "a.png", then "a 2.png", "a 3.png".
    return folder / (number == 1 ? name + extension : name + " " + std::to_string(number) + extension);
}

[[noreturn]] void fail(const std::filesystem::path& path, int code) {
    throw std::filesystem::filesystem_error("Cannot create", path, std::error_code(code, std::generic_category()));
}

}  // namespace

std::filesystem::path createUniqueFolder(const std::filesystem::path& folder, const std::string& name,
                                         const std::string& extension) {
    for (int number = 1; number <= kMostTries; ++number) {
        const auto path = candidate(folder, name, extension, number);
        if (::mkdir(path.c_str(), 0755) == 0)
            return path;
        if (errno != EEXIST)
            fail(path, errno);
    }
    fail(folder / name, EEXIST);
}

CreatedFile createUniqueFile(const std::filesystem::path& folder, const std::string& name,
                             const std::string& extension) {
    for (int number = 1; number <= kMostTries; ++number) {
        const auto path = candidate(folder, name, extension, number);
        // O_EXCL makes open fail on an existing name instead of reusing its file, even if the name
        // is a symbolic link.
        UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644));
        if (fd)
            return {path, std::move(fd)};
        if (errno != EEXIST)
            fail(path, errno);
    }
    // Reached only when all 10000 names were taken.
    fail(folder / name, EEXIST);
}

}  // namespace mirovan
