#include "device/android/ProcessRunner.h"

#include <cerrno>
#include <csignal>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "model/phone/TextDecoding.h"
#include "platform/core/TextScanning.h"

extern char** environ;

namespace mirovan {

namespace {

std::string trimmed(const std::string& text) {
    return std::string(trimmedWhitespace(text));
}

std::string commandLine(const std::string& executable, const std::vector<std::string>& arguments) {
    std::string line = executable;
    for (const auto& argument : arguments)
        line += " " + argument;
    return line;
}

struct Pipe {
    int read = -1;
    int write = -1;
    ~Pipe() {
        closeRead();
        closeWrite();
    }
    void closeRead() {
        if (read >= 0)
            ::close(read);
        read = -1;
    }
    void closeWrite() {
        if (write >= 0)
            ::close(write);
        write = -1;
    }
};

void makePipe(Pipe& pipe) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        throw ProcessRunnerError::launchFailed(std::strerror(errno));
    pipe.read = fds[0];
    pipe.write = fds[1];
}

int32_t statusOf(int waitStatus) {
    if (WIFEXITED(waitStatus))
        return WEXITSTATUS(waitStatus);
    if (WIFSIGNALED(waitStatus))
        return WTERMSIG(waitStatus);
    return -1;
}

// Starts the child with its standard output and error on the two pipes and standard
// input from `input` (or /dev/null when it is -1); every other descriptor stays closed in
// the child.
pid_t spawnChild(const std::filesystem::path& executable, const std::vector<std::string>& arguments,
                 const std::optional<Environment>& environment, Pipe& out, Pipe& err, int input = -1) {
    makePipe(out);
    makePipe(err);

    std::vector<std::string> argvStorage;
    argvStorage.push_back(executable.string());
    argvStorage.insert(argvStorage.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& a : argvStorage)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> envStorage;
    std::vector<char*> envp;
    if (environment) {
        for (const auto& [key, value] : *environment)
            envStorage.push_back(key + "=" + value);
        for (auto& e : envStorage)
            envp.push_back(e.data());
        envp.push_back(nullptr);
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (input >= 0)
        posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out.write, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err.write, STDERR_FILENO);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    pid_t pid = -1;
    const int result = ::posix_spawn(&pid, executable.c_str(), &actions, &attributes, argv.data(),
                                     environment ? envp.data() : environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    out.closeWrite();
    err.closeWrite();
    if (result != 0)
        throw ProcessRunnerError::launchFailed(std::strerror(result));
    return pid;
}

// Reads what is available on `fd` into `sink`; false at end of file.
bool readAvailable(int fd, std::string& sink) {
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            sink.append(buffer, static_cast<size_t>(n));
            return true;
        }
        if (n == 0)
            return false;
        if (errno == EINTR)
            continue;
        return errno == EAGAIN;
    }
}

constexpr auto terminateGrace = std::chrono::seconds(2);

}  // namespace

ProcessRunnerError::ProcessRunnerError(Kind kind, std::string description, std::string executable,
                                       std::vector<std::string> arguments, ProcessOutput output)
    : std::runtime_error(std::move(description)),
      m_kind(kind),
      m_executable(std::move(executable)),
      m_arguments(std::move(arguments)),
      m_output(std::move(output)) {}

ProcessRunnerError ProcessRunnerError::launchFailed(std::string message) {
    return ProcessRunnerError(Kind::launchFailed, message, {}, {}, {});
}

ProcessRunnerError ProcessRunnerError::ended(Kind kind, std::string executable, std::vector<std::string> arguments,
                                             ProcessOutput output) {
    std::string description;
    const std::string line = commandLine(executable, arguments);
    if (kind == Kind::timedOut)
        description = "Command timed out: " + line;
    else if (kind == Kind::cancelled)
        description = "Command stopped: " + line;
    else if (const std::string error = trimmed(output.standardError); !error.empty())
        description = error;
    else
        description = "Command failed: " + line;
    return ProcessRunnerError(kind, std::move(description), std::move(executable), std::move(arguments),
                              std::move(output));
}

