#pragma once

#include <QFont>
#include <QStaticText>
#include <QString>

#include "editor/timeline/LaneWidget.h"

namespace mirovan {

// The one-line hint in place of the sound lane when the recording has no sound.
class EmptyAudioRow : public LaneWidget {
public:
    // For a recording, how to record sound next time; an imported video has no next time.
    static QString text(bool isImported);

    EmptyAudioRow(bool isImported, QWidget* parent) : LaneWidget(parent), m_isImported(isImported) {}
    double laneHeight() const override { return 20; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The hint cut off to `width` in `font` and laid out, kept until either changes:
    // laying out the long sentence again is most of what a paint of this row costs.
    const QStaticText& line(const QFont& font, int width);

    bool m_isImported = false;
    QStaticText m_line;
    QFont m_lineFont;
    int m_lineWidth = -1;
};

}  // namespace mirovan
