#pragma once

#include <memory>

#include "editor/model/AudioOutput.h"

class QAudioSink;

namespace mirovan {

// The sound card through Qt Multimedia: a sink in pull mode reading the shared sample
// array in place. Without a sound server or output device, start() answers false.
class QtAudioOutput final : public AudioOutput {
public:
    QtAudioOutput();
    ~QtAudioOutput() override;

    bool start(std::shared_ptr<const std::vector<float>> samples, std::size_t first, double rate) override;
    void stop() override;
    std::optional<double> position() const override;

private:
    class SampleSource;
    std::unique_ptr<QAudioSink> m_sink;
    std::unique_ptr<SampleSource> m_source;
    double m_bytesPerSecond = 0;
};

}  // namespace mirovan
