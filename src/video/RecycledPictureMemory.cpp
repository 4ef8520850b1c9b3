#include "video/RecycledPictureMemory.h"

#include <array>
#include <new>

#include "platform/core/PictureMemoryShelves.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}

namespace mirovan {

namespace {

// FFmpeg pads each plane by this much beyond its size (its widest SIMD alignment).
constexpr std::size_t kPlanePadding = 16 + 64 - 1;
constexpr std::size_t kPlaneAlignment = 64;

// Picture memory by size, one block holding every plane of a picture. Decoders of one
// recording ask for the same few sizes, so a released block nearly always fits the next
// request exactly, and a picture's first use costs a few huge-page faults rather than one
// fault per 4 KB.
LargeBufferShelf& recycledShelf() { return pictureShelf(PictureShelf::recycledPictures); }

void giveBack(void* opaque, uint8_t*) {
    auto* block = static_cast<LargeBuffer*>(opaque);
    recycledShelf().giveBack(std::move(*block));
    delete block;
}

AVBufferRef* takePictureBlock(std::size_t size) {
    LargeBuffer* block = nullptr;
    try {
        block = new LargeBuffer(recycledShelf().take(size));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    AVBufferRef* buffer = av_buffer_create(block->data(), size, giveBack, block, 0);
    if (!buffer)
        delete block;
    return buffer;
}

// The planes laid out as FFmpeg's default allocator lays them out (widths grown until
// every line meets the decoder's alignment and each plane padded), one after the other in
// one block from the shelf.
int getRecycledBuffer(AVCodecContext* decoder, AVFrame* frame, int flags) {
    const auto format = static_cast<AVPixelFormat>(frame->format);
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(format);
    if (decoder->hw_frames_ctx || !descriptor ||
        (descriptor->flags & (AV_PIX_FMT_FLAG_HWACCEL | AV_PIX_FMT_FLAG_PAL | AV_PIX_FMT_FLAG_BITSTREAM)))
        return avcodec_default_get_buffer2(decoder, frame, flags);
    int width = frame->width, height = frame->height;
    int alignment[AV_NUM_DATA_POINTERS];
    avcodec_align_dimensions2(decoder, &width, &height, alignment);
    int linesizes[4];
    for (;;) {
        if (av_image_fill_linesizes(linesizes, format, width) < 0)
            return avcodec_default_get_buffer2(decoder, frame, flags);
        bool unaligned = false;
        for (int i = 0; i < 4; ++i)
            unaligned |= alignment[i] > 0 && linesizes[i] % alignment[i] != 0;
        if (!unaligned)
            break;
        width += width & ~(width - 1);
    }
    ptrdiff_t strides[4];
    std::size_t sizes[4];
    for (int i = 0; i < 4; ++i)
        strides[i] = linesizes[i];
    if (av_image_fill_plane_sizes(sizes, format, height, strides) < 0)
        return avcodec_default_get_buffer2(decoder, frame, flags);
    std::array<std::size_t, 4> offsets{};
    std::size_t blockSize = 0;
    for (int i = 0; i < 4 && sizes[i] > 0; ++i) {
        offsets[i] = blockSize;
        blockSize = (blockSize + sizes[i] + kPlanePadding + kPlaneAlignment - 1) / kPlaneAlignment * kPlaneAlignment;
    }
    for (int i = 0; i < AV_NUM_DATA_POINTERS; ++i) {
        frame->data[i] = nullptr;
        frame->linesize[i] = 0;
    }
    frame->buf[0] = takePictureBlock(blockSize);
    if (!frame->buf[0])
        return AVERROR(ENOMEM);
    for (int i = 0; i < 4 && sizes[i] > 0; ++i) {
        frame->data[i] = frame->buf[0]->data + offsets[i];
        frame->linesize[i] = linesizes[i];
    }
    frame->extended_data = frame->data;
    return 0;
}

}  // namespace

void useRecycledPictureMemory(AVCodecContext& decoder) {
    if (decoder.codec && (decoder.codec->capabilities & AV_CODEC_CAP_DR1))
        decoder.get_buffer2 = getRecycledBuffer;
}

std::size_t recycledPictureBytesKept() { return recycledShelf().idleBytes(); }

}  // namespace mirovan
