/*
 * Shows the project's music track and turns changes in the controls into edits of it. refresh
 * copies the track into the controls, and they write back through the editor's music object, so
 * the project's edits stay the single source. Both time fields go through retime, which places the
 * start and the skipped part together. Without a track, refresh and retime stop early.
 */
#include "editor/inspector/MusicInspector.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSignalBlocker>

#include <limits>

#include "editor/inspector/InspectorHeader.h"
#include "ui/InspectorStyle.h"
#include "editor/inspector/InspectorTexts.h"
#include "editor/inspector/TimeField.h"
#include "ui/ValueSlider.h"
#include "editor/model/EditorModel.h"
#include "editor/timeline/MusicPromptButton.h"
#include "editor/timeline/TimelinePalette.h"

namespace mirovan {
namespace {

using Flag = bool MusicTrack::*;

}  // namespace

MusicInspector::MusicInspector(EditorModel& editor, QWidget* parent)
    : BlockInspector(editor, {}, "music.note", LanePalette::music(), parent) {
    // The switches differ only in which bool of MusicTrack they set, so one helper takes a pointer
    // to that member and writes it on toggle.
    auto flagSwitch = [this](const char* title, Flag flag, InspectorSection* section) {
        auto* box = new QCheckBox(QString::fromUtf8(title), section);
        // toggled also fires when code changes the box, which is why refresh blocks signals around
        // setChecked.
        connect(box, &QCheckBox::toggled, this, [this, flag](bool on) {
            m_editor.music().editMusic(std::nullopt, [&](MusicTrack& m) { m.*flag = on; });
        });
        section->addRow(box);
        return box;
    };

    auto* level = new InspectorSection({}, this);
    m_volume = new ValueSlider(0, 2, level);
    m_volume->setAccessibleName(QStringLiteral("Volume"));
    m_volume->onChange = [this](double volume) {
        m_editor.music().editMusic(std::string("music-volume"), [volume](MusicTrack& m) { m.volume = volume; });
    };
    level->addRow("Volume", m_volume);
    m_fadesIn = flagSwitch("Fade In", &MusicTrack::fadesIn, level);
    m_fadesOut = flagSwitch("Fade Out at the End", &MusicTrack::fadesOut, level);
    addSection(level);

    auto* timing = new InspectorSection("Timing", this);
    // Each field passes only the value it edits; the empty one tells retime to keep what the track
    // has.
    m_startsAt = new TimeField("Starts at", [this](double start) { retime(start, std::nullopt); }, timing);
    m_songFrom = new TimeField("Song from", [this](double skip) { retime(std::nullopt, skip); }, timing);
    timing->addRow("Starts at", m_startsAt);
    timing->addRow("Song from", m_songFrom);
    m_loops = flagSwitch("Loop to Fill the Video", &MusicTrack::loops, timing);
    timing->setFooter("Drag the song on the timeline to move it. Drag its left edge to skip an intro. A longer song is "
                      "cut at the end of the video.");
    addSection(timing);

    auto* ducking = new InspectorSection({}, this);
    m_ducks = flagSwitch("Lower Under Voice", &MusicTrack::ducks, ducking);
    ducking->setFooter("Turns the music down while you talk into the microphone, then brings it back.");
    addSection(ducking);

    auto* prompt = new InspectorSection({}, this);
    prompt->addRow(new MusicPromptButton(m_editor, prompt));
    prompt->setFooter("The prompt lists every tap, zoom and cut to the second. Claude Code handles it best: it writes "
                      "the track to the exact timing. Music generators often ignore it.");
    addSection(prompt);

    auto* file = new InspectorSection({}, this);
    auto* replace = new QPushButton(QStringLiteral("Replace Music\u2026"), file);
    // This only raises a flag in the editor's view state; the choosing itself isn't done here.
    connect(replace, &QPushButton::clicked, this, [this] { m_editor.view.isChoosingMusic = true; });
    auto* remove = new QPushButton(QStringLiteral("Remove Music"), file);
    setDestructive(remove);
    connect(remove, &QPushButton::clicked, this, [this] { m_editor.music().removeMusic(); });
    file->addRow(replace);
    file->addRow(remove);
    addSection(file);
}

// Fills in whichever value is missing from the track, then hands both to placeMusic with the
// song's length. With an offset of 5 and a skip of 2, a new start of 8 asks for offset 8 and skip
// 2.
void MusicInspector::retime(std::optional<double> start, std::optional<double> skip) {
    const auto& music = m_editor.edits().audio.music;
    if (!music)
        return;
    // Before the song's length is known nothing limits where it may start playing.
    const double songLength = m_editor.view.musicDuration.get().value_or(std::numeric_limits<double>::infinity());
    const double offset = start.value_or(music->offset);
    const double from = skip.value_or(music->skip);
    m_editor.music().editMusic(std::string("music-move"),
                               [&](MusicTrack& m) { m_editor.music().placeMusic(m, offset, from, songLength); });
}

void MusicInspector::refresh() {
    BlockInspector::refresh();
    const auto& music = m_editor.edits().audio.music;
    if (!music)
        return;
    header()->setContent(music->title, "music.note", LanePalette::music(), volumeText(music->volume));
    m_volume->setValue(music->volume);
    // Without these, setChecked would emit toggled for a box that changes and write the value just
    // read back as a new edit. They last until the function returns.
    const QSignalBlocker quiet1(m_fadesIn), quiet2(m_fadesOut), quiet3(m_loops), quiet4(m_ducks);
    m_fadesIn->setChecked(music->fadesIn);
    m_fadesOut->setChecked(music->fadesOut);
    m_loops->setChecked(music->loops);
    m_ducks->setChecked(music->ducks);
    m_startsAt->setValue(music->offset);
    m_songFrom->setValue(music->skip);
}

}  // namespace mirovan