ProcessOutput ProcessRunner::runBlocking(const std::filesystem::path& executable,
                                         const std::vector<std::string>& arguments,
                                         const std::optional<Environment>& environment,
                                         const ProcessLimits& limits) const {
    Pipe out, err;
    const pid_t pid = spawnChild(executable, arguments, environment, out, err);
    ::fcntl(out.read, F_SETFL, O_NONBLOCK);
    ::fcntl(err.read, F_SETFL, O_NONBLOCK);

    std::string outBytes, errBytes;
    const auto started = std::chrono::steady_clock::now();
    std::optional<ProcessRunnerError::Kind> stoppedBecause;
    std::optional<std::chrono::steady_clock::time_point> terminatedAt;
    std::optional<int> waitStatus;
    std::optional<std::chrono::steady_clock::time_point> exitedAt;

    // Both pipes are drained together. Once the child has exited, a grandchild that kept
    // the pipes open (a daemon it started) must not hold us: we stop shortly after.
    while (true) {
        pollfd fds[2];
        nfds_t count = 0;
        if (out.read >= 0)
            fds[count++] = {out.read, POLLIN, 0};
        if (err.read >= 0)
            fds[count++] = {err.read, POLLIN, 0};
        if (count == 0 && waitStatus)
            break;
        if (count > 0) {
            const int ready = ::poll(fds, count, 50);
            for (nfds_t i = 0; ready > 0 && i < count; ++i) {
                if (fds[i].revents == 0)
                    continue;
                const bool isOut = fds[i].fd == out.read;
                if (!readAvailable(fds[i].fd, isOut ? outBytes : errBytes))
                    (isOut ? out : err).closeRead();
            }
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }

        if (!waitStatus) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                waitStatus = status;
                exitedAt = std::chrono::steady_clock::now();
            }
        }
        const auto now = std::chrono::steady_clock::now();
        if (waitStatus && now - *exitedAt > std::chrono::milliseconds(200))
            break;
        if (!waitStatus && !stoppedBecause) {
            if (limits.stop.stop_requested())
                stoppedBecause = ProcessRunnerError::Kind::cancelled;
            else if (limits.timeout && now - started > *limits.timeout)
                stoppedBecause = ProcessRunnerError::Kind::timedOut;
            if (stoppedBecause) {
                ::kill(pid, SIGTERM);
                terminatedAt = now;
            }
        }
        if (!waitStatus && terminatedAt && now - *terminatedAt > terminateGrace)
            ::kill(pid, SIGKILL);
    }

    ProcessOutput output{repairedUTF8(outBytes), repairedUTF8(errBytes), statusOf(*waitStatus)};
    if (stoppedBecause)
        throw ProcessRunnerError::ended(*stoppedBecause, executable.string(), arguments, std::move(output));
    return output;
}

ProcessOutput ProcessRunner::run(const std::filesystem::path& executable, const std::vector<std::string>& arguments,
                                 const std::optional<Environment>& environment, const ProcessLimits& limits) const {
    ProcessOutput output = runBlocking(executable, arguments, environment, limits);
    if (output.terminationStatus != 0)
        throw ProcessRunnerError::ended(ProcessRunnerError::Kind::failed, executable.string(), arguments,
                                        std::move(output));
    return output;
}

// Shared between the owner and the reader thread, which outlives a released owner
// until the child ends.
struct RunningProcess::State {
    std::mutex lock;
    std::condition_variable endedChanged;
    std::function<void(const std::string&)> onOutput;
    std::function<void(int32_t)> onTermination;
    bool delivering = true;
    bool ended = false;
    bool ownerGone = false;
    pid_t pid = -1;
};

RunningProcess::RunningProcess(std::filesystem::path executable, std::vector<std::string> arguments,
                               std::optional<Environment> environment)
    : m_executable(std::move(executable)),
      m_arguments(std::move(arguments)),
      m_environment(std::move(environment)),
      m_state(std::make_shared<State>()) {}

