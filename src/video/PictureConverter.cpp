/*
 * Converts decoded frames to BGRA pictures of a wanted size. A 4:2:0 frame that shrinks to no less
 * than half goes through two steps, its planes shrunk first and then coloured at equal size; any
 * other goes through one scaler. convertChanges() redoes only the parts that read changed pixels,
 * building on the shrunk planes and coding left by the last whole conversion. Scalers and planes
 * are kept between calls without a lock, so one converter serves one call at a time.
 */
#include "video/PictureConverter.h"

#include <algorithm>

#include "platform/core/pixels/ColumnMixer.h"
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

// Returns a context the caller owns, or null. Its colour coding is still to be set with
// setCoding().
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
    // With 16 processors and a limit of 4 this gives 4 threads; a limit of 0 or less still gives
    // one.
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
    // Only a shell around the caller's rows: freeing it leaves them in place.
    AVFrame* destination = av_frame_alloc();
    if (!destination)
        return false;
    destination->format = AV_PIX_FMT_BGRA;
    destination->width = width;
    destination->height = height;
    destination->data[0] = rows;
    destination->linesize[0] = bytesPerRow;
    // A destination without a buffer would make sws_scale_frame() allocate its own, and the
    // caller's rows would stay unwritten. The empty deleter leaves their ownership alone.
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

// Two frames with equal codings can share a scaler, so this is compared wherever one is reused.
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
        // Untagged pictures are judged by size: 720 by 1280 is read as BT.709, 640 by 480 as
        // BT.601.
        coding.matrix = frame.height >= 720 || frame.width >= 1280 ? SWS_CS_ITU709 : SWS_CS_ITU601;
        break;
    }
    // These formats are full range by definition, whatever the frame's range tag says.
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

// Keeps the scaler while size, format and coding all match. After a failure the remembered values
// are the old ones, but the null scaler forces a new attempt next time.
bool PictureConverter::prepare(const AVFrame& frame, Coding pictureCoding, int width, int height) {
    if (m_scaler && frame.width == m_sourceWidth && frame.height == m_sourceHeight &&
        frame.format == m_sourceFormat && width == m_width && height == m_height && pictureCoding == m_coding)
        return true;
    m_scaler.reset(makeScaler(frame.width, frame.height, frame.format, width, height, m_mostThreads));
    // The part scalers carry the coding they were made with, so they go along with the old one.
    m_partScalers.clear();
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
    // The target is full-range RGB. Brightness stays at 0, and contrast and saturation at 1.0,
    // which is 1 << 16 in 16.16 fixed point.
    sws_setColorspaceDetails(&scaler, matrix, pictureCoding.fullRange ? 1 : 0, matrix, 1, 0, 1 << 16, 1 << 16);
}

// Neither edge may grow and at least one must shrink, but not below half, where pixels reading two
// samples each would step over some. From 1080 by 2400, 720 by 1600 qualifies; 500 by 1111 does
// not, as 2 * 500 is less than 1080.
bool PictureConverter::shrinksPlanes(const AVFrame& frame, int width, int height) {
    const bool planar420 = frame.format == AV_PIX_FMT_YUV420P || frame.format == AV_PIX_FMT_YUVJ420P;
    const bool shrinks =
        width <= frame.width && height <= frame.height && (width < frame.width || height < frame.height);
    return planar420 && shrinks && 2 * width >= frame.width && 2 * height >= frame.height && width > 0 && height > 0;
}

// `box` is in the shrunk picture's pixels, and `m_shrunk` must already have that picture's width
// and height. Chroma edges round outwards: columns 10 to 21 become samples 5 to 11, so a sample
// shared with a neighbouring pixel is remade too.
void PictureConverter::shrinkPlanesPart(const AVFrame& frame, const PictureBox& box) {
    const AVPixFmtDescriptor* format = av_pix_fmt_desc_get(AVPixelFormat(frame.format));
    for (int plane = 0; plane < 3; ++plane) {
        const int shiftX = plane == 0 ? 0 : format->log2_chroma_w;
        const int shiftY = plane == 0 ? 0 : format->log2_chroma_h;
        shrinkPlanePart({frame.data[plane], frame.linesize[plane], AV_CEIL_RSHIFT(frame.width, shiftX),
                         AV_CEIL_RSHIFT(frame.height, shiftY)},
                        {m_shrunk->data[plane], m_shrunk->linesize[plane], AV_CEIL_RSHIFT(m_shrunk->width, shiftX),
                         AV_CEIL_RSHIFT(m_shrunk->height, shiftY)},
                        {box.left >> shiftX, box.top >> shiftY, AV_CEIL_RSHIFT(box.right, shiftX),
                         AV_CEIL_RSHIFT(box.bottom, shiftY)});
    }
}

