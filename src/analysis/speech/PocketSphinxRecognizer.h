#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <stop_token>
#include <vector>

#include "model/project/edit/CaptionLine.h"

namespace mirovan {

// The US English acoustic model, language model and dictionary of PocketSphinx.
struct SpeechModel {
    std::filesystem::path folder = "/usr/share/pocketsphinx/model/en-us";

    bool isInstalled() const;
};

// Recognises English words in 16 kHz mono samples with PocketSphinx, fed straight from
// memory. Word times are seconds from the first sample; fillers and silences are left
// out and alternative pronunciations ("and(2)") carry their plain spelling.
class PocketSphinxRecognizer {
public:
    static constexpr int kSampleRate = 16000;

    // Throws std::runtime_error when the model does not load.
    explicit PocketSphinxRecognizer(const SpeechModel& model);
    ~PocketSphinxRecognizer();
    PocketSphinxRecognizer(const PocketSphinxRecognizer&) = delete;
    PocketSphinxRecognizer& operator=(const PocketSphinxRecognizer&) = delete;

    void begin();
    // Decodes the next samples; stops between blocks of a tenth of a second once `stop` is
    // requested (the caller then checks the token).
    void feed(std::span<const std::int16_t> samples, const std::stop_token& stop);
    std::vector<CaptionWord> finish();

private:
    struct Engine;
    Engine* m_engine;
};

}  // namespace mirovan
