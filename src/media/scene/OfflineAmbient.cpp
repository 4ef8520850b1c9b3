/*
 * Turns phone video into ambient overlays by shrinking a frame to a small probe, averaging it into
 * colour grids and easing the current colours towards them. overlays decides when a new sample is
 * due, and sample then replaces the picture and keeps the one before for the cross-fade. Calls in
 * between reuse both pictures and only advance the fade. One lock guards this state in overlays
 * and reset, and sample relies on its caller holding it.
 */
#include "media/scene/OfflineAmbient.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <QPainter>

#include "media/scene/paint/AmbientPainter.h"
#include "video/VideoFrame.h"

namespace mirovan {

namespace {

constexpr double kSampleInterval = 1.0 / 15;
constexpr int kProbeWidth = 48;
constexpr int kProbeHeight = 96;

// The probe's pixels as a video frame (both are blue, green, red, alpha bytes).
VideoFrame probeFrame(const QImage& probe) {
    // The frame gets its own copy of the bytes, independent of the probe that is repainted for the
    // next sample.
    std::vector<uint8_t> bytes(std::size_t(probe.sizeInBytes()));
    std::memcpy(bytes.data(), probe.constBits(), bytes.size());
    return VideoFrame(probe.width(), probe.height(), int(probe.bytesPerLine()), std::move(bytes));
}

}  // namespace

OfflineAmbient::OfflineAmbient(const Appearance& look) : m_look(look) {}

std::vector<AmbientOverlay> OfflineAmbient::overlays(const std::optional<QImage>& video, const RecordingScene& scene,
                                                     bool showsPhone, double time) {
    std::lock_guard lock(m_lock);
    const Rect& phone = scene.phoneRect;
    // The absolute difference lets a step backwards in time trigger a sample as well.
    if (video && !video->isNull() && (!m_lastSample || std::abs(time - *m_lastSample) >= kSampleInterval)) {
        // The first sample has no predecessor, so it eases by one nominal interval.
        const double dt = m_lastSample ? std::abs(time - *m_lastSample) : kSampleInterval;
        sample(*video, dt, phone.width() / std::max(1.0, phone.height()));
        m_lastSample = time;
    }
    if (!m_image)
        return {};
    // Progress is 0 on the frame that was just sampled, which starts the fade at the previous
    // picture. A frame 1/30 second later gets 0.5, and from 1/15 on the new picture stands alone.
    const double progress = m_lastSample ? std::clamp(std::abs(time - *m_lastSample) / kSampleInterval, 0.0, 1.0) : 1;
    if (m_look.ambientStyle == AmbientStyle::fill)
        return {{*m_image, m_previousImage, progress, scene.canvasRect, true, 1}};
    const double e = ambient::glowOutset(ambient::strength(m_look.ambientIntensity)) * phone.width();
    const Rect glow{{phone.minX() - e, phone.minY() - e}, {phone.width() + 2 * e, phone.height() + 2 * e}};
    return {{*m_image, m_previousImage, progress, glow, false, showsPhone ? 1.0 : 0.0}};
}

void OfflineAmbient::sample(const QImage& video, double dt, double aspect) {
    if (m_probe.isNull())
        m_probe = QImage(kProbeWidth, kProbeHeight, QImage::Format_ARGB32_Premultiplied);
    // Without clearing, a video picture with transparent parts would blend with the previous
    // sample.
    m_probe.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the probe's pixels are read.
        QPainter painter(&m_probe);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(m_probe.rect(), video);
    }
    const VideoFrame frame = probeFrame(m_probe);
    const auto fillGrid = averageColorGrid(frame, ambient::fillColumns, ambient::fillRows);
    const auto glowGrid = averageColorGrid(frame, ambient::glowColumns, ambient::glowRows);
    // Colours and pictures stay as they were when either grid is missing.
    if (!fillGrid || !glowGrid)
        return;
    m_fill.target = ambient::fillTarget(*fillGrid, m_look.ambientBase, m_look.ambientIntensity);
    // The first sample starts at its target, as there is no earlier colour to ease from.
    if (m_fill.current.empty())
        m_fill.current = m_fill.target;
    m_glow.target = boostSaturation(*glowGrid);
    if (m_glow.current.empty())
        m_glow.current = m_glow.target;
    ambient::easeColor(m_fill, dt);
    ambient::easeColor(m_glow, dt);
    auto image = m_look.ambientStyle == AmbientStyle::fill
                     ? ambient::blurredImage(m_fill.current)
                     : ambient::ambientImage(m_glow.current, ambient::strength(m_look.ambientIntensity), aspect);
    // Must precede the next assignment, or the fade would have the same picture at both ends.
    m_previousImage = m_image;
    m_image = image;
}

void OfflineAmbient::reset() {
    std::lock_guard lock(m_lock);
    m_fill.clear();
    m_glow.clear();
    // With no last sample, the next call that brings a video picture samples at once, whatever its
    // time.
    m_lastSample.reset();
    m_image.reset();
    m_previousImage.reset();
}

}  // namespace mirovan
