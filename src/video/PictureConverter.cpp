#include "video/PictureConverter.h"

#include <algorithm>

#include "video/PlaneShrink.h"

extern "C" {
#include <libavutil/cpu.h>
#include <libavutil/frame.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace mirovan {

namespace {

SwsContext* makeScaler(int sourceWidth, int sourceHeight, int sourceFormat, int width, int height, int mostThreads) {
    SwsContext* scaler = sws_alloc_context();
    if (!scaler)
        return nullptr;
    av_opt_set_int(scaler, "srcw", sourceWidth, 0);
    av_opt_set_int(scaler, "srch", sourceHeight, 0);
    av_opt_set_int(scaler, "src_format", sourceFormat, 0);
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

// A row of the last pair, whole 64-byte blocks as the pooled frames' rows: the scaler's
// conversion writes eight pixels at a time, and leaves the last few of a row out when
// the row's bytes end before a whole eight.
int lastRowBytes(int width) { return (width * 4 + 63) & ~63; }

// `source` scaled into the BGRA rows at `rows`. The frame interface is the one that
// spreads the work over the scaler's threads; the rows are the caller's memory, which
// the scaler must not free.
bool scaleInto(SwsContext* scaler, const AVFrame& source, uint8_t* rows, int bytesPerRow, int width, int height) {
    AVFrame* destination = av_frame_alloc();
    if (!destination)
        return false;
    destination->format = AV_PIX_FMT_BGRA;
    destination->width = width;
    destination->height = height;
    destination->data[0] = rows;
    destination->linesize[0] = bytesPerRow;
    destination->buf[0] = av_buffer_create(
        rows, static_cast<size_t>(bytesPerRow) * height, [](void*, uint8_t*) {}, nullptr, 0);
    const bool scaled = destination->buf[0] && sws_scale_frame(scaler, destination, &source) >= 0;
    av_frame_free(&destination);
    return scaled;
}

}  // namespace

void PictureConverter::ScalerDeleter::operator()(SwsContext* scaler) const {
    sws_freeContext(scaler);
}

void PictureConverter::FrameDeleter::operator()(AVFrame* frame) const { av_frame_free(&frame); }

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

bool PictureConverter::prepare(const AVFrame& frame, Coding pictureCoding, int width, int height) {
    if (m_scaler && frame.width == m_sourceWidth && frame.height == m_sourceHeight &&
        frame.format == m_sourceFormat && width == m_width && height == m_height && pictureCoding == m_coding)
        return true;
    m_scaler.reset(makeScaler(frame.width, frame.height, frame.format, width, height, m_mostThreads));
    if (!m_scaler)
        return false;
    setCoding(*m_scaler, pictureCoding);
    m_sourceWidth = frame.width;
    m_sourceHeight = frame.height;
    m_sourceFormat = frame.format;
    m_width = width;
    m_height = height;
    m_coding = pictureCoding;
    return true;
}

void PictureConverter::setCoding(SwsContext& scaler, Coding pictureCoding) {
    const int* matrix = sws_getCoefficients(pictureCoding.matrix);
    sws_setColorspaceDetails(&scaler, matrix, pictureCoding.fullRange ? 1 : 0, matrix, 1, 0, 1 << 16, 1 << 16);
}

bool PictureConverter::shrinksPlanes(const AVFrame& frame, int width, int height) {
    const bool planar420 = frame.format == AV_PIX_FMT_YUV420P || frame.format == AV_PIX_FMT_YUVJ420P;
    const bool shrinks =
        width <= frame.width && height <= frame.height && (width < frame.width || height < frame.height);
    return planar420 && shrinks && 2 * width >= frame.width && 2 * height >= frame.height && width > 0 && height > 0;
}

const AVFrame* PictureConverter::shrunkPlanes(const AVFrame& frame, int width, int height) {
    // Made at the source's size, the planes hold any shrink of it: a screen that grows and
    // shrinks with the camera's zoom takes no fresh memory per frame.
    if (!m_shrunk || m_shrunkRoomWidth < width || m_shrunkRoomHeight < height || m_shrunk->format != frame.format) {
        m_shrunk.reset(av_frame_alloc());
        if (!m_shrunk)
            return nullptr;
        m_shrunk->format = frame.format;
        m_shrunk->width = frame.width;
        m_shrunk->height = frame.height;
        if (av_frame_get_buffer(m_shrunk.get(), 0) < 0) {
            m_shrunk.reset();
            return nullptr;
        }
        m_shrunkRoomWidth = frame.width;
        m_shrunkRoomHeight = frame.height;
    }
    m_shrunk->width = width;
    m_shrunk->height = height;
    const AVPixFmtDescriptor* format = av_pix_fmt_desc_get(AVPixelFormat(frame.format));
    for (int plane = 0; plane < 3; ++plane) {
        const int shiftX = plane == 0 ? 0 : format->log2_chroma_w;
        const int shiftY = plane == 0 ? 0 : format->log2_chroma_h;
        shrinkPlane({frame.data[plane], frame.linesize[plane], AV_CEIL_RSHIFT(frame.width, shiftX),
                     AV_CEIL_RSHIFT(frame.height, shiftY)},
                    {m_shrunk->data[plane], m_shrunk->linesize[plane], AV_CEIL_RSHIFT(width, shiftX),
                     AV_CEIL_RSHIFT(height, shiftY)});
    }
    return m_shrunk.get();
}

bool PictureConverter::convertShrunk(const AVFrame& shrunk, Coding pictureCoding, VideoFrame& picture) {
    std::unique_ptr<AVFrame, FrameDeleter> rows(av_frame_clone(&shrunk));
    if (!rows)
        return false;
    const int evenRows = shrunk.height & ~1;
    rows->height = evenRows;
    if (evenRows > 0 &&
        (!prepare(*rows, pictureCoding, shrunk.width, evenRows) ||
         !scaleInto(m_scaler.get(), *rows, picture.mutableData(), picture.bytesPerRow(), shrunk.width, evenRows)))
        return false;
    if (evenRows == shrunk.height)
        return true;
    // The last row, twice over, as a pair of its own.
    if (!m_lastRows || m_lastRows->width != shrunk.width || m_lastRows->format != shrunk.format ||
        m_lastRowCoding != pictureCoding) {
        m_lastRows.reset(av_frame_alloc());
        m_lastRowScaler.reset(makeScaler(shrunk.width, 2, shrunk.format, shrunk.width, 2, 1));
        if (!m_lastRows || !m_lastRowScaler)
            return false;
        m_lastRows->format = shrunk.format;
        m_lastRows->width = shrunk.width;
        m_lastRows->height = 2;
        if (av_frame_get_buffer(m_lastRows.get(), 0) < 0) {
            m_lastRows.reset();
            return false;
        }
        setCoding(*m_lastRowScaler, pictureCoding);
        m_lastRowCoding = pictureCoding;
        m_lastRowPair.resize(std::size_t(lastRowBytes(shrunk.width)) * 2);
    }
    const uint8_t* lastRow = shrunk.data[0] + std::ptrdiff_t(evenRows) * shrunk.linesize[0];
    std::copy_n(lastRow, shrunk.width, m_lastRows->data[0]);
    std::copy_n(lastRow, shrunk.width, m_lastRows->data[0] + m_lastRows->linesize[0]);
    for (int plane = 1; plane < 3; ++plane)
        std::copy_n(shrunk.data[plane] + std::ptrdiff_t(evenRows / 2) * shrunk.linesize[plane], (shrunk.width + 1) / 2,
                    m_lastRows->data[plane]);
    if (!scaleInto(m_lastRowScaler.get(), *m_lastRows, m_lastRowPair.data(), lastRowBytes(shrunk.width), shrunk.width,
                   2))
        return false;
    std::copy_n(m_lastRowPair.data(), std::size_t(shrunk.width) * 4,
                picture.mutableData() + std::ptrdiff_t(evenRows) * picture.bytesPerRow());
    return true;
}

VideoFrameRef PictureConverter::convert(const AVFrame& frame, int width, int height) {
    if (width <= 0 || height <= 0) {
        width = frame.width;
        height = frame.height;
    }
    // Read with the picture's own coding, which an untagged picture's size decides.
    const Coding pictureCoding = coding(frame);
    if (shrinksPlanes(frame, width, height)) {
        const AVFrame* shrunk = shrunkPlanes(frame, width, height);
        std::shared_ptr<VideoFrame> picture = VideoFramePool::acquire(width, height);
        return shrunk && convertShrunk(*shrunk, pictureCoding, *picture) ? picture : nullptr;
    }
    if (!prepare(frame, pictureCoding, width, height))
        return nullptr;
    std::shared_ptr<VideoFrame> picture = VideoFramePool::acquire(width, height);
    return scaleInto(m_scaler.get(), frame, picture->mutableData(), picture->bytesPerRow(), width, height) ? picture
                                                                                                           : nullptr;
}

}  // namespace mirovan