// The result belongs to the converter and is overwritten by the next shrink. Null means that no
// planes could be allocated.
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
            // Dropped, so that the next call does not take a frame without planes for a usable
            // one.
            m_shrunk.reset();
            return nullptr;
        }
        m_shrunkRoomWidth = frame.width;
        m_shrunkRoomHeight = frame.height;
    }
    // From here the frame's size says how much of the planes is in use; the room variables
    // remember how much was allocated, and the line sizes stay as they were.
    m_shrunk->width = width;
    m_shrunk->height = height;
    shrinkPlanesPart(frame, {0, 0, width, height});
    return m_shrunk.get();
}

bool PictureConverter::convertShrunk(const AVFrame& shrunk, Coding pictureCoding, VideoFrame& picture) {
    // The clone shares the planes but has its own height, so cutting it to even rows leaves
    // `m_shrunk` as it is.
    std::unique_ptr<AVFrame, FrameDeleter> rows(av_frame_clone(&shrunk));
    if (!rows)
        return false;
    // A chroma row covers two luma rows, so an odd last row is converted apart: 1111 rows go as
    // 1110 and 1. A single row skips the scaler and prepare() altogether.
    const int evenRows = shrunk.height & ~1;
    rows->height = evenRows;
    if (evenRows > 0 &&
        (!prepare(*rows, pictureCoding, shrunk.width, evenRows) ||
         !scaleInto(m_scaler.get(), *rows, picture.mutableData(), picture.bytesPerRow(), shrunk.width, evenRows)))
        return false;
    return evenRows == shrunk.height || convertLastRow(shrunk, pictureCoding, picture);
}

// Turns the odd last row into a picture of two equal rows with one chroma row, converts that and
// keeps its first row. It reads the whole width, so the shrunk row must be complete before the
// call.
bool PictureConverter::convertLastRow(const AVFrame& shrunk, Coding pictureCoding, VideoFrame& picture) {
    const int evenRows = shrunk.height & ~1;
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
            // Without this the next call would find a matching width and format and copy into
            // planes that were never allocated.
            m_lastRows.reset();
            return false;
        }
        setCoding(*m_lastRowScaler, pictureCoding);
        m_lastRowCoding = pictureCoding;
        // A width of 100 needs 400 bytes a row and gets 448.
        m_lastRowPair.resize(std::size_t(lastRowBytes(shrunk.width)) * 2);
    }
    const uint8_t* lastRow = shrunk.data[0] + std::ptrdiff_t(evenRows) * shrunk.linesize[0];
    std::copy_n(lastRow, shrunk.width, m_lastRows->data[0]);
    std::copy_n(lastRow, shrunk.width, m_lastRows->data[0] + m_lastRows->linesize[0]);
    // With 1111 rows this takes chroma row 555, the last of 556.
    for (int plane = 1; plane < 3; ++plane)
        std::copy_n(shrunk.data[plane] + std::ptrdiff_t(evenRows / 2) * shrunk.linesize[plane], (shrunk.width + 1) / 2,
                    m_lastRows->data[plane]);
    if (!scaleInto(m_lastRowScaler.get(), *m_lastRows, m_lastRowPair.data(), lastRowBytes(shrunk.width), shrunk.width,
                   2))
        return false;
    // Only the picture's own bytes are copied, not the padding at the end of the pair's row.
    std::copy_n(m_lastRowPair.data(), std::size_t(shrunk.width) * 4,
                picture.mutableData() + std::ptrdiff_t(evenRows) * picture.bytesPerRow());
    return true;
}

