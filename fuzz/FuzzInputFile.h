#pragma once

// Readers that take a file, not bytes, are fuzzed through one file in memory per process.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace mirovan::fuzzing {

// Stops the run so that the fuzzer keeps the input that led here.
[[noreturn]] inline void broken(const char* target, const char* what) {
    std::fprintf(stderr, "%s broken: %s\n", target, what);
    std::abort();
}

// A folder of this process's own under /dev/shm, made on first use.
inline const std::filesystem::path& scratchFolder(const char* target) {
    static const std::filesystem::path path =
        std::filesystem::path("/dev/shm") / (std::string("mirovan-") + target + "-fuzz-" + std::to_string(::getpid()));
    static const bool made = std::filesystem::create_directories(path) || true;
    (void)made;
    return path;
}

// Writes the input whole to `file`, replacing what was there.
inline void writeInput(const char* target, const std::filesystem::path& file, const uint8_t* data, size_t size) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        broken(target, "cannot write the input file");
    for (size_t done = 0; done < size;) {
        const ssize_t written = ::write(fd, data + done, size - done);
        if (written <= 0)
            broken(target, "cannot write the input file");
        done += static_cast<size_t>(written);
    }
    ::close(fd);
}

}  // namespace mirovan::fuzzing
