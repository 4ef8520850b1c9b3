#include "media/scene/SharedFramePictures.h"

#include "media/scene/paint/ShrinkPicture.h"

namespace mirovan {

QImage SharedFramePictures::picture(const VideoFrameRef& frame) {
    std::lock_guard lock(m_lock);
    if (frame != m_frame) {
        m_frame = frame;
        // Opaque BGRA is already premultiplied; premultiplied pictures draw fastest.
        m_picture = frame ? QImage(frame->data(), frame->width(), frame->height(), frame->bytesPerRow(),
                                   QImage::Format_ARGB32_Premultiplied)
                          : QImage();
    }
    return m_picture;
}

QImage SharedFramePictures::halved(const QImage& picture) {
    std::lock_guard lock(m_lock);
    if (m_halvedSource == picture.cacheKey() && !m_halved.isNull())
        return m_halved;
    const QSize size(picture.width() / 2, picture.height() / 2);
    // The last frame's buffer once nobody draws it: fresh memory for every frame costs a
    // page fault per page written.
    if (m_halved.size() != size || !m_halved.isDetached())
        m_halved = QImage(size, QImage::Format_ARGB32_Premultiplied);
    halvePicture(picture, m_halved);
    m_halvedSource = picture.cacheKey();
    return m_halved;
}

}  // namespace mirovan
