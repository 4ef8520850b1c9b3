#include "editor/model/EditorAudio.h"

#include <cmath>

namespace mirovan {

EditorAudio::EditorAudio(MainExecutor& main, Executor& workers, ProjectContent content, Mixer mixer,
                         std::unique_ptr<AudioOutput> output)
    : m_main(main),
      m_workers(workers),
      m_content(std::make_shared<const ProjectContent>(std::move(content))),
      m_mixer(std::move(mixer)),
      m_output(std::move(output)) {}

EditorAudio::~EditorAudio() { close(); }

void EditorAudio::rebuild(ProjectEdits edits) {
    if (!m_life)
        return;
    m_pending = std::move(edits);
    if (m_building)
        return;
    m_building = true;
    std::weak_ptr<Life> life = m_life;
    m_wait = m_main.postAfter(Seconds(kRebuildDelay), [this, life] {
        if (life.lock())
            startMix();
    });
}

void EditorAudio::startMix() {
    if (!m_pending) {
        m_building = false;
        return;
    }
    auto edits = std::make_shared<const ProjectEdits>(std::move(*m_pending));
    m_pending.reset();
    std::weak_ptr<Life> life = m_life;
    m_workers.post([this, life, edits, content = m_content, mixer = m_mixer, &main = m_main] {
        std::vector<float> mono;
        try {
            if (auto stereo = mixer(*content, *edits, kSampleRate)) {
                const std::size_t count = std::min(stereo->first.size(), stereo->second.size());
                mono.resize(count);
                for (std::size_t i = 0; i < count; ++i)
                    mono[i] = (stereo->first[i] + stereo->second[i]) * 0.5f;
            }
        } catch (const std::exception&) {
            // A document beyond the mixer's limits is silent.
        }
        auto result = std::make_shared<const std::vector<float>>(std::move(mono));
        main.post([this, life, result] {
            if (!life.lock())
                return;
            // A mix overtaken by a newer document is dropped; the newer one follows.
            if (!m_pending) {
                m_samples = result;
                ++m_mixCount;
            }
            startMix();
        });
    });
}

bool EditorAudio::play(double start) {
    stop();
    if (!m_life || !m_output)
        return false;
    const std::size_t first = static_cast<std::size_t>(std::max(0.0, std::trunc(start * kSampleRate)));
    if (first >= m_samples->size())
        return false;
    m_playing = m_output->start(m_samples, first, kSampleRate);
    return m_playing;
}

void EditorAudio::stop() {
    if (m_playing && m_output)
        m_output->stop();
    m_playing = false;
}

std::optional<double> EditorAudio::playedSeconds() const {
    return m_playing && m_output ? m_output->position() : std::nullopt;
}

void EditorAudio::close() {
    stop();
    m_wait.cancel();
    m_life.reset();
    m_pending.reset();
}

}  // namespace mirovan
