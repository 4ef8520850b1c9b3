// Work that asks the recording: captions from speech.
#include "editor/model/EditorModel.h"

namespace mirovan {

void EditorModel::transcribeCaptions() {
    if (m_closed || m_isTranscribing.get() || !m_services.transcriber)
        return;
    m_isTranscribing.set(true);
    m_transcriptionError.set(std::nullopt);
    m_transcription = spawn(m_services.main, runTranscription(weak_from_this(), m_services.transcriber, m_content));
}

Task<void> EditorModel::runTranscription(std::weak_ptr<EditorModel> weak, std::shared_ptr<Transcriber> transcriber,
                                         ProjectContent content) {
    std::vector<CaptionLine> lines;
    std::optional<std::string> failure;
    try {
        lines = co_await transcriber->captions(content);
    } catch (const CancelledError&) {
        throw;
    } catch (const std::exception& error) {
        failure = error.what();
    }
    auto model = weak.lock();
    if (!model || model->m_closed)
        co_return;
    if (failure)
        model->m_transcriptionError.set(failure);
    else
        model->editSetCaptions(std::move(lines));
    model->m_isTranscribing.set(false);
}

}  // namespace mirovan
