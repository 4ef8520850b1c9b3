#pragma once

#include <memory>

#include "editor/model/AudioOutput.h"

class QAudioSink;

namespace mirovan {

// The sound card through Qt Multimedia: a sink in pull mode reading the shared programme
// in place, or the scrub snippets through a time stretcher that keeps their pitch.
// Without a sound server or output device, the starts answer false.
class QtAudioOutput final : public AudioOutput {
public:
    QtAudioOutput();
    ~QtAudioOutput() override;

    bool start(std::shared_ptr<const std::vector<float>> samples, std::size_t first, double rate) override;
    bool startSnippet(std::vector<float> samples, double rate, double speed) override;
    void queueSnippet(std::vector<float> samples) override;
    void setSpeed(double speed) override;
    void setVolume(double volume) override;
    void stop() override;
    std::optional<double> position() const override;

private:
    class SampleSource;
    bool startSink(double rate);

    std::unique_ptr<QAudioSink> m_sink;
    std::unique_ptr<SampleSource> m_source;
    double m_rate = 0;
};

}  // namespace mirovan
