/*
 * Makes test media and inspects it by running command-line tools as child processes. Everything
 * goes through runProgram, which sends a child's output to files in a temporary folder, waits for
 * it and returns the exit code with both texts. The movie makers build argument lists for
 * ffmpeg(), while the inspecting functions parse or return what the tools print.
 */
#include "media/MediaTestSupport.h"

#include <array>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

extern char** environ;

namespace mirovan::test {

TemporaryFolder::TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "mirovan-media-XXXXXX").string();
    // mkdtemp replaces the X's in place, so m_path is taken from pattern only afterwards.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    m_path = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

namespace {

std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

ProgramResult runProgram(const std::vector<std::string>& arguments) {
    // Files rather than pipes take the output, so a child that prints a lot cannot block while the
    // parent waits. The folder goes away on return, after both files are read.
    TemporaryFolder folder;
    const auto outPath = folder / "out";
    const auto errPath = folder / "err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // These pointers borrow from `arguments`, which must hold at least the program's name; the
    // list has to end with a null.
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    ProgramResult result;
    // If the program cannot be started, exitCode keeps its initial -1.
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        // A signal can interrupt the wait, which must then be repeated to collect the child.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    result.output = readAll(outPath);
    result.errors = readAll(errPath);
    return result;
}

ProgramResult speakInto(const std::filesystem::path& wav, const std::string& text) {
    return runProgram(
        {"env", "PULSE_SERVER=unix:/nonexistent", "espeak-ng", "-v", "en-us+f2", "-w", wav.string(), text});
}

void ffmpeg(const std::vector<std::string>& arguments) {
    std::vector<std::string> command{"ffmpeg", "-nostdin", "-y", "-v", "error"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    auto result = runProgram(command);
    // ASSERT_EQ returns from this function only: the calling test goes on unless it checks for the
    // failure itself.
    ASSERT_EQ(result.exitCode, 0) << result.errors;
}

nlohmann::json probe(const std::filesystem::path& file) {
    auto result = runProgram({"ffprobe", "-v", "error", "-print_format", "json", "-show_streams",
                              "-show_format", file.string()});
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    // With exceptions off, output that is not JSON gives a discarded value instead of throwing.
    return nlohmann::json::parse(result.output, nullptr, false);
}

std::vector<double> keyFrameTimes(const std::filesystem::path& file) {
    auto result = runProgram({"ffprobe", "-v", "error", "-select_streams", "v:0", "-skip_frame",
                              "nokey", "-show_entries", "frame=pts_time", "-of", "csv=p=0",
                              file.string()});
    std::vector<double> times;
    std::istringstream lines(result.output);
    std::string line;
    while (std::getline(lines, line))
        if (!line.empty())
            times.push_back(std::stod(line));
    return times;
}

std::string decodeErrors(const std::filesystem::path& file) {
    auto result = runProgram({"ffmpeg", "-nostdin", "-v", "error", "-i", file.string(), "-f", "null", "-"});
    // A failed run gives a non-empty text even if the tool printed nothing.
    return result.exitCode == 0 ? result.errors : "exit " + std::to_string(result.exitCode) + ": " + result.errors;
}

void makeMovie(const std::filesystem::path& file, double seconds, int fps, const std::string& codec,
               bool withAudio, const std::string& size) {
    std::vector<std::string> arguments{"-f", "lavfi", "-i",
                                       "testsrc2=size=" + size + ":rate=" + std::to_string(fps) +
                                           ":duration=" + std::to_string(seconds)};
    if (withAudio) {
        arguments.insert(arguments.end(), {"-f", "lavfi", "-i",
                                           "sine=frequency=440:sample_rate=44100:duration=" +
                                               std::to_string(seconds)});
    }
    // A key frame at least every `fps` frames, so at 30 fps no more than one second apart.
    arguments.insert(arguments.end(), {"-c:v", codec, "-pix_fmt", "yuv420p", "-g", std::to_string(fps)});
    if (codec == "libx265")
        arguments.insert(arguments.end(), {"-x265-params", "log-level=error", "-tag:v", "hvc1"});
    if (withAudio)
        arguments.insert(arguments.end(), {"-c:a", "aac", "-ac", "2"});
    arguments.push_back(file.string());
    ffmpeg(arguments);
}

void makeLongRecording(const std::filesystem::path& file) {
    // For "Long.mp4" the clip is "Long-clip.mp4" in the same folder.
    const std::filesystem::path clip = file.parent_path() / (file.stem().string() + "-clip.mp4");
    // The offsets centre the square: (2160 - 480) / 2 = 840 and (3840 - 480) / 2 = 1680.
    ffmpeg({"-f", "lavfi", "-i", "color=c=gray:size=2160x3840:rate=30:duration=2", "-f", "lavfi", "-i",
            "testsrc2=size=480x480:rate=30:duration=2", "-filter_complex", "[0][1]overlay=840:1680", "-c:v", "libx264",
            "-preset", "ultrafast", "-pix_fmt", "yuv420p", clip.string()});
    // 29 repeats after the first pass make 30 x 2 s = 60 s.
    ffmpeg({"-stream_loop", "29", "-i", clip.string(), "-c", "copy", file.string()});
    std::filesystem::remove(clip);
}

}  // namespace mirovan::test
