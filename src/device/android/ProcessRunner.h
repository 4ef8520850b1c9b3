#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace mirovan {

using Environment = std::map<std::string, std::string>;

struct ProcessOutput {
    std::string standardOutput;  // UTF-8, invalid sequences replaced
    std::string standardError;
    int32_t terminationStatus = 0;  // the exit status, or the number of the signal that ended it
    friend bool operator==(const ProcessOutput&, const ProcessOutput&) = default;
};

class ProcessRunnerError : public std::runtime_error {
public:
    enum class Kind {
        launchFailed,  // the executable could not be started
        failed,        // it exited with a status other than 0
        timedOut,      // it ran longer than the caller allowed and was stopped
        cancelled,     // the caller asked to stop it
    };

    static ProcessRunnerError launchFailed(std::string message);
    static ProcessRunnerError ended(Kind kind, std::string executable, std::vector<std::string> arguments,
                                    ProcessOutput output);

    Kind kind() const { return m_kind; }
    const std::string& executable() const { return m_executable; }
    const std::vector<std::string>& arguments() const { return m_arguments; }
    const ProcessOutput& output() const { return m_output; }

private:
    ProcessRunnerError(Kind kind, std::string description, std::string executable,
                       std::vector<std::string> arguments, ProcessOutput output);

    Kind m_kind;
    std::string m_executable;
    std::vector<std::string> m_arguments;
    ProcessOutput m_output;
};

// What may end a one-shot run early: a stop request of the caller, or a time limit.
// The child is asked to end (SIGTERM, then SIGKILL after a grace period).
struct ProcessLimits {
    std::stop_token stop;
    std::optional<std::chrono::milliseconds> timeout{};
};

// Runs external tools as child processes from an argument list; never through a shell.
class ProcessRunner {
public:
    // Waits for the child; returns whatever the exit status. Throws launchFailed (and
    // timedOut / cancelled when limits end it).
    ProcessOutput runBlocking(const std::filesystem::path& executable, const std::vector<std::string>& arguments,
                              const std::optional<Environment>& environment, const ProcessLimits& limits = {}) const;
    // As runBlocking, but a status other than 0 throws `failed` carrying the output. Call
    // it off the main thread.
    ProcessOutput run(const std::filesystem::path& executable, const std::vector<std::string>& arguments,
                      const std::optional<Environment>& environment, const ProcessLimits& limits = {}) const;
};

// A long-running child whose output arrives piece by piece on a reader thread that the
// object owns. A character split between two reads arrives whole with the later piece.
// Releasing the object ends a child that still runs (SIGTERM, then SIGKILL after 2 s) and
// waits for the reader thread, so neither is left behind; nothing is reported afterwards.
class RunningProcess {
public:
    RunningProcess(std::filesystem::path executable, std::vector<std::string> arguments,
                   std::optional<Environment> environment);
    ~RunningProcess();
    RunningProcess(const RunningProcess&) = delete;
    RunningProcess& operator=(const RunningProcess&) = delete;

    enum class StandardInput { nullDevice, writable };
    // Throws ProcessRunnerError(launchFailed). Call once. With `writable`, the child
    // reads what writeInput() sends until closeInput() (or the owner's release).
    void start(StandardInput input = StandardInput::nullDevice);
    // Stops delivering output and sends SIGTERM if the child still runs.
    void terminate();

    // False when the input is closed or the child stopped reading; never raises SIGPIPE.
    bool writeInput(std::string_view bytes);
    void closeInput();
    // Blocks until the child has ended or `limit` has passed; true when it has ended
    // (or was never started).
    bool waitForEnd(std::chrono::milliseconds limit);

    // Set before or after start(); called on the reader thread, which may release the
    // object from inside them. Output is handed to the handler set when it is read, and
    // the end to the one set when the child has ended: nothing is kept for a handler set
    // later. Whoever must see a child's first output sets its handler before start().
    void setOnOutput(std::function<void(const std::string&)> handler);
    // The same pieces, with the stream each came from (each stream is decoded apart).
    enum class Stream { standardOutput, standardError };
    void setOnStreamOutput(std::function<void(Stream, const std::string&)> handler);
    void setOnTermination(std::function<void(int32_t)> handler);

    // The callbacks a factory that hands out a started process sets before it starts
    // the child; any of them may be empty.
    struct Handlers {
        std::function<void(const std::string&)> onOutput{};
        std::function<void(Stream, const std::string&)> onStreamOutput{};
        std::function<void(int32_t)> onTermination{};
    };
    // A process with `handlers` set and then started. Throws as start().
    static std::shared_ptr<RunningProcess> started(std::filesystem::path executable, std::vector<std::string> arguments,
                                                   std::optional<Environment> environment, Handlers handlers);

    struct State;
    struct Child;

private:
    std::filesystem::path m_executable;
    std::vector<std::string> m_arguments;
    std::optional<Environment> m_environment;
    std::shared_ptr<State> m_state;
    std::mutex m_inputLock;
    int m_input = -1;  // our end of the child's standard input, or -1
    std::thread m_reader;
};

}  // namespace mirovan
