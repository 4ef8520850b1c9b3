#include "editor/model/QtAudioOutput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>

#include <soundtouch/SoundTouch.h>

#include <algorithm>
#include <cstring>
#include <deque>

namespace mirovan {

// Hands the sink mono float samples from a queue of pieces: the shared programme, read
// in place, or scrub snippets, which pass through a time stretcher whose speed can change
// while they play. The sink pulls on the thread it lives on, the main thread, as do the
// calls that change the queue, speed or volume.
class QtAudioOutput::SampleSource final : public QIODevice {
public:
    SampleSource(double rate, bool stretches) : m_stretches(stretches) {
        if (stretches) {
            m_stretcher.setSampleRate(static_cast<unsigned>(rate));
            m_stretcher.setChannels(1);
        }
    }

    void append(std::shared_ptr<const std::vector<float>> samples, std::size_t first) {
        m_pieces.push_back({std::move(samples), first});
    }
    void setSpeed(double speed) {
        if (m_stretches)
            m_stretcher.setTempo(std::clamp(speed, 0.1, 10.0));
        m_speed = speed;
    }
    void setVolume(double volume) { m_targetVolume = static_cast<float>(std::clamp(volume, 0.0, 1.0)); }
    double speed() const { return m_speed; }
    // Samples the sink has read so far.
    std::size_t samplesMade() const { return m_made; }
    // Samples taken from the pieces, less those still inside the stretcher.
    double samplesPassedOn() const {
        if (!m_stretches)
            return static_cast<double>(m_taken);
        return static_cast<double>(m_taken) - m_stretcher.numUnprocessedSamples() -
               m_stretcher.numSamples() * m_speed;
    }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override {
        std::size_t queued = m_stretches ? m_stretcher.numSamples() + m_stretcher.numUnprocessedSamples() : 0;
        for (const Piece& piece : m_pieces)
            queued += piece.samples->size() - std::min(piece.next, piece.samples->size());
        return static_cast<qint64>(queued * sizeof(float)) + QIODevice::bytesAvailable();
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        auto* out = reinterpret_cast<float*>(data);
        const std::size_t wanted = static_cast<std::size_t>(maxSize) / sizeof(float);
        const std::size_t made = m_stretches ? stretched(out, wanted) : copied(out, wanted);
        applyVolume(out, made);
        m_made += made;
        return static_cast<qint64>(made * sizeof(float));
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    struct Piece {
        std::shared_ptr<const std::vector<float>> samples;
        std::size_t next = 0;
    };

    // Up to `count` samples taken straight from the pieces.
    std::size_t copied(float* out, std::size_t count) {
        std::size_t made = 0;
        while (made < count && !m_pieces.empty()) {
            Piece& piece = m_pieces.front();
            const std::size_t left = piece.samples->size() - std::min(piece.next, piece.samples->size());
            const std::size_t take = std::min(left, count - made);
            std::memcpy(out + made, piece.samples->data() + piece.next, take * sizeof(float));
            piece.next += take;
            made += take;
            m_taken += take;
            if (piece.next >= piece.samples->size())
                m_pieces.pop_front();
        }
        return made;
    }

    std::size_t stretched(float* out, std::size_t count) {
        constexpr std::size_t kChunk = 1024;
        float chunk[kChunk];
        while (m_stretcher.numSamples() < count && !m_pieces.empty()) {
            const std::size_t taken = copied(chunk, kChunk);
            m_stretcher.putSamples(chunk, static_cast<unsigned>(taken));
            m_flushed = false;
        }
        // With nothing more queued, what the stretcher holds back for its overlap is let out.
        if (m_pieces.empty() && m_stretcher.numSamples() < count && !m_flushed) {
            m_stretcher.flush();
            m_flushed = true;
        }
        return m_stretcher.receiveSamples(out, static_cast<unsigned>(count));
    }

    // Changes of volume ramp over one read, so a fade has no clicks.
    void applyVolume(float* out, std::size_t count) {
        if (count == 0)
            return;
        const float from = m_volume;
        const float step = (m_targetVolume - from) / static_cast<float>(count);
        if (from == 1.0f && step == 0.0f)
            return;
        for (std::size_t i = 0; i < count; ++i)
            out[i] *= from + step * static_cast<float>(i + 1);
        m_volume = m_targetVolume;
    }

    const bool m_stretches;
    std::deque<Piece> m_pieces;
    soundtouch::SoundTouch m_stretcher;
    bool m_flushed = false;
    std::size_t m_taken = 0;
    std::size_t m_made = 0;
    double m_speed = 1;
    float m_volume = 1;
    float m_targetVolume = 1;
};

QtAudioOutput::QtAudioOutput() = default;

QtAudioOutput::~QtAudioOutput() { stop(); }

bool QtAudioOutput::start(std::shared_ptr<const std::vector<float>> samples, std::size_t first, double rate) {
    stop();
    m_source = std::make_unique<SampleSource>(rate, false);
    m_source->append(std::move(samples), first);
    return startSink(rate);
}

bool QtAudioOutput::startSnippet(std::vector<float> samples, double rate, double speed) {
    stop();
    m_source = std::make_unique<SampleSource>(rate, true);
    m_source->setSpeed(speed);
    m_source->append(std::make_shared<const std::vector<float>>(std::move(samples)), 0);
    return startSink(rate);
}

void QtAudioOutput::queueSnippet(std::vector<float> samples) {
    if (m_source)
        m_source->append(std::make_shared<const std::vector<float>>(std::move(samples)), 0);
}

void QtAudioOutput::setSpeed(double speed) {
    if (m_source)
        m_source->setSpeed(speed);
}

void QtAudioOutput::setVolume(double volume) {
    if (m_source)
        m_source->setVolume(volume);
}

bool QtAudioOutput::startSink(double rate) {
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    QAudioFormat format;
    format.setSampleRate(static_cast<int>(rate));
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Float);
    if (device.isNull() || !device.isFormatSupported(format)) {
        stop();
        return false;
    }
    m_rate = rate;
    // Unbuffered: a buffered device reads ahead 16 KB at a time, which the position would
    // count as heard.
    m_source->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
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
    if (!m_sink || !m_source || m_sink->state() == QAudio::StoppedState)
        return std::nullopt;
    // Until the sound server asks for more than its first fill, nothing is known to have
    // played: the sink's clock then only counts time since the fill. A null sink settling
    // its latency holds that fill for over a second while the clock runs through it.
    const bool firstFillOnly =
        static_cast<qint64>(m_source->samplesMade() * sizeof(float)) <= m_sink->bufferSize() && m_source->bytesAvailable() > 0;
    if (firstFillOnly)
        return 0.0;
    // What was passed to the sink, less what it has not yet played, is what was heard. The
    // sink's clock counts what the sound server took, less the device's own latency, so
    // the samples still queued anywhere on the way are left out; each is an output
    // sample worth `speed` samples of the source.
    const double played = static_cast<double>(m_sink->processedUSecs()) * m_rate / 1e6;
    const double buffered = std::max(0.0, static_cast<double>(m_source->samplesMade()) - played);
    return std::max(0.0, (m_source->samplesPassedOn() - buffered * m_source->speed()) / m_rate);
}

}  // namespace mirovan
