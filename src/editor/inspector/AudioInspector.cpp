/*
 * Builds the panel for one audio lane of the mix and keeps it in step with the project's edits.
 * Each control writes its change through the editor together with the lane's source, and no lane
 * value is kept here. Values come back through refresh, which reads the lane anew and sets the
 * checkboxes with their signals blocked. The phone lane gets no Enhance Voice box, so that pointer
 * stays null for it and has to be tested before use.
 */
#include "editor/inspector/AudioInspector.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

#include "editor/inspector/InspectorHeader.h"
#include "ui/InspectorStyle.h"
#include "editor/inspector/InspectorTexts.h"
#include "ui/ValueSlider.h"
#include "editor/model/EditorModel.h"
#include "editor/timeline/TimelinePalette.h"
#include "platform/core/EnumCoding.h"
#include "ui/SymbolIcons.h"

namespace mirovan {
namespace {

// A two-way split: any source other than the phone is treated as the voice lane, here and in
// lane().
bool isPhone(AudioSource source) { return source == AudioSource::phone; }

// The layout moves the slider into the new row, whatever parent it was made with. Only the slider
// has a stretch factor, so it takes the width the two icons leave.
QWidget* withSpeakerEnds(ValueSlider* slider, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* low = new QLabel(row);
    low->setPixmap(symbolIcon("speaker.fill").pixmap(14, 14));
    auto* high = new QLabel(row);
    high->setPixmap(symbolIcon("speaker.wave.3.fill").pixmap(14, 14));
    layout->addWidget(low);
    layout->addWidget(slider, 1);
    layout->addWidget(high);
    return row;
}

}  // namespace

AudioInspector::AudioInspector(EditorModel& editor, AudioSource source, QWidget* parent)
    : BlockInspector(editor, isPhone(source) ? "Phone Sound" : "Microphone", isPhone(source) ? "iphone.gen3" : "mic",
                     isPhone(source) ? LanePalette::phone() : LanePalette::voice(), parent),
      m_source(source) {
    auto* section = new InspectorSection({}, this);
    m_mute = new QCheckBox(QStringLiteral("Mute"), section);
    connect(m_mute, &QCheckBox::toggled, this, [this](bool on) { m_editor.editAudioLaneMuted(m_source, on); });
    section->addRow(m_mute);

    m_volume = new ValueSlider(0, 2, section);
    m_volume->setAccessibleName(QStringLiteral("Volume"));
    // A local string, so the callback below holds its own copy. Every change of this slider passes
    // the same key.
    const std::string key = "volume-" + std::string(rawText(source));
    m_volume->onChange = [this, key](double volume) { m_editor.editAudioLaneVolume(key, m_source, volume); };
    section->addRow("Volume", withSpeakerEnds(m_volume, section));

    std::string footer;
    if (isPhone(source)) {
        footer = "What the phone played while you recorded: app sounds, videos, notifications.";
    } else {
        m_enhance = new QCheckBox(QStringLiteral("Enhance Voice"), section);
        connect(m_enhance, &QCheckBox::toggled, this,
                [this](bool on) { m_editor.editAudioLaneEnhances(m_source, on); });
        section->addRow(m_enhance);
        footer =
            "Your voice from the computer's microphone, recorded alongside the phone."
            " Enhance cuts low hum, quiets the noise between words and evens out the level.";
    }
    section->setFooter(footer + " Sped-up parts play faster at the same pitch.");
    addSection(section);
}

const AudioLane& AudioInspector::lane() const {
    const AudioMix& mix = m_editor.edits().audio;
    return isPhone(m_source) ? mix.phone : mix.voice;
}

void AudioInspector::refresh() {
    BlockInspector::refresh();
    const AudioLane& current = lane();
    header()->setDetail(current.isMuted ? "Muted" : volumeText(current.volume));
    {
        // setChecked emits toggled when the state changes. Unblocked, showing a lane that an undo
        // has just muted would send a mute edit back to the editor.
        const QSignalBlocker quiet(m_mute);
        m_mute->setChecked(current.isMuted);
    }
    m_volume->setValue(current.volume);
    m_volume->setEnabled(!current.isMuted);
    if (m_enhance) {
        const QSignalBlocker quiet(m_enhance);
        m_enhance->setChecked(current.enhances);
        m_enhance->setEnabled(!current.isMuted);
    }
}

}  // namespace mirovan
