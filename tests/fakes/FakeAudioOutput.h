/*
 * Stands in for the sound output and notes each request in a shared SoundCard, which a test can
 * read and change from outside. Both kinds of start go through begin(), which resets the state
 * before the start records its own part.
 */
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "editor/model/AudioOutput.h"

namespace mirovan {

// What a fake sound card was asked to do; a test moves `heard` on as time passes.
struct SoundCard {
    // When false, a start is still recorded but returns false and leaves `playing` false.
    bool available = true;
    bool playing = false;
    std::optional<double> heard;
    std::size_t startedAt = 0;
    double speed = 1;
    double volume = 1;
    std::vector<double> volumes;                 // every volume set, in order
    std::vector<std::vector<float>> snippets;    // started or queued, in order
    int snippetStarts = 0;
};

class FakeAudioOutput final : public AudioOutput {
public:
    explicit FakeAudioOutput(std::shared_ptr<SoundCard> card) : m_card(std::move(card)) {}

    bool start(std::shared_ptr<const std::vector<float>>, std::size_t first, double) override {
        begin(1);
        m_card->startedAt = first;
        return m_card->available;
    }
    bool startSnippet(std::vector<float> samples, double, double speed) override {
        begin(speed);
        ++m_card->snippetStarts;
        // Replaces the list, where queueSnippet() adds to it: one start and two queued pieces
        // leave three.
        m_card->snippets = {std::move(samples)};
        return m_card->available;
    }
    void queueSnippet(std::vector<float> samples) override { m_card->snippets.push_back(std::move(samples)); }
    void setSpeed(double speed) override { m_card->speed = speed; }
    void setVolume(double volume) override {
        m_card->volume = volume;
        m_card->volumes.push_back(volume);
    }
    void stop() override { m_card->playing = false; }
    // `heard` keeps its value after stop() but is not reported until the next start, which sets it
    // to 0.
    std::optional<double> position() const override { return m_card->playing ? m_card->heard : std::nullopt; }

private:
    void begin(double speed) {
        m_card->playing = m_card->available;
        m_card->heard = 0.0;
        m_card->speed = speed;
        m_card->volume = 1;
        // The list therefore covers only the volumes set since the latest start.
        m_card->volumes.clear();
    }

    std::shared_ptr<SoundCard> m_card;
};

}  // namespace mirovan
