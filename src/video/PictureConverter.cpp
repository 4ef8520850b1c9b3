#include "video/PictureConverter.h"

#include <algorithm>

extern "C" {
#include <libavutil/cpu.h>
#include <libavutil/frame.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace mirovan {

namespace {

SwsContext* makeScaler(const AVFrame& frame, int width, int height, int mostThreads) {
    SwsContext* scaler = sws_alloc_context();
    if (!scaler)
        return nullptr;
    av_opt_set_int(scaler, "srcw", frame.width, 0);
    av_opt_set_int(scaler, "srch", frame.height, 0);
    av_opt_set_int(scaler, "src_format", frame.format, 0);
    av_opt_set_int(scaler, "dstw", width, 0);
    av_opt_set_int(scaler, "dsth", height, 0);
    av_opt_set_int(scaler, "dst_format", AV_PIX_FMT_BGRA, 0);
    av_opt_set_int(scaler, "sws_flags", SWS_BILINEAR, 0);
    av_opt_set_int(scaler, "threads", std::clamp(av_cpu_count(), 1, std::max(1, mostThreads)), 0);
    if (sws_init_context(scaler, nullptr, nullptr) < 0) {
        sws_freeContext(scaler);
        return nullptr;
    }
    return scaler;
}

}  // namespace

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
    m_scaler.reset(makeScaler(frame, width, height, m_mostThreads));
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
    std::shared_ptr<VideoFrame> picture = VideoFramePool::acquire(width, height);
    // The frame interface is the one that spreads the work over the scaler's threads; the
    // destination is the pooled frame's memory, which the scaler must not free.
    AVFrame* destination = av_frame_alloc();
    if (!destination)
        return nullptr;
    destination->format = AV_PIX_FMT_BGRA;
    destination->width = width;
    destination->height = height;
    destination->data[0] = picture->mutableData();
    destination->linesize[0] = picture->bytesPerRow();
    destination->buf[0] = av_buffer_create(picture->mutableData(), static_cast<size_t>(picture->bytesPerRow()) * height,
                                           [](void*, uint8_t*) {}, nullptr, 0);
    const bool converted = destination->buf[0] && sws_scale_frame(m_scaler.get(), destination, &frame) >= 0;
    av_frame_free(&destination);
    return converted ? picture : nullptr;
}

}  // namespace mirovan
