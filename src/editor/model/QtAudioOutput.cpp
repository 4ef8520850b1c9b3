#include "editor/model/QtAudioOutput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>

#include <cstring>

namespace mirovan {

// Hands the sink the samples from the shared array, without copying the programme.
class QtAudioOutput::SampleSource final : public QIODevice {
public:
    SampleSource(std::shared_ptr<const std::vector<float>> samples, std::size_t first)
        : m_samples(std::move(samples)), m_next(first) {}

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override {
        return static_cast<qint64>((m_samples->size() - std::min(m_next, m_samples->size())) * sizeof(float)) +
               QIODevice::bytesAvailable();
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        const std::size_t left = m_samples->size() - std::min(m_next, m_samples->size());
        const std::size_t count = std::min(left, static_cast<std::size_t>(maxSize) / sizeof(float));
        std::memcpy(data, m_samples->data() + m_next, count * sizeof(float));
        m_next += count;
        return static_cast<qint64>(count * sizeof(float));
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    std::shared_ptr<const std::vector<float>> m_samples;
    std::size_t m_next;
};

QtAudioOutput::QtAudioOutput() = default;

QtAudioOutput::~QtAudioOutput() { stop(); }

bool QtAudioOutput::start(std::shared_ptr<const std::vector<float>> samples, std::size_t first, double rate) {
    stop();
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return false;
    QAudioFormat format;
    format.setSampleRate(static_cast<int>(rate));
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Float);
    if (!device.isFormatSupported(format))
        return false;
    m_bytesPerSecond = rate * sizeof(float);
    m_source = std::make_unique<SampleSource>(std::move(samples), first);
    m_source->open(QIODevice::ReadOnly);
    m_sink = std::make_unique<QAudioSink>(device, format);
    m_sink->start(m_source.get());
    if (m_sink->error() != QAudio::NoError) {
        stop();
        return false;
    }
    return true;
}

void QtAudioOutput::stop() {
    if (m_sink)
        m_sink->stop();
    m_sink.reset();
    m_source.reset();
}

std::optional<double> QtAudioOutput::position() const {
    if (!m_sink || m_sink->state() == QAudio::StoppedState)
        return std::nullopt;
    // What the sink has taken, less what still waits in its buffer, is what was heard.
    const double buffered = static_cast<double>(m_sink->bufferSize() - m_sink->bytesFree()) / m_bytesPerSecond;
    return std::max(0.0, static_cast<double>(m_sink->processedUSecs()) / 1e6 - buffered);
}

}  // namespace mirovan
