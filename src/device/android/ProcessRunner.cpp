#include "device/android/ProcessRunner.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "device/android/UTF8PieceDecoder.h"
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

struct Descriptor {
    int fd = -1;
    Descriptor() = default;
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
};

// Called through syscall(): glibc 2.36's <sys/pidfd.h> lacks C linkage for C++.
int openProcessHandle(pid_t pid) {
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

// Through the handle, so a child already reaped is never confused with a new process.
void signalChild(int processHandle, int signal) {
    ::syscall(SYS_pidfd_send_signal, processHandle, signal, nullptr, 0);
}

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

// The reader thread's side of a started child: its two pipes and a handle that becomes
// readable when it ends.
struct RunningProcess::Child {
    Pipe out;
    Pipe err;
    Descriptor handle;
    pid_t pid = -1;
};

// Shared by the owner and its reader thread, since an owner released from one of its own
// callbacks leaves the thread to finish by itself.
struct RunningProcess::State {
    std::mutex lock;
    std::condition_variable endedChanged;
    std::function<void(const std::string&)> onOutput;
    std::function<void(RunningProcess::Stream, const std::string&)> onStreamOutput;
    std::function<void(int32_t)> onTermination;
    bool delivering = true;
    bool reaped = false;  // the pid is no longer ours to signal
    bool ended = false;   // reaped and its output delivered
    bool ownerGone = false;
    pid_t pid = -1;
    Descriptor wake;  // an eventfd: the owner has gone and the child must be ended

    void pump(Child& child);
    void deliver(Stream stream, const std::string& text);
};

void RunningProcess::State::deliver(Stream stream, const std::string& text) {
    if (text.empty())
        return;
    std::function<void(const std::string&)> handler;
    std::function<void(Stream, const std::string&)> streamHandler;
    {
        std::lock_guard guard(lock);
        if (!delivering)
            return;
        handler = onOutput;
        streamHandler = onStreamOutput;
    }
    if (handler)
        handler(text);
    if (streamHandler)
        streamHandler(stream, text);
}

// Delivers output until the child has ended, then what it left in the pipes, then its
// status. Once the owner has gone, the child is ended: SIGTERM, then SIGKILL after the
// grace period.
void RunningProcess::State::pump(Child& child) {
    UTF8PieceDecoder outText, errText;
    const auto readPipe = [&](Pipe& pipe) {
        const Stream stream = &pipe == &child.out ? Stream::standardOutput : Stream::standardError;
        UTF8PieceDecoder& decoder = stream == Stream::standardOutput ? outText : errText;
        std::string bytes;
        const bool open = readAvailable(pipe.read, bytes);
        deliver(stream, decoder.decode(bytes));
        if (!open) {
            deliver(stream, decoder.finish());
            pipe.closeRead();
        }
        return open && !bytes.empty();
    };

    std::optional<int> waitStatus;
    std::optional<std::chrono::steady_clock::time_point> killAt;
    while (!waitStatus) {
        // While the child is being ended, the wake-up has been seen and only the deadline counts.
        pollfd fds[4] = {{child.handle.fd, POLLIN, 0}, {killAt ? -1 : wake.fd, POLLIN, 0}};
        nfds_t count = 2;
        for (Pipe* pipe : {&child.out, &child.err})
            if (pipe->read >= 0)
                fds[count++] = {pipe->read, POLLIN, 0};
        int timeout = -1;
        if (killAt)
            timeout = static_cast<int>(std::clamp<int64_t>(
                std::chrono::ceil<std::chrono::milliseconds>(*killAt - std::chrono::steady_clock::now()).count(), 0,
                std::numeric_limits<int>::max()));
        if (::poll(fds, count, timeout) < 0) {
            if (errno == EINTR)
                continue;
            // Nothing can be watched any more: end the child and wait for it.
            signalChild(child.handle.fd, SIGKILL);
            fds[0].revents = POLLIN;
        }
        for (nfds_t i = 2; i < count; ++i)
            if (fds[i].revents != 0)
                readPipe(fds[i].fd == child.out.read ? child.out : child.err);
        if (fds[1].revents != 0) {
            signalChild(child.handle.fd, SIGTERM);
            killAt = std::chrono::steady_clock::now() + terminateGrace;
        } else if (killAt && std::chrono::steady_clock::now() >= *killAt) {
            signalChild(child.handle.fd, SIGKILL);
            killAt = std::chrono::steady_clock::time_point::max();
        }
        if (fds[0].revents != 0) {
            // Reaped under the lock, so terminate() never signals a reused pid.
            std::lock_guard guard(lock);
            int status = 0;
            if (::waitpid(child.pid, &status, WNOHANG) == child.pid) {
                waitStatus = status;
                reaped = true;
            }
        }
    }
    // What the child wrote before it ended is in the pipes now. A grandchild may hold them
    // open and keep writing, so only about one pipe's worth (64 KiB) more is taken.
    for (Pipe* pipe : {&child.out, &child.err})
        for (int read = 0; read < 8 && pipe->read >= 0 && readPipe(*pipe); ++read) {
        }
    deliver(Stream::standardOutput, outText.finish());
    deliver(Stream::standardError, errText.finish());

    std::function<void(int32_t)> handler;
    {
        std::lock_guard guard(lock);
        ended = true;
        delivering = false;
        endedChanged.notify_all();
        if (!ownerGone)
            handler = onTermination;
    }
    if (handler)
        handler(statusOf(*waitStatus));
}

RunningProcess::RunningProcess(std::filesystem::path executable, std::vector<std::string> arguments,
                               std::optional<Environment> environment)
    : m_executable(std::move(executable)),
      m_arguments(std::move(arguments)),
      m_environment(std::move(environment)),
      m_state(std::make_shared<State>()) {}

RunningProcess::~RunningProcess() {
    closeInput();
    {
        std::lock_guard lock(m_state->lock);
        m_state->ownerGone = true;
        m_state->delivering = false;
        m_state->onOutput = nullptr;
        m_state->onStreamOutput = nullptr;
        m_state->onTermination = nullptr;
    }
    if (!m_reader.joinable())
        return;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_state->wake.fd, &one, sizeof one);
    // Released from one of its own callbacks: the thread cannot wait for itself, and ends
    // the child and itself right after the callback returns.
    if (m_reader.get_id() == std::this_thread::get_id())
        m_reader.detach();
    else
        m_reader.join();
}

