#pragma once

#include <QFont>
#include <QString>

#include "editor/timeline/LaneWidget.h"

namespace mirovan {

// The one-line hint in place of the sound lane when the recording has no sound.
class EmptyAudioRow : public LaneWidget {
public:
    static QString text();

    using LaneWidget::LaneWidget;
    double laneHeight() const override { return 20; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The hint cut off to `width` in `font`, kept until either changes: laying out the
    // long sentence again is most of what a paint of this row costs.
    const QString& line(const QFont& font, int width);

    QString m_line;
    QFont m_lineFont;
    int m_lineWidth = -1;
};

}  // namespace mirovan
