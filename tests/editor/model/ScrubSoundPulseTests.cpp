// The scrub sound through the real sound path: Qt's sink on a private PulseAudio server
// whose null sink's monitor is recorded.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cmath>
#include <thread>

#include "editor/model/QtAudioOutput.h"
#include "fakes/PrivatePulseServer.h"

namespace mirovan {
namespace {

constexpr double kRate = 24000;

std::vector<float> tone(double frequency, double seconds) {
    std::vector<float> samples(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.5f * static_cast<float>(std::sin(2 * M_PI * frequency * i / kRate));
    return samples;
}

// Runs the event loop for `seconds`, so the sink keeps pulling.
void pump(double seconds) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < seconds * 1000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

TEST(ScrubSoundPulse, ASnippetPlayedFastKeepsItsPitchAndAFadeEndsInSilence) {
    PrivatePulseServer server;
    if (!server.isRunning())
        GTEST_SKIP() << "no PulseAudio here";
    int argc = 1;
    char name[] = "app_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);

    QtAudioOutput output;
    bool started = false;
    // Ten seconds of tone at twice the speed would sound for five: the fade comes first.
    const MonitorRecording recording = server.record(5.0, [&] {
        started = output.startSnippet(tone(440, 10), kRate, 2.0);
        pump(2.5);
        output.setVolume(0);
        pump(2.5);
        output.stop();
    });
    ASSERT_TRUE(started);

    // In 50 ms windows: the tone sounds at its own pitch (880 Hz without the stretcher)
    // wherever a window lies wholly inside the sound, and the recording ends in silence.
    std::vector<MonitorRecording> windows;
    for (std::size_t i = 0; i + 1200 <= recording.samples.size(); i += 1200) {
        windows.emplace_back();
        windows.back().samples.assign(recording.samples.begin() + i, recording.samples.begin() + i + 1200);
    }
    int inside = 0;
    for (std::size_t i = 1; i + 1 < windows.size(); ++i) {
        if (windows[i - 1].rms() > 0.2 && windows[i].rms() > 0.2 && windows[i + 1].rms() > 0.2) {
            ++inside;
            EXPECT_NEAR(windows[i].frequency(), 440, 25) << "at " << i * 0.05 << " s";
        }
    }
    EXPECT_GE(inside, 3);
    ASSERT_FALSE(windows.empty());
    EXPECT_LT(windows.back().rms(), 0.005);
}

}  // namespace
}  // namespace mirovan
