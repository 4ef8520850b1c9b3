/*
 * Runs a temporary PulseAudio server and records what is played into its null sink. The server
 * object makes a folder, points the process environment at it and spawns the daemon; record() then
 * attaches a MonitorRecorder, runs the caller's code and stops the recorder before returning the
 * samples. PulseAudio's mainloop thread fills the recording in between, so the calling thread may
 * read it only after stop(). The MonitorRecording methods work on the finished data.
 */
#include "fakes/PrivatePulseServer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <pulse/pulseaudio.h>

extern char** environ;

namespace mirovan {

namespace {

// Returns the child's pid, or -1 when the program could not be started. The argv pointers borrow
// from `arguments`, which outlives the call.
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

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Reads the null sink's monitor on the sound server's own thread, keeping each piece's
// samples and when its last sample plays.
class MonitorRecorder {
public:
    explicit MonitorRecorder(MonitorRecording& recording) : m_recording(recording) {}
    ~MonitorRecorder() { stop(); }

    // Connects context and stream under the mainloop lock and waits for each to become ready.
    // Returns false on failure and leaves the cleanup to stop().
    bool start() {
        m_loop = pa_threaded_mainloop_new();
        if (!m_loop)
            return false;
        pa_threaded_mainloop_lock(m_loop);
        m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), "monitor");
        pa_context_set_state_callback(m_context, &MonitorRecorder::changed, this);
        const bool started = pa_context_connect(m_context, nullptr, PA_CONTEXT_NOFLAGS, nullptr) >= 0 &&
                             pa_threaded_mainloop_start(m_loop) >= 0;
        // Waiting releases the lock so that the mainloop thread can run changed(), which signals.
        // The state is checked again after each wake-up, and a failed or terminated context ends
        // the loop too.
        while (started && pa_context_get_state(m_context) != PA_CONTEXT_READY &&
               PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context)))
            pa_threaded_mainloop_wait(m_loop);
        bool ready = started && pa_context_get_state(m_context) == PA_CONTEXT_READY;
        if (ready) {
            const pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, uint32_t(MonitorRecording::rate), 1};
            m_stream = pa_stream_new(m_context, "monitor", &spec, nullptr);
            pa_stream_set_state_callback(m_stream, &MonitorRecorder::changed, this);
            pa_stream_set_read_callback(m_stream, &MonitorRecorder::readable, this);
            pa_buffer_attr attributes{};
            attributes.maxlength = uint32_t(-1);
            // 24000 samples of 4 bytes, divided by 100, make pieces of 960 bytes or 240 samples.
            attributes.fragsize = uint32_t(MonitorRecording::rate * sizeof(float) / 100);  // 10 ms
            // The timing flags keep latency figures updated and interpolated, so read() can ask
            // for one at each piece.
            const auto flags = pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_INTERPOLATE_TIMING |
                                                 PA_STREAM_AUTO_TIMING_UPDATE);
            ready = pa_stream_connect_record(m_stream, "probe.monitor", &attributes, flags) >= 0;
            while (ready && pa_stream_get_state(m_stream) == PA_STREAM_CREATING)
                pa_threaded_mainloop_wait(m_loop);
            ready = ready && pa_stream_get_state(m_stream) == PA_STREAM_READY;
        }
        // Released before the sleep, or the mainloop thread could not deliver anything meanwhile.
        pa_threaded_mainloop_unlock(m_loop);
        if (ready)  // the recorder connects before anything plays
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        return ready;
    }

    void stop() {
        if (!m_loop)
            return;
        // Must be called without the lock, because it waits for the mainloop thread to finish.
        // After it no callback runs, so stream and context can be released without locking.
        // Clearing the pointers lets the destructor call stop() again.
        pa_threaded_mainloop_stop(m_loop);
        if (m_stream) {
            pa_stream_disconnect(m_stream);
            pa_stream_unref(m_stream);
        }
        if (m_context) {
            pa_context_disconnect(m_context);
            pa_context_unref(m_context);
        }
        pa_threaded_mainloop_free(m_loop);
        m_loop = nullptr;
        m_stream = nullptr;
        m_context = nullptr;
    }