RunningProcess::~RunningProcess() {
    closeInput();
    std::lock_guard lock(m_state->lock);
    m_state->ownerGone = true;
    m_state->onOutput = nullptr;
    m_state->onTermination = nullptr;
}

void RunningProcess::setOnOutput(std::function<void(const std::string&)> handler) {
    std::lock_guard lock(m_state->lock);
    m_state->onOutput = std::move(handler);
}

void RunningProcess::setOnTermination(std::function<void(int32_t)> handler) {
    std::lock_guard lock(m_state->lock);
    m_state->onTermination = std::move(handler);
}

void RunningProcess::start(StandardInput input) {
    auto out = std::make_shared<Pipe>();
    auto err = std::make_shared<Pipe>();
    // The input is a socket rather than a pipe so that a write after the child has gone
    // can ask for EPIPE without SIGPIPE (MSG_NOSIGNAL).
    Pipe childInput;
    if (input == StandardInput::writable) {
        int fds[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
            throw ProcessRunnerError::launchFailed(std::strerror(errno));
        childInput.read = fds[0];
        childInput.write = fds[1];
    }
    const pid_t pid = spawnChild(m_executable, m_arguments, m_environment, *out, *err, childInput.read);
    childInput.closeRead();
    {
        std::lock_guard lock(m_inputLock);
        m_input = std::exchange(childInput.write, -1);
    }
    {
        std::lock_guard lock(m_state->lock);
        m_state->pid = pid;
    }
    std::thread([state = m_state, out, err, pid] {
        std::string piece;
        while (out->read >= 0 || err->read >= 0) {
            pollfd fds[2];
            nfds_t count = 0;
            if (out->read >= 0)
                fds[count++] = {out->read, POLLIN, 0};
            if (err->read >= 0)
                fds[count++] = {err->read, POLLIN, 0};
            if (::poll(fds, count, -1) < 0) {
                if (errno == EINTR)
                    continue;
                break;
            }
            for (nfds_t i = 0; i < count; ++i) {
                if (fds[i].revents == 0)
                    continue;
                Pipe& pipe = fds[i].fd == out->read ? *out : *err;
                piece.clear();
                if (!readAvailable(pipe.read, piece)) {
                    pipe.closeRead();
                    continue;
                }
                std::function<void(const std::string&)> handler;
                {
                    std::lock_guard lock(state->lock);
                    if (state->delivering)
                        handler = state->onOutput;
                }
                if (handler)
                    handler(repairedUTF8(piece));
            }
        }
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        std::function<void(int32_t)> handler;
        {
            std::lock_guard lock(state->lock);
            state->ended = true;
            state->delivering = false;
            state->endedChanged.notify_all();
            if (!state->ownerGone)
                handler = state->onTermination;
        }
        if (handler)
            handler(statusOf(status));
    }).detach();
}

void RunningProcess::terminate() {
    std::lock_guard lock(m_state->lock);
    m_state->delivering = false;
    // The child is reaped under this lock, so its pid cannot have been reused here.
    if (m_state->pid > 0 && !m_state->ended)
        ::kill(m_state->pid, SIGTERM);
}

bool RunningProcess::writeInput(std::string_view bytes) {
    std::lock_guard lock(m_inputLock);
    while (!bytes.empty()) {
        if (m_input < 0)
            return false;
        const ssize_t written = ::send(m_input, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

void RunningProcess::closeInput() {
    std::lock_guard lock(m_inputLock);
    if (m_input < 0)
        return;
    ::close(m_input);
    m_input = -1;
}

bool RunningProcess::waitForEnd(std::chrono::milliseconds limit) {
    std::unique_lock lock(m_state->lock);
    return m_state->endedChanged.wait_for(lock, limit, [&] { return m_state->ended || m_state->pid <= 0; });
}

}  // namespace mirovan
