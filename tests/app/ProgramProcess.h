#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

namespace mirovan::apptest {

// What the program's binary runs with when a test starts it as a user would: the folders
// of `home` (a private runtime folder among them) and the X display.
inline QProcessEnvironment programEnvironment(const QTemporaryDir& home) {
    const std::filesystem::path run = home.filePath("run").toStdString();
    std::filesystem::create_directories(run);
    std::filesystem::permissions(run, std::filesystem::perms::owner_all);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.path());
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        environment.remove(variable);
    environment.insert("XDG_RUNTIME_DIR", home.filePath("run"));
    environment.insert("QT_QPA_PLATFORM", "xcb");
    return environment;
}

// Whether `done` came true within `limit`, asked every 10 ms: for what a program the
// test started does in its own time.
inline bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return done();
}

// Asks a program the test started to quit, and kills it when it does not.
inline void endProgram(QProcess& program) {
    if (program.state() == QProcess::NotRunning)
        return;
    program.terminate();
    if (!program.waitForFinished(15000))
        program.kill();
    program.waitForFinished(5000);
}

}  // namespace mirovan::apptest
