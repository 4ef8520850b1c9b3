/*
 * Paints synthetic YUV 4:2:0 pictures and encodes them with libx264 into separate packets held in
 * memory. make() and bands() only supply a painter; encode() owns the libavcodec objects, calls
 * the painter once per picture and collects what the encoder returns. bands() gets its sample
 * values from samples(), so a test can compare decoded pixels with the same arithmetic.
 */
#include "fakes/H264TestStream.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
}

namespace mirovan::testing {

H264TestStream H264TestStream::make(int width, int height, int frameCount, int fps, int baseLuma) {
    return encode(width, height, frameCount, {.fps = fps, .colours = {}}, [&](int i, const Picture& picture) {
        // The luma is a horizontal ramp that moves on by 3 per frame. With baseLuma 40, frame 10
        // at x = 32 gets 40 + (30 + 2) % 160 = 72. A baseLuma above 96 can pass 255 and wrap in
        // the 8-bit sample.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                picture.planes[0][y * picture.strides[0] + x] = static_cast<uint8_t>(baseLuma + (i * 3 + x / 16) % 160);
        for (int plane = 1; plane < 3; ++plane)
            for (int y = 0; y < height / 2; ++y)
                for (int x = 0; x < width / 2; ++x)
                    picture.planes[plane][y * picture.strides[plane] + x] = 128;
    });
}

// Derives Cb and Cr from the colour's distance to its luma, scaled to -0.5..0.5, then maps all
// three to the coded range. Pure red in limited-range BT.601 has luma 0.299 and gives Y = 16 + 219
// * 0.299 = 81, Cb = 90 and Cr = 240.
std::array<uint8_t, 3> H264TestStream::samples(RGB colour, const ColourCoding& coding) {
    const bool bt709 = coding.matrix == Matrix::bt709;
    const double kr = bt709 ? 0.2126 : 0.299;
    const double kb = bt709 ? 0.0722 : 0.114;
    const double r = colour.red / 255.0, g = colour.green / 255.0, b = colour.blue / 255.0;
    const double luma = kr * r + (1 - kr - kb) * g + kb * b;
    const double cb = (b - luma) / (2 * (1 - kb));
    const double cr = (r - luma) / (2 * (1 - kr));
    const double lumaScale = coding.fullRange ? 255 : 219, lumaOffset = coding.fullRange ? 0 : 16;
    const double chromaScale = coding.fullRange ? 255 : 224;
    // The clamp matters at full range: pure red has Cr = 128 + 127.5, which rounds to 256 and
    // would become 0 in 8 bits.
    auto sample = [](double value) { return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L)); };
    return {sample(lumaOffset + lumaScale * luma), sample(128 + chromaScale * cb), sample(128 + chromaScale * cr)};
}

H264TestStream H264TestStream::bands(int width, int height, int frameCount, const std::vector<RGB>& colours,
                                     const ColourCoding& coding) {
    std::vector<std::array<uint8_t, 3>> coded;
    for (const RGB& colour : colours)
        coded.push_back(samples(colour, coding));
    // Integer division picks the band, and x below width keeps the index below the number of
    // colours. With width 640 and three colours, x = 213 gives 639 / 640 = 0 and x = 214 gives 642
    // / 640 = 1.
    const auto bandAt = [&](int x) { return coded[static_cast<size_t>(x) * coded.size() / static_cast<size_t>(width)]; };
    return encode(width, height, frameCount, {.colours = coding}, [&](int, const Picture& picture) {
        for (int plane = 0; plane < 3; ++plane) {
            // Chroma planes have half the width and height. Chroma column x takes the colour at
            // luma column 2x, the left one of the pair it covers.
            const int shift = plane == 0 ? 0 : 1;
            for (int y = 0; y < height >> shift; ++y)
                for (int x = 0; x < width >> shift; ++x)
                    picture.planes[plane][y * picture.strides[plane] + x] = bandAt(x << shift)[plane];
        }
    });
}

void H264TestStream::writeAnnexB(const std::filesystem::path& file) const {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(config.data()), static_cast<std::streamsize>(config.size()));
    for (const auto& frame : frames)
        out.write(reinterpret_cast<const char*>(frame.data()), static_cast<std::streamsize>(frame.size()));
    // A stream's failure state sticks, so this one check also catches a failed open.
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

H264TestStream H264TestStream::encode(int width, int height, int frameCount, const Encoding& encoding,
                                      const Painter& paint) {
    av_log_set_level(AV_LOG_ERROR);
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (!codec)
        throw std::runtime_error("libx264 is not available");
    AVCodecContext* context = avcodec_alloc_context3(codec);
    context->width = width;
    context->height = height;
    context->pix_fmt = AV_PIX_FMT_YUV420P;
    context->time_base = {1, encoding.fps};
    context->framerate = {encoding.fps, 1};
    context->gop_size = 600;
    // Without B-frames the coding order is the display order, so packets come out in the order the
    // pictures were painted.
    context->max_b_frames = 0;
    if (encoding.bitRate > 0)
        context->bit_rate = encoding.bitRate;
    if (encoding.colours.tagged) {
        const bool bt709 = encoding.colours.matrix == Matrix::bt709;
        context->colorspace = bt709 ? AVCOL_SPC_BT709 : AVCOL_SPC_SMPTE170M;
        context->color_primaries = bt709 ? AVCOL_PRI_BT709 : AVCOL_PRI_SMPTE170M;
        context->color_trc = bt709 ? AVCOL_TRC_BT709 : AVCOL_TRC_SMPTE170M;
        context->color_range = encoding.colours.fullRange ? AVCOL_RANGE_JPEG : AVCOL_RANGE_MPEG;
    }
    // Puts SPS and PPS into extradata instead of the key frames. They become `config`, and a
    // decoder needs them before the first packet.
    context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    av_opt_set(context->priv_data, "preset", encoding.preset, 0);
    av_opt_set(context->priv_data, "tune", "zerolatency", 0);
    if (avcodec_open2(context, codec, nullptr) < 0) {
        avcodec_free_context(&context);
        throw std::runtime_error("cannot open libx264");
    }

    H264TestStream stream;
    stream.width = width;
    stream.height = height;
    stream.config.assign(context->extradata, context->extradata + context->extradata_size);

    AVFrame* frame = av_frame_alloc();
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = width;
    frame->height = height;
    av_frame_get_buffer(frame, 0);
    AVPacket* packet = av_packet_alloc();
    // Takes packets until the encoder reports that it wants more input or, after the flush, that
    // it has ended.
    auto drain = [&] {
        while (avcodec_receive_packet(context, packet) == 0) {
            stream.frames.emplace_back(packet->data, packet->data + packet->size);
            av_packet_unref(packet);
        }
    };
    for (int i = 0; i < frameCount; ++i) {
        // The encoder may still hold a reference to the last picture's buffer; this gives the
        // frame its own buffer before it is painted over.
        av_frame_make_writable(frame);
        paint(i, {{frame->data[0], frame->data[1], frame->data[2]},
                  {frame->linesize[0], frame->linesize[1], frame->linesize[2]}});
        frame->pts = i;
        avcodec_send_frame(context, frame);
        drain();
    }
    // A null frame starts the flush, which brings out any pictures the encoder still holds.
    avcodec_send_frame(context, nullptr);
    drain();
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&context);
    return stream;
}

}  // namespace mirovan::testing
