// The editor's sound through the real sound path: Qt's sink on a private PulseAudio
// server whose null sink's monitor is recorded.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <utility>

#include "fakes/GuiTestApplication.h"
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

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// One sound server for the suite: Qt's sound engine connects once per process, to the
// server of its first use.
class SoundPulse : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server = new PrivatePulseServer;
        // The program's one application object: a second one, deleted with the suite,
        // took the first's per-thread state down with it, leaving its font cache's timer
        // to fire on freed memory in a later test.
        apptest::ensureGuiApplication();
    }
    static void TearDownTestSuite() { delete server; }
    void SetUp() override {
        if (!server->isRunning())
            GTEST_SKIP() << "no PulseAudio here";
    }

    static inline PrivatePulseServer* server = nullptr;
};

// The picture follows the sound's position, so it must be what has been heard: what the
// sink played, not what was handed towards it, and nothing while the sink is still
// starting (a null sink takes a first fill at once, then over a second to settle its
// latency, while Qt's clock counts the fill as played). The monitor's own timing settles
// with it, so when the programme began to sound is found from the later clicks, the
// monitor's samples running on without a gap.
TEST_F(SoundPulse, ThePositionIsWhatTheSinkHasPlayedFromTheStartOn) {
    const std::vector<double> clicks = {2.5, 3.5, 4.5};
    auto samples = std::make_shared<std::vector<float>>(static_cast<std::size_t>(5 * kRate), 0.0f);
    for (double at : clicks)
        for (std::size_t i = 0; i < std::size_t(0.01 * kRate); ++i)
            (*samples)[std::size_t(at * kRate) + i] = 0.5f * static_cast<float>(std::sin(2 * M_PI * 1000 * i / kRate));

    QtAudioOutput output;
    bool started = false;
    std::vector<std::pair<double, double>> positions;  // steady clock, position
    const MonitorRecording recording = server->record(7.5, [&] {
        started = output.start(samples, 0, kRate);
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 7000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
            if (const auto position = output.position())
                positions.emplace_back(steadySeconds(), *position);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        output.stop();
    });
    ASSERT_TRUE(started);

    // Each click's first loud sample: where it lies in the monitor's samples, and when it played.
    std::vector<std::pair<std::size_t, double>> heard;
    for (std::size_t i = 0; i < recording.samples.size(); ++i) {
        if (std::abs(recording.samples[i]) < 0.1)
            continue;
        if (heard.empty() || i - heard.back().first > 0.3 * kRate)
            heard.emplace_back(i, recording.playedAt(i));
    }
    ASSERT_EQ(heard.size(), clicks.size());
    std::vector<double> beganAt;
    for (std::size_t k = 0; k < clicks.size(); ++k) {
        if (k > 0) {
            ASSERT_NEAR(double(heard[k].first - heard[k - 1].first) / kRate, clicks[k] - clicks[k - 1], 0.002);
        }
        beganAt.push_back(heard[k].second - clicks[k]);
    }
    std::sort(beganAt.begin(), beganAt.end());
    const double began = beganAt[beganAt.size() / 2];

    ASSERT_FALSE(positions.empty());
    for (const auto& [at, position] : positions) {
        const double programme = std::clamp(at - began, 0.0, 5.0);
        if (programme >= 4.9)
            break;
        // A sample's clock reading and the monitor's timing can each be a scheduling slice
        // late on a loaded machine; counting the first fill as played put it 0.12 s ahead.
        EXPECT_NEAR(position, programme, 0.08) << "at " << at - positions.front().first << " s after the start";
        if (::testing::Test::HasFailure())
            break;
    }
    EXPECT_LT(positions.front().first, began) << "the start was not watched";
}

TEST_F(SoundPulse, ASnippetPlayedFastKeepsItsPitchAndAFadeEndsInSilence) {
    QtAudioOutput output;
    bool started = false;
    // Ten seconds of tone at twice the speed would sound for five: the fade comes first.
    const MonitorRecording recording = server->record(5.0, [&] {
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
