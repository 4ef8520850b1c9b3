/*
 * Runs one PocketSphinx decoder over one stretch of speech at a time. The constructor loads the
 * model, begin() opens an utterance, feed() may then be called repeatedly with successive samples,
 * and finish() closes the utterance and reads the words out. The calls must come in that order, as
 * all of them work on the same decoder.
 */
#include "analysis/speech/PocketSphinxRecognizer.h"

#include <pocketsphinx.h>

#include <stdexcept>
#include <string>

namespace mirovan {

namespace {

constexpr double kFramesPerSecond = 100;  // the decoder's default frame rate

// "<s>", "</s>", "<sil>", "[NOISE]", "++BREATH++" and the like are not words.
bool isFiller(const std::string& word) {
    // The test for an empty word comes first because front() needs at least one character.
    return word.empty() || word.front() == '<' || word.front() == '[' || word.starts_with("++");
}

// Cuts a closing "(n)" from the last opening bracket on, so "read(2)" becomes "read". A word that
// starts with its only bracket stays whole instead of becoming empty.
std::string plainSpelling(std::string word) {
    if (!word.empty() && word.back() == ')') {
        const std::size_t open = word.rfind('(');
        if (open != std::string::npos && open > 0)
            word.resize(open);
    }
    return word;
}

}  // namespace

// All three parts must be present. With the error code passed in, an unreadable or absent path
// gives false rather than an exception.
bool SpeechModel::isInstalled() const {
    std::error_code error;
    return std::filesystem::is_directory(folder / "en-us", error) &&
           std::filesystem::is_regular_file(folder / "en-us.lm.bin", error) &&
           std::filesystem::is_regular_file(folder / "cmudict-en-us.dict", error);
}

struct PocketSphinxRecognizer::Engine {
    cmd_ln_t* config = nullptr;
    ps_decoder_t* decoder = nullptr;
};

PocketSphinxRecognizer::PocketSphinxRecognizer(const SpeechModel& model) : m_engine(new Engine) {
    // Named strings, because the c_str() pointers below must stay valid throughout cmd_ln_init().
    const std::string hmm = (model.folder / "en-us").string();
    const std::string lm = (model.folder / "en-us.lm.bin").string();
    const std::string dict = (model.folder / "cmudict-en-us.dict").string();
    // At most 3,000 active models and 5 word exits a frame: half the work of the unbounded
    // search, with about as many words right. Narrower beams or fewer Gaussians cost
    // words, and skipping the second (flat) pass loses most of them.
    m_engine->config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", hmm.c_str(), "-lm", lm.c_str(), "-dict",
                                   dict.c_str(), "-logfn", "/dev/null", "-remove_silence", "no", "-maxhmmpf", "3000",
                                   "-maxwpf", "5", nullptr);
    if (m_engine->config)
        m_engine->decoder = ps_init(m_engine->config);
    // A null decoder covers both failures, of the configuration and of ps_init(). The destructor
    // doesn't run when a constructor throws, so everything is freed here.
    if (!m_engine->decoder) {
        if (m_engine->config)
            cmd_ln_free_r(m_engine->config);
        delete m_engine;
        throw std::runtime_error("The speech model could not be loaded.");
    }
}

PocketSphinxRecognizer::~PocketSphinxRecognizer() {
    ps_free(m_engine->decoder);
    cmd_ln_free_r(m_engine->config);
    delete m_engine;
}

void PocketSphinxRecognizer::begin() { ps_start_utt(m_engine->decoder); }

void PocketSphinxRecognizer::feed(std::span<const std::int16_t> samples, const std::stop_token& stop) {
    // 1,600 samples, a tenth of a second, which bounds how much is decoded after a stop is
    // requested.
    constexpr std::size_t kBlock = kSampleRate / 10;
    while (!samples.empty() && !stop.stop_requested()) {
        const std::size_t count = std::min(kBlock, samples.size());
        // The two FALSE flags have the samples searched right away and say that they are not the
        // whole utterance.
        ps_process_raw(m_engine->decoder, samples.data(), count, FALSE, FALSE);
        samples = samples.subspan(count);
    }
}

std::vector<CaptionWord> PocketSphinxRecognizer::finish() {
    ps_end_utt(m_engine->decoder);
    std::vector<CaptionWord> words;
    // ps_seg_next() frees the iterator when it reaches the end, so the loop must run through and
    // not break early.
    for (ps_seg_t* segment = ps_seg_iter(m_engine->decoder); segment; segment = ps_seg_next(segment)) {
        const char* text = ps_seg_word(segment);
        const std::string word = text ? text : "";
        int first = 0;
        int last = 0;
        ps_seg_frames(segment, &first, &last);
        if (isFiller(word))
            continue;
        // The last frame belongs to the word, hence the + 1: frames 120 to 149 start at 1.2 s and
        // last 30 frames, or 0.3 s.
        words.push_back({plainSpelling(word), first / kFramesPerSecond, (last - first + 1) / kFramesPerSecond});
    }
    return words;
}

}  // namespace mirovan
