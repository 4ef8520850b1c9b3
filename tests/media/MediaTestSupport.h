#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace mirovan::test {

// A fresh folder under the system's temporary folder, removed with its owner.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

struct ProgramResult {
    int exitCode = -1;
    std::string output;  // standard output
    std::string errors;  // standard error
};

// Runs a program found on PATH with an argument list (no shell) and collects its output.
ProgramResult runProgram(const std::vector<std::string>& arguments);

// espeak-ng's US English voice speaking `text` into the WAV file `wav`, the same samples
// every time. Its sound library reaches for a sound server even when writing a file, and
// its first reach from a new home (each test process has one) made the same text come out
// differently on every run; with no server to reach, it does not.
ProgramResult speakInto(const std::filesystem::path& wav, const std::string& text);

// Runs the ffmpeg command line quietly with the given arguments and fails the test
// when it does not succeed. "-y -v error" go first.
void ffmpeg(const std::vector<std::string>& arguments);

// ffprobe -show_streams -show_format as JSON.
nlohmann::json probe(const std::filesystem::path& file);
// Presentation times (seconds) of the key frames of the first video stream.
std::vector<double> keyFrameTimes(const std::filesystem::path& file);
// Errors printed by `ffmpeg -v error -i file -f null -` (empty when it decodes cleanly).
std::string decodeErrors(const std::filesystem::path& file);

// A 320x640 test-pattern movie with a sine tone, `seconds` long, at `fps`.
void makeMovie(const std::filesystem::path& file, double seconds = 1.0, int fps = 30,
               const std::string& codec = "libx264", bool withAudio = true,
               const std::string& size = "320x640");

// A minute of a tall 2160x3840 screen at 30 fps (grey, with a busy square), made in a
// moment by repeating a 2 s clip without encoding it again: decoding every frame takes
// seconds, so an import of it is still running when a test acts.
void makeLongRecording(const std::filesystem::path& file);

}  // namespace mirovan::test
