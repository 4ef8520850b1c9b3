#include "fakes/PrivatePulseServer.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace mirovan {

namespace {

pid_t spawn(const std::vector<std::string>& arguments, const std::filesystem::path& output) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = -1;
    if (posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        child = -1;
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

void end(pid_t child) {
    if (child <= 0)
        return;
    ::kill(child, SIGTERM);
    int status = 0;
    ::waitpid(child, &status, 0);
}

}  // namespace

double MonitorRecording::rms() const {
    double sum = 0;
    for (float sample : samples)
        sum += double(sample) * sample;
    return samples.empty() ? 0 : std::sqrt(sum / samples.size());
}

double MonitorRecording::frequency() const {
    int crossings = 0;
    for (std::size_t i = 1; i < samples.size(); ++i)
        crossings += (samples[i - 1] < 0) != (samples[i] < 0);
    return samples.empty() ? 0 : crossings / 2.0 / (samples.size() / 24000.0);
}

PrivatePulseServer::PrivatePulseServer() {
    std::string pattern = (std::filesystem::temp_directory_path() / "mirovan-pulse-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        return;
    m_folder = pattern;
    const std::string socket = (m_folder / "native").string();
    ::setenv("PULSE_RUNTIME_PATH", m_folder.c_str(), 1);
    ::setenv("PULSE_STATE_PATH", m_folder.c_str(), 1);
    ::setenv("PULSE_SERVER", ("unix:" + socket).c_str(), 1);
    m_server = spawn({"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disable-shm=yes",
                      "--use-pid-file=no", "--load=module-null-sink sink_name=probe",
                      "--load=module-native-protocol-unix socket=" + socket + " auth-anonymous=1"},
                     m_folder / "server.log");
    for (int i = 0; i < 250 && m_server > 0; ++i) {
        if (std::filesystem::exists(socket))
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    end(m_server);
    m_server = -1;
}

PrivatePulseServer::~PrivatePulseServer() {
    end(m_server);
    std::error_code ignored;
    if (!m_folder.empty())
        std::filesystem::remove_all(m_folder, ignored);
}

MonitorRecording PrivatePulseServer::record(double seconds, const std::function<void()>& during) const {
    const std::filesystem::path file = m_folder / "monitor.raw";
    const pid_t recorder = spawn({"parec", "--device=probe.monitor", "--format=float32le", "--rate=24000",
                                  "--channels=1", "--raw", "--latency-msec=20"},
                                 file);
    // The recorder connects before anything plays.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const auto start = std::chrono::steady_clock::now();
    during();
    std::this_thread::sleep_until(start + std::chrono::duration<double>(seconds));
    end(recorder);
    MonitorRecording recording;
    std::ifstream in(file, std::ios::binary);
    float sample = 0;
    while (in.read(reinterpret_cast<char*>(&sample), sizeof sample))
        recording.samples.push_back(sample);
    return recording;
}

}  // namespace mirovan
