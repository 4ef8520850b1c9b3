/*
 * Drives the audio pane through one GoogleTest case: select a source on the model, work the slider
 * and checkboxes, let the editor settle, then read the header text and the undo count. The voice
 * pane found at the start is used throughout, so it has to outlive the volume edits.
 */
#include "editor/inspector/AudioInspector.h"

#include <gtest/gtest.h>

#include "editor/inspector/BlockInspectorFixture.h"
#include "ui/ValueSlider.h"

namespace mirovan {
namespace {

using namespace inspectortest;

class AudioInspectorTest : public BlockInspectorFixture {};

TEST_F(AudioInspectorTest, AudioLevelShowsAsPercentOrMutedAndADragIsOneStep) {
    model->setSelection(EditorSelection::audio(AudioSource::voice));
    auto& audio = shown<AudioInspector>();
    EXPECT_EQ(title(), "Microphone");
    EXPECT_EQ(detail(), "100% volume");
    auto* volume = childOfType<ValueSlider>(&audio);
    // No settle() comes between the moves, so all three belong to one drag and leave a single undo
    // step.
    for (double v : {1.1, 1.3, 1.5})
        volume->moveTo(v);
    settle();
    EXPECT_EQ(detail(), "150% volume");
    EXPECT_EQ(undoSteps(), 1u);

    const std::vector<std::pair<double, QString>> volumes{
        {0, "0% volume"}, {0.125, "13% volume"}, {0.124, "12% volume"}};
    // Halves round up: 0.125 is 12.5 and shows 13%, while 0.124 is 12.4 and shows 12%.
    for (const auto& [value, text] : volumes) {
        change([value = value](ProjectEdits& e) { e.audio.voice.volume = value; });
        settle();
        EXPECT_EQ(detail(), text);
    }
    findByText<QCheckBox>(&audio, "Mute")->click();
    settle();
    EXPECT_EQ(detail(), "Muted");
    EXPECT_FALSE(volume->isEnabled());
    EXPECT_FALSE(findByText<QCheckBox>(&audio, "Enhance Voice")->isEnabled());

    // The phone's sound has no voice enhancement.
    model->setSelection(EditorSelection::audio(AudioSource::phone));
    auto& phone = shown<AudioInspector>();
    EXPECT_EQ(title(), "Phone Sound");
    EXPECT_EQ(findByText<QCheckBox>(&phone, "Enhance Voice"), nullptr);
}

}  // namespace
}  // namespace mirovan
