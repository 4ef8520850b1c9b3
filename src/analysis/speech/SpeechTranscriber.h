#pragma once

#include "analysis/speech/PocketSphinxRecognizer.h"
#include "analysis/speech/Transcriber.h"
#include "platform/core/MainExecutor.h"

namespace mirovan {

// Captions from the voice track with PocketSphinx's US English model, on `workers`. The
// track is read, mixed to mono and resampled to 16 kHz in memory; no file is written.
// Without the model installed every request fails as unavailable.
class SpeechTranscriber final : public Transcriber {
public:
    SpeechTranscriber(Executor& workers, SpeechModel model = {});

    Task<std::vector<CaptionLine>> captions(const ProjectContent& content) override;

    // The recognised words of the voice track in recording time; blocks. Throws
    // std::runtime_error when the track cannot be read, CancelledError on `stop`.
    static std::vector<CaptionWord> recogniseVoice(const ProjectContent& content, const SpeechModel& model,
                                                   const std::stop_token& stop);

private:
    Executor& m_workers;
    SpeechModel m_model;
};

}  // namespace mirovan
