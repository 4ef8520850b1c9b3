/*
 * Runs a shell as a child process with its standard input and output on pipes, for tests that need
 * real shell behaviour. The constructor starts it, write() and closeInput() drive it, and finish()
 * collects the output and reaps it. A member set to -1 means that the descriptor or process is
 * already dealt with, which the destructor relies on.
 */
#include "ShellProcess.h"

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <thread>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace mirovan::test {

ShellProcess::ShellProcess(const std::string& shell, const std::string& script) {
    int inputPipe[2];
    int outputPipe[2];
    // Close-on-exec keeps the test's pipe ends out of the shell. If the shell inherited the write
    // end of its own input, closeInput() would never give it an end of input. The copies made by
    // dup2 on 0 and 1 stay open.
    if (pipe2(inputPipe, O_CLOEXEC) != 0 || pipe2(outputPipe, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, inputPipe[0], 0);
    posix_spawn_file_actions_adddup2(&actions, outputPipe[1], 1);
    std::string flag = "-c";
    std::string shellCopy = shell;
    std::string scriptCopy = script;
    // posix_spawn takes pointers to writable characters, hence the local copies of the strings.
    char* argv[] = {shellCopy.data(), flag.data(), scriptCopy.data(), nullptr};
    const int status = posix_spawn(&m_pid, shell.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The shell has its own copies now. Keeping the output's write end open here would make
    // finish() wait forever for the end of the output.
    close(inputPipe[0]);
    close(outputPipe[1]);
    m_input = inputPipe[1];
    m_output = outputPipe[0];
    // posix_spawn returns the error number itself, with 0 for success.
    if (status != 0)
        throw std::runtime_error("could not start " + shell);
}

ShellProcess::~ShellProcess() {
    if (m_input >= 0)
        close(m_input);
    if (m_output >= 0)
        close(m_output);
    // The check matters beyond tidiness: kill() with -1 would signal every process the user may
    // signal.
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
}

void ShellProcess::write(std::string_view text) {
    while (!text.empty()) {
        // A pipe may take just part of the text, so the rest is sent in further rounds.
        const ssize_t written = ::write(m_input, text.data(), text.size());
        if (written <= 0)
            throw std::runtime_error("write to shell failed");
        text.remove_prefix(static_cast<size_t>(written));
    }
}

void ShellProcess::closeInput() {
    close(m_input);
    // Keeps the destructor from closing the same number again, which could by then belong to
    // another file.
    m_input = -1;
}

bool ShellProcess::waitUntilReadingInput() {
    // /proc/<pid>/syscall starts with the number of the blocking call and its first
    // argument: read(0, …) once the shell waits for a line.
    const std::string expected = std::to_string(SYS_read) + " 0x0 ";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Polls about once a millisecond for up to ten seconds. A file that cannot be read counts as
    // not ready yet, and false means the time ran out.
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream file("/proc/" + std::to_string(m_pid) + "/syscall");
        std::string line;
        if (std::getline(file, line) && line.starts_with(expected))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

void ShellProcess::signal(int signalNumber) { kill(m_pid, signalNumber); }

int ShellProcess::finish(std::string& output) {
    char buffer[4096];
    ssize_t count;
    // The output is drained before waiting. A shell that has filled the pipe blocks until someone
    // reads, so waiting first could hang both sides.
    while ((count = read(m_output, buffer, sizeof buffer)) > 0)
        output.append(buffer, static_cast<size_t>(count));
    int status = 0;
    waitpid(m_pid, &status, 0);
    m_pid = -1;
    // This is the raw status from waitpid: 0 means a normal exit with code 0, and other values
    // need the WIF macros.
    return status;
}

}  // namespace mirovan::test
