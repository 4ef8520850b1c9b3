#include "media/project/VideoEncoding.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <sched.h>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/opt.h>
}

#include "media/project/FFmpegLog.h"
#include "media/project/MediaError.h"
#include "platform/core/Numeric.h"

namespace mirovan {

namespace {

// The cores this process may run on, as the encoders count them for their own threads.
int usableCores() {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof cores, &cores) != 0)
        return 1;
    return std::max(1, CPU_COUNT(&cores));
}

// Frames x265 looks ahead for frame types and rate control, below its preset's 15 (x265
// "fast"): each is a whole picture and its smaller copies (some 15 MB at portrait 1080p
// Main 10). Without B-frames none ahead holds some 70 MB less there at the same speed and
// quality per bit; its rate control overshoots a little more at first (a movie of 4 s
// 6 % larger, of 12 s 1.6 %). x264 without its macroblock tree looks none ahead either.
constexpr int kX265LookaheadFrames = 0;
// Pictures the encoders predict from, below their presets' 2 (x264 "faster") and 3 (x265
// "fast"): each is kept whole with its analysis (some 20 MB in x264 at 2560 x 1600, with
// its half-pixel planes, and in x265 at portrait 1080p Main 10), and more bought a few
// hundredths of a decibel at most.
constexpr int kReferences = 1;

}  // namespace

EncoderThreads boundedEncoderThreads(int cores) {
    cores = std::max(1, cores);
    // x265 chooses these for itself up to this bound; each thread holds pictures of its
    // own. x264 would take one and a half threads per core, each holding a picture being
    // encoded and one being made (some 35 MB at 2560 x 1600), for no more speed on cores
    // that the export's drawing keeps busy beside it.
    return {std::min(cores, EncoderThreads::kMost), std::min(cores, EncoderThreads::kMost), cores >= 4 ? 2 : 1};
}

CodecContextPtr openVideoEncoder(const VideoEncoderSettings& settings, bool globalHeader) {
    routeFFmpegLog();
    const bool hevc = settings.codec == VideoEncoderSettings::Codec::hevcMain10;
    const AVCodec* codec = avcodec_find_encoder_by_name(hevc ? "libx265" : "libx264");
    if (!codec)
        throw MediaError(hevc ? "No HEVC encoder" : "No H.264 encoder", AVERROR_ENCODER_NOT_FOUND);
    CodecContextPtr encoder(avcodec_alloc_context3(codec));
    if (!encoder)
        throw MediaError("Cannot create the video encoder", AVERROR(ENOMEM));
    encoder->width = settings.width;
    encoder->height = settings.height;
    encoder->pix_fmt = hevc ? AV_PIX_FMT_YUV420P10LE : AV_PIX_FMT_YUV420P;
    encoder->framerate = settings.frameRate;
    encoder->time_base = settings.timeBase.num > 0 ? settings.timeBase : av_inv_q(settings.frameRate);
    encoder->sample_aspect_ratio = {1, 1};
    encoder->bit_rate = saturatingCast<int64_t>(settings.averageBitRate);
    encoder->gop_size = settings.keyFrameInterval;
    // No B-frames: each one waits in the encoder as whole pictures at every stage (x265
    // held over a hundred megabytes more for two of them at portrait 1080p), and at the
    // bit rates set they bought hardly any quality.
    encoder->max_b_frames = 0;
    // x264's sliced threads cost more than they save on camera-sized pictures: one thread
    // encodes 720p at 30 fps in half the processor time of its own thread count.
    constexpr double kOneThreadPixelRate = 1920.0 * 1080.0 * 30.0;
    if (settings.realTime && !hevc &&
        double(settings.width) * settings.height * av_q2d(settings.frameRate) <= kOneThreadPixelRate)
        encoder->thread_count = 1;
    const EncoderThreads threads = boundedEncoderThreads(usableCores());
    if (!settings.realTime && !hevc) {
        encoder->thread_count = threads.x264;
        encoder->refs = kReferences;
    }
    encoder->color_primaries = AVCOL_PRI_BT709;
    encoder->color_trc = AVCOL_TRC_BT709;
    encoder->colorspace = AVCOL_SPC_BT709;
    encoder->color_range = AVCOL_RANGE_MPEG;
    if (globalHeader)
        encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;

    AVDictionary* options = nullptr;
    // Presets trade size for speed; an export should not take many times real time.
    av_dict_set(&options, "preset", settings.realTime ? "ultrafast" : (hevc ? "fast" : "faster"), 0);
    if (settings.realTime)
        av_dict_set(&options, "tune", "zerolatency", 0);
    else if (!hevc)
        // x264's macroblock tree weighs each block by how much later frames predict from
        // it, for which it looks frames ahead, each a whole picture and its smaller copies
        // (some 20 to 40 MB at 2560 x 1600 with three ahead). Without it x264 looks none ahead;
        // at the export's bit rates it bought no quality per bit (within a tenth of a
        // decibel either way, on screen recordings too).
        av_dict_set(&options, "mbtree", "0", 0);
    if (hevc) {
        av_dict_set(&options, "profile", "main10", 0);
        std::string params = "log-level=error";
        if (!settings.realTime)
            params += ":pools=" + std::to_string(threads.x265Pool) +
                      ":frame-threads=" + std::to_string(threads.x265Frames) +
                      ":rc-lookahead=" + std::to_string(kX265LookaheadFrames) +
                      ":bframes=" + std::to_string(encoder->max_b_frames) + ":ref=" + std::to_string(kReferences) +
                      // Weighted prediction keeps weighted copies of the pictures predicted
                      // from (9 to 25 MB at portrait 1080p Main 10, the most across fades)
                      // for a hundredth of a decibel on a fade and less elsewhere.
                      ":weightp=0";
        av_dict_set(&options, "x265-params", params.c_str(), 0);
    }
    int result = avcodec_open2(encoder.get(), codec, &options);
    av_dict_free(&options);
    checkFFmpeg(result, "Cannot open the video encoder");
    return encoder;
}

ScalerPtr makeRec709Scaler(int sourceWidth, int sourceHeight, AVPixelFormat sourceFormat,
                           bool sourceFullRange, int width, int height, AVPixelFormat format,
                           int sourceMatrix) {
    ScalerPtr scaler(sws_getContext(sourceWidth, sourceHeight, sourceFormat, width, height, format,
                                    SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr,
                                    nullptr, nullptr));
    if (!scaler)
        throw MediaError("Cannot convert the picture", AVERROR(EINVAL));
    const int* rec709 = sws_getCoefficients(SWS_CS_ITU709);
    const int* source = sws_getCoefficients(sourceMatrix == AVCOL_SPC_UNSPECIFIED ? SWS_CS_DEFAULT : sourceMatrix);
    // Arguments: source table and range, destination table and range, then brightness,
    // contrast and saturation at their neutral values (16.16 fixed point).
    checkFFmpeg(sws_setColorspaceDetails(scaler.get(), source, sourceFullRange ? 1 : 0, rec709, 0, 0,
                                         1 << 16, 1 << 16),
                "Cannot set the Rec. 709 conversion");
    return scaler;
}

void encodeAndDrain(AVCodecContext* encoder, const AVFrame* frame, AVPacket* packet,
                    const std::function<void(AVPacket*)>& write) {
    checkFFmpeg(avcodec_send_frame(encoder, frame), "Cannot encode");
    for (;;) {
        int result = avcodec_receive_packet(encoder, packet);
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return;
        checkFFmpeg(result, "Cannot encode");
        write(packet);
        av_packet_unref(packet);
    }
}

}  // namespace mirovan
