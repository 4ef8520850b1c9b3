/*
 * Gives the recording its sound and camera pictures through Qt Multimedia. The factory methods at
 * the end pick a device and return null when there is none; nothing is opened until start(), which
 * throws CaptureError when the device cannot deliver. Sound is read from Qt's input device
 * whenever it has data, while pictures are pushed by a video sink, converted and copied. Both
 * reach the recording through the callback given to start(), together with a host time, and
 * destroying a capture stops it.
 */
#include "media/recording/QtCaptureDevices.h"

#include <mutex>

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QCamera>
#include <QCameraDevice>
#include <QImage>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

#include "media/recording/CaptureError.h"
#include "media/recording/RecordingClocks.h"

namespace mirovan {
namespace {

// Sets the requested format and also the length of a chunk in seconds, so the stamps are right
// only while both use this one value.
constexpr int kSampleRate = 48000;

class QtMicrophone final : public MicrophoneCapture {
public:
    explicit QtMicrophone(QAudioDevice device) : m_device(std::move(device)) {}
    ~QtMicrophone() override { stop(); }

    void start(OnData onData) override {
        QAudioFormat format;
        format.setSampleRate(kSampleRate);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Int16);
        // There is no fallback to the device's preferred format, because readAvailable() counts
        // two bytes for each frame. A device without 16-bit mono at this rate counts as no
        // microphone.
        if (!m_device.isFormatSupported(format))
            throw CaptureError(CaptureError::Kind::noMicrophone);
        m_onData = std::move(onData);
        m_source = std::make_unique<QAudioSource>(m_device, format);
        // 8192 bytes hold 4096 mono samples, about 85 ms. Qt ignores a buffer size set after the
        // start.
        m_source->setBufferSize(4096 * 2);
        m_input = m_source->start();
        if (!m_input || m_source->error() != QAudio::NoError) {
            m_source.reset();
            throw CaptureError(CaptureError::Kind::noMicrophone);
        }
        QObject::connect(m_input, &QIODevice::readyRead, m_input, [this] { readAvailable(); });
    }

    void stop() override {
        // A stop before the start, after a failed start or for a second time ends here.
        if (!m_source)
            return;
        m_source->stop();
        m_source.reset();
        m_input = nullptr;
    }

private:
    void readAvailable() {
        const QByteArray bytes = m_input->readAll();
        if (bytes.size() < 2 || !m_onData)
            return;
        // Two bytes make one mono frame: 960 bytes are 480 frames, so the chunk is stamped 0.01 s
        // before now.
        const double frames = static_cast<double>(bytes.size() / 2);
        // Stamped with the host time of the first sample of what has just arrived.
        m_onData(std::vector<uint8_t>(bytes.begin(), bytes.end()), hostSeconds() - frames / kSampleRate);
    }

    QAudioDevice m_device;
    OnData m_onData;
    std::unique_ptr<QAudioSource> m_source;
    // Belongs to m_source, so stop() clears it together with its owner.
    QIODevice* m_input = nullptr;
};

class QtCamera final : public CameraCapture {
public:
    explicit QtCamera(const QCameraDevice& device) : m_camera(device) {}
    ~QtCamera() override { stop(); }

    void start(OnFrame onFrame) override {
        {
            // The callback is in place before the camera starts, so the first picture already
            // finds it.
            std::lock_guard lock(m_lock);
            m_onFrame = std::move(onFrame);
        }
        const QCameraDevice device = m_camera.cameraDevice();
        // Takes the first 1280 x 720 format, whatever its frame rate; without one the camera keeps
        // its own format.
        for (const QCameraFormat& format : device.videoFormats())
            if (format.resolution() == QSize(1280, 720)) {
                m_camera.setCameraFormat(format);
                break;
            }
        m_session.setCamera(&m_camera);
        m_session.setVideoSink(&m_sink);
        // Pictures arrive on the camera's own thread.
        QObject::connect(&m_sink, &QVideoSink::videoFrameChanged, &m_sink,
                         [this](const QVideoFrame& frame) { deliver(frame); }, Qt::DirectConnection);
        if (!m_camera.isAvailable())
            throw CaptureError(CaptureError::Kind::cameraUnavailable);
        m_camera.start();
        if (m_camera.error() != QCamera::NoError)
            throw CaptureError(CaptureError::Kind::cameraUnavailable);
    }

    void stop() override {
        {
            // Once this block ends no callback is running or can begin. The lock is released
            // before the camera stops, so a picture arriving meanwhile can take it and be dropped.
            std::lock_guard lock(m_lock);
            m_onFrame = nullptr;
        }
        m_camera.stop();
    }

private:
    void deliver(const QVideoFrame& frame) {
        // Read before the lock and the conversion, so that neither delays the picture's stamp.
        const double time = hostSeconds();
        std::lock_guard lock(m_lock);
        if (!m_onFrame)
            return;
        const QImage image = frame.toImage().convertToFormat(QImage::Format_ARGB32);
        if (image.isNull())
            return;
        // ARGB32 is blue, green, red, alpha in memory: the frame type's byte order.
        std::vector<uint8_t> pixels(image.constBits(), image.constBits() + image.sizeInBytes());
        // The pixels are copied because the image dies with this call. A 1280 x 720 picture has
        // rows of 5120 bytes, 3,686,400 in all.
        m_onFrame(std::make_shared<VideoFrame>(image.width(), image.height(), static_cast<int>(image.bytesPerLine()),
                                               std::move(pixels)),
                  time);
    }

    QCamera m_camera;
    QMediaCaptureSession m_session;
    QVideoSink m_sink;
    std::mutex m_lock;  // guards m_onFrame; held while it runs, so stop() waits for it
    OnFrame m_onFrame;
};

}  // namespace

std::vector<CameraDevice> QtCaptureDevices::cameras() {
    std::vector<CameraDevice> found;
    for (const QCameraDevice& device : QMediaDevices::videoInputs())
        found.push_back({device.id().toStdString(), device.description().toStdString()});
    return found;
}

std::unique_ptr<MicrophoneCapture> QtCaptureDevices::makeMicrophone() {
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull())
        return nullptr;
    return std::make_unique<QtMicrophone>(device);
}

std::unique_ptr<CameraCapture> QtCaptureDevices::makeCamera(const std::string& uniqueID) {
    // A match replaces the default, so an ID that is no longer connected falls back to the default
    // camera instead of failing.
    QCameraDevice chosen = QMediaDevices::defaultVideoInput();
    if (!uniqueID.empty())
        for (const QCameraDevice& device : QMediaDevices::videoInputs())
            if (device.id().toStdString() == uniqueID)
                chosen = device;
    if (chosen.isNull())
        return nullptr;
    return std::make_unique<QtCamera>(chosen);
}

}  // namespace mirovan
