#include "video/PictureConverter.h"

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

namespace mirovan {

void PictureConverter::ScalerDeleter::operator()(SwsContext* scaler) const {
    sws_freeContext(scaler);
}

PictureConverter::Coding PictureConverter::coding(const AVFrame& frame) {
    Coding coding;
    switch (frame.colorspace) {
    case AVCOL_SPC_BT709:
    case AVCOL_SPC_FCC:
    case AVCOL_SPC_BT470BG:
    case AVCOL_SPC_SMPTE170M:
    case AVCOL_SPC_SMPTE240M:
    case AVCOL_SPC_BT2020_NCL:
    case AVCOL_SPC_BT2020_CL:
        // The SWS_CS_* numbers are the colour space numbers of the standards.
        coding.matrix = frame.colorspace;
        break;
    default:
        coding.matrix = frame.height >= 720 || frame.width >= 1280 ? SWS_CS_ITU709 : SWS_CS_ITU601;
        break;
    }
    switch (frame.format) {
    case AV_PIX_FMT_YUVJ420P:
    case AV_PIX_FMT_YUVJ422P:
    case AV_PIX_FMT_YUVJ444P:
    case AV_PIX_FMT_YUVJ440P:
    case AV_PIX_FMT_YUVJ411P:
        coding.fullRange = true;
        break;
    default:
        coding.fullRange = frame.color_range == AVCOL_RANGE_JPEG;
        break;
    }
    return coding;
}

bool PictureConverter::prepare(const AVFrame& frame, int width, int height) {
    const Coding pictureCoding = coding(frame);
    if (m_scaler && frame.width == m_sourceWidth && frame.height == m_sourceHeight &&
        frame.format == m_sourceFormat && width == m_width && height == m_height && pictureCoding == m_coding)
        return true;
    m_scaler.reset(sws_getContext(frame.width, frame.height, static_cast<AVPixelFormat>(frame.format), width, height,
                                  AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!m_scaler)
        return false;
    const int* matrix = sws_getCoefficients(pictureCoding.matrix);
    sws_setColorspaceDetails(m_scaler.get(), matrix, pictureCoding.fullRange ? 1 : 0, matrix, 1, 0, 1 << 16,
                             1 << 16);
    m_sourceWidth = frame.width;
    m_sourceHeight = frame.height;
    m_sourceFormat = frame.format;
    m_width = width;
    m_height = height;
    m_coding = pictureCoding;
    return true;
}

VideoFrameRef PictureConverter::convert(const AVFrame& frame, int width, int height) {
    if (width <= 0 || height <= 0) {
        width = frame.width;
        height = frame.height;
    }
    if (!prepare(frame, width, height))
        return nullptr;
    std::shared_ptr<VideoFrame> picture = m_pool->acquire(width, height);
    uint8_t* planes[4] = {picture->mutableData(), nullptr, nullptr, nullptr};
    const int strides[4] = {picture->bytesPerRow(), 0, 0, 0};
    if (sws_scale(m_scaler.get(), frame.data, frame.linesize, 0, frame.height, planes, strides) <= 0)
        return nullptr;
    return picture;
}

}  // namespace mirovan