private:
    static void changed(pa_context*, void* self) {
        pa_threaded_mainloop_signal(static_cast<MonitorRecorder*>(self)->m_loop, 0);
    }
    static void changed(pa_stream*, void* self) {
        pa_threaded_mainloop_signal(static_cast<MonitorRecorder*>(self)->m_loop, 0);
    }
    static void readable(pa_stream* stream, size_t, void* self) {
        static_cast<MonitorRecorder*>(self)->read(stream);
    }

    void read(pa_stream* stream) {
        const void* data = nullptr;
        size_t bytes = 0;
        // A null pointer with a nonzero size is a hole; a size of zero means the buffer is empty,
        // and then nothing may be dropped.
        while (pa_stream_readable_size(stream) > 0 && pa_stream_peek(stream, &data, &bytes) == 0 && bytes > 0) {
            const std::size_t count = bytes / sizeof(float);
            auto& samples = m_recording.samples;
            // Holes are filled with silence so that a sample's index still matches its time. The
            // data must be copied before the drop, which ends the pointer's validity.
            if (data)
                samples.insert(samples.end(), static_cast<const float*>(data), static_cast<const float*>(data) + count);
            else
                samples.resize(samples.size() + count, 0.0f);  // a hole in the stream
            pa_stream_drop(stream);
            // A monitor's latency is negative: what was just read has yet to play.
            pa_usec_t latency = 0;
            int negative = 0;
            if (pa_stream_get_latency(stream, &latency, &negative) == 0) {
                // A negative latency of 20000 microseconds puts the last sample 0.02 s in the
                // future; a positive one puts it in the past.
                const double ahead = double(latency) / 1e6 * (negative ? 1 : -1);
                m_recording.playTimes.emplace_back(samples.size(), steadySeconds() + ahead);
            }
        }
    }

    MonitorRecording& m_recording;
    pa_threaded_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    pa_stream* m_stream = nullptr;
};

// The guard matters because kill() with 0 or -1 would signal a whole group of processes. Waiting
// reaps the child and ensures it is gone on return.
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

// Finds the first piece by whose end the sample had arrived and counts back from that piece's last
// sample. With pieces (240, 10.00) and (480, 10.01), sample 359 is the 360th, so it played at
// 10.01 - 120 / 24000 = 10.005. A sample past the last piece is counted forward from it.
double MonitorRecording::playedAt(std::size_t sample) const {
    const auto piece = std::lower_bound(playTimes.begin(), playTimes.end(), sample + 1,
                                        [](const auto& entry, std::size_t count) { return entry.first < count; });
    if (piece == playTimes.end())
        return playTimes.empty() ? 0 : playTimes.back().second + double(sample + 1 - playTimes.back().first) / rate;
    return piece->second - double(piece->first - (sample + 1)) / rate;
}

// A tone changes sign twice per period: 880 changes in 24000 samples, one second, give 440 Hz.
double MonitorRecording::frequency() const {
    int crossings = 0;
    for (std::size_t i = 1; i < samples.size(); ++i)
        crossings += (samples[i - 1] < 0) != (samples[i] < 0);
    return samples.empty() ? 0 : crossings / 2.0 / (samples.size() / 24000.0);
}

PrivatePulseServer::PrivatePulseServer() {
    // mkdtemp() replaces the X's in place, so the string must be writable and holds the real
    // folder name afterwards.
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
    // The socket's appearance shows that the server has come up. After 250 tries of 20 ms, about
    // five seconds, the child is ended and isRunning() stays false.
    for (int i = 0; i < 250 && m_server > 0; ++i) {
        if (std::filesystem::exists(socket))
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    end(m_server);
    m_server = -1;
}

PrivatePulseServer::~PrivatePulseServer() {
    // The server goes first, as it keeps its socket and log in the folder.
    end(m_server);
    std::error_code ignored;
    if (!m_folder.empty())
        std::filesystem::remove_all(m_folder, ignored);
}

MonitorRecording PrivatePulseServer::record(double seconds, const std::function<void()>& during) const {
    // Declared before the recorder, which keeps a reference to it and so must be destroyed first.
    MonitorRecording recording;
    MonitorRecorder recorder(recording);
    // Without a recorder `during` is not run, and the caller gets an empty recording.
    if (!recorder.start())
        return recording;
    const auto start = std::chrono::steady_clock::now();
    during();
    // Returns at once when `during` already took longer than `seconds`.
    std::this_thread::sleep_until(start + std::chrono::duration<double>(seconds));
    recorder.stop();
    return recording;
}

}  // namespace mirovan