// Converts the even rows of `box`, often with some columns beside it, and leaves an odd last row
// to convertLastRow(). The box must start on an even row and column, as the chroma offsets are
// halves of them.
bool PictureConverter::convertShrunkPart(const AVFrame& shrunk, const PictureBox& box, VideoFrame& picture) {
    const int evenRows = shrunk.height & ~1;
    // A part scaler is made for the full even height and found by its width alone, so a new height
    // makes them all useless.
    if (m_partScalersHeight != evenRows)
        m_partScalers.clear();
    m_partScalersHeight = evenRows;
    // Converted in a whole multiple of 64 columns from an even column, moved left where
    // that would pass the picture's edge, or the whole row.
    int width = std::min(shrunk.width, (box.width() + 63) & ~63);
    int left = std::min(box.left, (shrunk.width - width) & ~1);
    // An even start cannot always reach an odd edge: in a picture 721 wide, a box from 700 to 721
    // gets 64 columns from 656, which end at 720, so the whole row is converted. At 720 wide the
    // same start is enough.
    if (left + width < box.right) {
        width = shrunk.width;
        left = 0;
    }
    // Widths in steps of 64 keep the scalers few, as boxes of similar width share one.
    auto scaler =
        std::find_if(m_partScalers.begin(), m_partScalers.end(), [&](const auto& made) { return made.first == width; });
    if (scaler == m_partScalers.end()) {
        SwsContext* made = makeScaler(width, evenRows, shrunk.format, width, evenRows, 1);
        if (!made)
            return false;
        setCoding(*made, m_coding);
        m_partScalers.emplace_back(width, made);
        scaler = m_partScalers.end() - 1;
    }
    // A box holding just the odd last row, such as 1110 to 1111, gives 0 rows here and counts as
    // done.
    const int top = box.top, rows = std::min(box.bottom, evenRows) - box.top;
    const uint8_t* source[4] = {};
    int sourceStrides[4] = {};
    for (int plane = 0; plane < 3; ++plane) {
        const int shift = plane == 0 ? 0 : 1;
        source[plane] = shrunk.data[plane] + std::ptrdiff_t(top >> shift) * shrunk.linesize[plane] + (left >> shift);
        sourceStrides[plane] = shrunk.linesize[plane];
    }
    uint8_t* target[4] = {picture.mutableData() + std::ptrdiff_t(top) * picture.bytesPerRow() + 4 * left};
    int targetStrides[4] = {picture.bytesPerRow()};
    // The pointers already stand at the box, so the scaler is told that the slice starts at row 0,
    // which begins a new picture each time. Nothing is scaled in height, so the rows put out must
    // equal those put in.
    return rows <= 0 || sws_scale(scaler->second.get(), source, sourceStrides, 0, rows, target, targetStrides) == rows;
}

