#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/ManualExecutor.h"

extern char** environ;

namespace mirovan::test {

// The folder of the official TypeScript client, installed by
// scripts/install-test-peers.sh (npm ci).
std::filesystem::path mcpClientFolder();

inline bool isMcpClientInstalled() {
    return std::filesystem::exists(mcpClientFolder() / "node_modules" / "@modelcontextprotocol" / "sdk");
}

struct McpClientRun {
    bool exited = false;     // false: killed at the time limit
    bool succeeded = false;  // exited with status 0
    std::string printed;     // its standard output
};

// Runs one of the client's scripts with `arguments` while `main` serves the server's
// calls, until the script exits or `limit` passes.
inline McpClientRun runMcpClient(const std::string& script, const std::vector<std::string>& arguments,
                                 ManualExecutor& main, std::chrono::seconds limit) {
    McpClientRun run;
    int output[2];
    if (::pipe2(output, O_CLOEXEC) != 0)
        return run;
    ::fcntl(output[0], F_SETFL, O_NONBLOCK);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    std::vector<std::string> words = {"node", (mcpClientFolder() / script).string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const bool spawned = posix_spawnp(&child, "node", &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    if (!spawned) {
        ::close(output[0]);
        return run;
    }

    // The pipe is drained as the script runs, so a long answer cannot block it.
    auto drain = [&] {
        char buffer[4096];
        for (ssize_t got; (got = ::read(output[0], buffer, sizeof buffer)) > 0;)
            run.printed.append(buffer, static_cast<size_t>(got));
    };
    int status = 0;
    run.exited = main.runUntil(
        [&] {
            drain();
            return ::waitpid(child, &status, WNOHANG) == child;
        },
        limit);
    if (!run.exited) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    drain();
    ::close(output[0]);
    run.succeeded = run.exited && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

}  // namespace mirovan::test
