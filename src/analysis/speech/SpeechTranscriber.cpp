#include "analysis/speech/SpeechTranscriber.h"

#include <cmath>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <stdexcept>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include "media/project/ProjectAudioMixer.h"
#include "platform/core/ThreadPool.h"

namespace mirovan {

namespace {

struct ResamplerDeleter {
    void operator()(SwrContext* context) const { swr_free(&context); }
};

// Float mono at `rate` to 16-bit mono at the recogniser's rate, a second at a time, each
// piece handed on as it is made.
template <class Sink>
void resampleForSpeech(std::span<const float> mono, int rate, const std::stop_token& stop, Sink&& sink) {
    // AV_CHANNEL_LAYOUT_MONO written out: in a template GCC warns that the macro leaves out `opaque`.
    AVChannelLayout layout{
        .order = AV_CHANNEL_ORDER_NATIVE, .nb_channels = 1, .u = {.mask = AV_CH_LAYOUT_MONO}, .opaque = nullptr};
    SwrContext* raw = nullptr;
    if (swr_alloc_set_opts2(&raw, &layout, AV_SAMPLE_FMT_S16, PocketSphinxRecognizer::kSampleRate, &layout,
                            AV_SAMPLE_FMT_FLT, rate, 0, nullptr) < 0)
        throw std::runtime_error("The microphone track couldn't be read.");
    const std::unique_ptr<SwrContext, ResamplerDeleter> resampler(raw);
    if (swr_init(resampler.get()) < 0)
        throw std::runtime_error("The microphone track couldn't be read.");
    const std::size_t block = static_cast<std::size_t>(rate);
    std::vector<std::int16_t> out;
    const auto convert = [&](const float* in, int count) {
        out.resize(static_cast<std::size_t>(swr_get_out_samples(resampler.get(), count)) + 16);
        auto* outData = reinterpret_cast<uint8_t*>(out.data());
        const auto* inData = reinterpret_cast<const uint8_t*>(in);
        const int made = swr_convert(resampler.get(), &outData, static_cast<int>(out.size()),
                                     in ? &inData : nullptr, count);
        if (made > 0)
            sink(std::span<const std::int16_t>(out.data(), static_cast<std::size_t>(made)));
    };
    for (std::size_t at = 0; at < mono.size() && !stop.stop_requested(); at += block)
        convert(mono.data() + at, static_cast<int>(std::min(block, mono.size() - at)));
    convert(nullptr, 0);  // what the filter still holds
}

// Loading a model and freeing one each take about a second inside the library, where a
// stop cannot reach them. They run here, so that a stopped recognition returns at once;
// never destroyed, so that quitting waits for neither.
Executor& modelThreads() {
    static auto* threads = new ThreadPool(2, "Mirovan.Speech", ThreadPriority::normal());
    return *threads;
}

// A stop returns at once and leaves the load to finish and the model to be freed.
std::unique_ptr<PocketSphinxRecognizer> loadRecognizer(const SpeechModel& model, const std::stop_token& stop) {
    struct Loading {
        std::mutex mutex;
        std::condition_variable_any done;
        bool finished = false;
        std::unique_ptr<PocketSphinxRecognizer> recognizer;
        std::exception_ptr error;
    };
    auto loading = std::make_shared<Loading>();
    modelThreads().post([loading, model] {
        std::unique_ptr<PocketSphinxRecognizer> recognizer;
        std::exception_ptr error;
        try {
            recognizer = std::make_unique<PocketSphinxRecognizer>(model);
        } catch (...) {
            error = std::current_exception();
        }
        const std::lock_guard lock(loading->mutex);
        loading->recognizer = std::move(recognizer);
        loading->error = error;
        loading->finished = true;
        loading->done.notify_all();
    });
    std::unique_lock lock(loading->mutex);
    if (!loading->done.wait(lock, stop, [&] { return loading->finished; }))
        throw CancelledError();
    if (loading->error)
        std::rethrow_exception(loading->error);
    return std::move(loading->recognizer);
}

}  // namespace

SpeechTranscriber::SpeechTranscriber(Executor& workers, SpeechModel model)
    : m_workers(workers), m_model(std::move(model)) {}

std::vector<CaptionWord> SpeechTranscriber::recogniseVoice(const ProjectContent& content, const SpeechModel& model,
                                                          const std::stop_token& stop) {
    const AudioTrackInfo& voice = *content.voice;
    // Rates FFmpeg's resampler takes; a track claiming another is not one we can read.
    if (!(voice.sampleRate >= 1000 && voice.sampleRate <= 768000))
        throw std::runtime_error("The microphone track couldn't be read.");
    const std::optional<std::vector<float>> mono = ProjectAudioMixer::readTakeVoice(voice, content);
    if (!mono)
        throw std::runtime_error("The microphone track couldn't be read.");
    std::unique_ptr<PocketSphinxRecognizer> recognizer = loadRecognizer(model, stop);
    recognizer->begin();
    resampleForSpeech(*mono, static_cast<int>(std::lround(voice.sampleRate)), stop,
                      [&](std::span<const std::int16_t> samples) { recognizer->feed(samples, stop); });
    if (stop.stop_requested()) {
        // Freeing the model takes a good part of a second; a stop should not wait for it.
        modelThreads().post([finished = std::shared_ptr<PocketSphinxRecognizer>(std::move(recognizer))] {});
        throw CancelledError();
    }
    std::vector<CaptionWord> words = recognizer->finish();
    for (CaptionWord& word : words)
        word.start += voice.start;
    return words;
}

Task<std::vector<CaptionLine>> SpeechTranscriber::captions(const ProjectContent& content) {
    if (!content.voice)
        throw TranscriberError(TranscriberError::Kind::noVoice);
    if (!m_model.isInstalled())
        throw TranscriberError(TranscriberError::Kind::unavailable);
    auto recognise = [content, model = m_model](std::stop_token stop) { return recogniseVoice(content, model, stop); };
    const std::vector<CaptionWord> words = co_await runBlocking(m_workers, recognise);
    std::vector<CaptionLine> lines = captionLinesFromWords(words);
    if (lines.empty())
        throw TranscriberError(TranscriberError::Kind::noSpeech);
    co_return lines;
}

}  // namespace mirovan
