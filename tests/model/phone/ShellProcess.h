#pragma once

#include <string>
#include <string_view>

#include <sys/types.h>

namespace mirovan::test {

// A shell started as `shell -c script` with pipes on its standard input and output, so
// tests can feed lines, close the input and read what the script printed.
class ShellProcess {
public:
    ShellProcess(const std::string& shell, const std::string& script);
    ~ShellProcess();
    ShellProcess(const ShellProcess&) = delete;
    ShellProcess& operator=(const ShellProcess&) = delete;

    void write(std::string_view text);
    void closeInput();
    // Blocks until the shell sits in read() on its standard input.
    bool waitUntilReadingInput();
    void signal(int signalNumber);
    // Reads the output to its end and reaps the shell; returns its exit status.
    int finish(std::string& output);

private:
    pid_t m_pid = -1;
    int m_input = -1;
    int m_output = -1;
};

}  // namespace mirovan::test