// Takes boxes in source pixels and returns the remade ones in the picture's pixels. Both `picture`
// and the shrunk planes must still hold `before`; the checks compare sizes, formats and codings
// but cannot tell whose pixels are there. None means the caller has to convert the whole frame.
std::optional<std::vector<PictureBox>> PictureConverter::convertChanges(const AVFrame& frame, const AVFrame& before,
                                                                        std::span<const PictureBox> changed,
                                                                        VideoFrame& picture) {
    const int width = picture.width(), height = picture.height();
    // A picture one row high never reaches prepare() when shrunk, so `m_coding` might belong to
    // another picture.
    if (height < 2 || !shrinksPlanes(frame, width, height) || !m_shrunk || m_shrunk->width != width ||
        m_shrunk->height != height || m_shrunk->format != frame.format || before.format != frame.format ||
        before.width != frame.width || before.height != frame.height || coding(frame) != m_coding ||
        coding(before) != m_coding)
        return std::nullopt;
    // Which parts of the picture read each changed box: a pixel reads the two samples on
    // either side of its place, its chroma those of its chroma sample's.
    const int chromaWidth = (width + 1) / 2, chromaHeight = (height + 1) / 2;
    const int sourceChromaWidth = (frame.width + 1) / 2, sourceChromaHeight = (frame.height + 1) / 2;
    const BilinearTaps across = bilinearTaps(0, width, width, frame.width);
    const BilinearTaps down = bilinearTaps(0, height, height, frame.height);
    const BilinearTaps chromaAcross = bilinearTaps(0, chromaWidth, chromaWidth, sourceChromaWidth);
    const BilinearTaps chromaDown = bilinearTaps(0, chromaHeight, chromaHeight, sourceChromaHeight);
    // [first, end) of the places whose taps reach into [from, to) of the source.
    const auto readers = [](const BilinearTaps& taps, int from, int to) {
        // Taps ascend, so both ends can be searched for. With first taps 0, 1, 3, 4 and second
        // taps 1, 2, 4, 5, source samples 2 up to 4 are read by places 1 and 2: the result is 1
        // and 3.
        const auto first =
            std::partition_point(taps.second.begin(), taps.second.end(), [&](int t) { return t < from; });
        const auto end = std::partition_point(taps.first.begin(), taps.first.end(), [&](int t) { return t < to; });
        return std::pair{int(first - taps.second.begin()), int(end - taps.first.begin())};
    };
    const auto reach = [&](const BilinearTaps& luma, const BilinearTaps& chroma, int from, int to, int size) {
        const auto [lumaFirst, lumaEnd] = readers(luma, from, to);
        const auto [chromaFirst, chromaEnd] = readers(chroma, from / 2, (to + 1) / 2);
        // Widened to whole chroma pairs: luma places 7 to 12 with chroma places 3 to 7, ends
        // excluded, give 6 to 14, or 6 to 13 in a picture of 13. The even start is what
        // convertShrunkPart() needs.
        const int first = std::min(lumaFirst, 2 * chromaFirst) & ~1;
        const int end = std::min(size, (std::max(lumaEnd, 2 * chromaEnd) + 1) & ~1);
        return std::pair{first, end};
    };
    std::vector<PictureBox> made;
    for (const PictureBox& source : changed) {
        const auto [left, right] = reach(across, chromaAcross, source.left, source.right, width);
        const auto [top, bottom] = reach(down, chromaDown, source.top, source.bottom, height);
        const PictureBox box{left, top, right, bottom};
        if (box.isEmpty())
            continue;
        // Only the latest box is tried. Boxes that still overlap are merely converted twice from
        // the same planes.
        if (!made.empty() && made.back().bottom >= box.top && joinsCheaply(made.back(), box))
            made.back() = joined(made.back(), box);
        else
            made.push_back(box);
    }
    // All planes are brought up to date before any colour is made: convertShrunkPart() may widen
    // its columns into a neighbouring box, and the last row is read across its whole width.
    for (const PictureBox& box : made)
        shrinkPlanesPart(frame, box);
    // The shrunk planes now hold `frame`'s: a failure below leaves a picture that is
    // neither, so the caller must convert whole.
    bool lastRow = false;
    for (const PictureBox& box : made) {
        if (!convertShrunkPart(*m_shrunk, box, picture))
            return std::nullopt;
        // True only for an odd height. The last row is converted once at the end, however many
        // boxes touch it.
        lastRow = lastRow || box.bottom > (height & ~1);
    }
    if (lastRow && !convertLastRow(*m_shrunk, m_coding, picture))
        return std::nullopt;
    return made;
}

VideoFrameRef PictureConverter::convert(const AVFrame& frame, int width, int height) {
    // If either edge is not positive, both are taken from the frame.
    if (width <= 0 || height <= 0) {
        width = frame.width;
        height = frame.height;
    }
    std::shared_ptr<VideoFrame> picture = VideoFramePool::acquire(width, height);
    return convertInto(frame, *picture) ? picture : nullptr;
}

bool PictureConverter::convertInto(const AVFrame& frame, VideoFrame& picture) {
    const int width = picture.width(), height = picture.height();
    // Read with the picture's own coding, which an untagged picture's size decides.
    const Coding pictureCoding = coding(frame);
    // This path also leaves the shrunk planes that a later convertChanges() builds on.
    if (shrinksPlanes(frame, width, height)) {
        const AVFrame* shrunk = shrunkPlanes(frame, width, height);
        return shrunk && convertShrunk(*shrunk, pictureCoding, picture);
    }
    return prepare(frame, pictureCoding, width, height) &&
           scaleInto(m_scaler.get(), frame, picture.mutableData(), picture.bytesPerRow(), width, height);
}

}  // namespace mirovan
