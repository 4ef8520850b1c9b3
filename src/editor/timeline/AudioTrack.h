#pragma once

#include "editor/timeline/LaneWidget.h"
#include "model/project/audio/AudioMix.h"

namespace mirovan {

class EditorModel;
class TimelineMedia;
struct TimelineScroll;

// A recorded sound lane: one tinted block per clip slice with the waveform of the sound
// the slice keeps, drawn only inside the scroll window. Clicking selects the source.
class AudioTrack : public LaneWidget {
public:
    static constexpr double kHeight = 32;

    AudioTrack(EditorModel& editor, AudioSource source, TimelineMedia* media, TimelineScroll& scroll,
               QWidget* parent = nullptr);

    double laneHeight() const override { return kHeight; }
    // The height of the bar at `x` inside a slice's block, none where no bar is drawn.
    static double barHeight(double peak, double volume);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    EditorModel& m_editor;
    AudioSource m_source;
    TimelineMedia* m_media;
    TimelineScroll& m_scroll;
};

}  // namespace mirovan
