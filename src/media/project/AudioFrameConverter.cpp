/*
 * Passes audio frames through a libswresample context that lasts as long as the input format stays
 * the same. convert() compares each frame with m_input; on a difference flush() empties and drops
 * the old context before open() builds the next, and run() does the conversion for both frames and
 * flushes. Output goes through m_planes, which each run reuses, so the pointers given to `take`
 * hold good only during that call.
 */
#include "media/project/AudioFrameConverter.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

namespace mirovan {

namespace {

// What libswresample handles; a frame claiming more is no sound we can read.
constexpr int kMostInputChannels = 64;
constexpr int kHighestRate = 768000;

}  // namespace

AudioFrameConverter::AudioFrameConverter(int channels, AVSampleFormat format, int rate)
    : m_channels(channels), m_format(format), m_rate(rate) {}

bool AudioFrameConverter::convert(const AVFrame& frame, const Take& take) {
    const int channels = frame.ch_layout.nb_channels;
    if (channels < 1 || channels > kMostInputChannels || frame.sample_rate <= 0 || frame.sample_rate > kHighestRate ||
        frame.format < 0 || frame.nb_samples < 0)
        return false;
    // Only a native layout stores a mask in this union; for the others its bytes mean something
    // else, so 0 stands in.
    const InputFormat input{channels, frame.ch_layout.order == AV_CHANNEL_ORDER_NATIVE ? frame.ch_layout.u.mask : 0,
                            frame.format, frame.sample_rate};
    if (!m_resampler || !(input == m_input)) {
        // Flushing must come first, since open() replaces the resampler and the samples it still
        // held would be lost. Before the first frame there is none, and flush() simply succeeds.
        if (!flush(take) || !open(frame, input))
            return false;
    }
    return run(frame.extended_data, frame.nb_samples, take);
}

bool AudioFrameConverter::flush(const Take& take) {
    if (!m_resampler)
        return true;
    // Null input with a count of 0 asks swr_convert for the samples it has buffered.
    const bool drained = run(nullptr, 0, take);
    m_resampler.reset();
    return drained;
}

bool AudioFrameConverter::open(const AVFrame& frame, const InputFormat& input) {
    AVChannelLayout inputLayout{};
    // A layout that doesn't name its channels is taken as the usual one for their number, such as
    // stereo for 2.
    if (frame.ch_layout.order == AV_CHANNEL_ORDER_NATIVE || frame.ch_layout.order == AV_CHANNEL_ORDER_CUSTOM)
        av_channel_layout_copy(&inputLayout, &frame.ch_layout);
    else
        av_channel_layout_default(&inputLayout, input.channels);
    AVChannelLayout outputLayout{};
    av_channel_layout_default(&outputLayout, m_channels);
    SwrContext* resampler = nullptr;
    const int result = swr_alloc_set_opts2(&resampler, &outputLayout, m_format, m_rate, &inputLayout,
                                           static_cast<AVSampleFormat>(input.format), input.rate, 0, nullptr);
    av_channel_layout_uninit(&inputLayout);
    av_channel_layout_uninit(&outputLayout);
    m_resampler.reset(resampler);
    if (result < 0 || swr_init(resampler) < 0) {
        m_resampler.reset();
        return false;
    }
    // Recorded only after success. After a failure m_resampler is null, so the next frame tries to
    // open again.
    m_input = input;
    return true;
}

bool AudioFrameConverter::run(const uint8_t* const* input, int count, const Take& take) {
    // An upper bound that includes buffered samples; the true number is what swr_convert returns.
    const int capacity = swr_get_out_samples(m_resampler.get(), count);
    if (capacity < 0)
        return false;
    if (capacity == 0)
        return true;
    const bool planar = av_sample_fmt_is_planar(m_format) != 0;
    const auto planes = static_cast<size_t>(planar ? m_channels : 1);
    // For 2 channels of 32-bit floats and a capacity of 1000, planar output takes two planes of
    // 4000 bytes, interleaved output one of 8000.
    const auto planeBytes = static_cast<size_t>(capacity) * static_cast<size_t>(av_get_bytes_per_sample(m_format)) *
                            static_cast<size_t>(planar ? 1 : m_channels);
    m_planes.resize(planes);
    std::vector<uint8_t*> pointers;
    for (auto& plane : m_planes) {
        plane.resize(planeBytes);
        pointers.push_back(plane.data());
    }
    const int produced = swr_convert(m_resampler.get(), pointers.data(), capacity, const_cast<const uint8_t**>(input), count);
    if (produced < 0)
        return false;
    // Nothing produced is no failure: the resampler may keep a short input until more arrives.
    if (produced > 0)
        take(pointers.data(), produced);
    return true;
}

}  // namespace mirovan