void RunningProcess::setOnOutput(std::function<void(const std::string&)> handler) {
    std::lock_guard lock(m_state->lock);
    m_state->onOutput = std::move(handler);
}

void RunningProcess::setOnStreamOutput(std::function<void(Stream, const std::string&)> handler) {
    std::lock_guard lock(m_state->lock);
    m_state->onStreamOutput = std::move(handler);
}

void RunningProcess::setOnTermination(std::function<void(int32_t)> handler) {
    std::lock_guard lock(m_state->lock);
    m_state->onTermination = std::move(handler);
}

std::shared_ptr<RunningProcess> RunningProcess::started(std::filesystem::path executable,
                                                        std::vector<std::string> arguments,
                                                        std::optional<Environment> environment, Handlers handlers) {
    auto process =
        std::make_shared<RunningProcess>(std::move(executable), std::move(arguments), std::move(environment));
    process->setOnOutput(std::move(handlers.onOutput));
    process->setOnStreamOutput(std::move(handlers.onStreamOutput));
    process->setOnTermination(std::move(handlers.onTermination));
    process->start();
    return process;
}

void RunningProcess::start(StandardInput input) {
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
    m_state->wake.fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_state->wake.fd < 0)
        throw ProcessRunnerError::launchFailed(std::strerror(errno));
    auto child = std::make_unique<Child>();
    child->pid = spawnChild(m_executable, m_arguments, m_environment, child->out, child->err, childInput.read);
    childInput.closeRead();
    {
        std::lock_guard lock(m_inputLock);
        m_input = std::exchange(childInput.write, -1);
    }
    child->handle.fd = openProcessHandle(child->pid);
    if (child->handle.fd < 0) {
        const int error = errno;
        ::kill(child->pid, SIGKILL);
        ::waitpid(child->pid, nullptr, 0);
        throw ProcessRunnerError::launchFailed(std::strerror(error));
    }
    ::fcntl(child->out.read, F_SETFL, O_NONBLOCK);
    ::fcntl(child->err.read, F_SETFL, O_NONBLOCK);
    {
        std::lock_guard lock(m_state->lock);
        m_state->pid = child->pid;
    }
    m_reader = std::thread([state = m_state, child = std::move(child)] { state->pump(*child); });
}

void RunningProcess::terminate() {
    std::lock_guard lock(m_state->lock);
    m_state->delivering = false;
    if (m_state->pid > 0 && !m_state->reaped)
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
