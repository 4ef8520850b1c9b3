#pragma once

#include <QAbstractButton>

#include "stage/window/CaptureMode.h"

class QVariantAnimation;

namespace mirovan {

class CaptureSegmentButtonStyle;

// One segment of the capture mode picker: the mode's symbol, and its title beside it
// while the segment is chosen. A chosen segment is as wide as the widest symbol and title
// of all four modes, so the picker keeps its width whichever is chosen; the width springs
// between the two sizes in step with the picker's highlight. The title slides in from the
// left as it fades in, and fades out as the segment is left.
class CaptureModeSegment : public QAbstractButton {
public:
    CaptureModeSegment(CaptureMode mode, QWidget* parent = nullptr);

    CaptureMode mode() const { return m_mode; }
    bool isSelected() const { return isChecked(); }
    void setSelected(bool selected, bool animated);
    double labelScale() const;
    double symbolScale() const { return m_symbolScale; }
    // The title's opacity as drawn now: it is drawn while chosen or fading out.
    double titleOpacity() const;
    // The runs of the title's entrance and exit, on their own clocks.
    QVariantAnimation& titleEntrance() const { return *m_titleAnimation; }
    QVariantAnimation& titleExit() const { return *m_titleExit; }

    // The exit's ease-out: 1 at its start, 0 after `ms` of its 80.
    static double titleExitOpacityAt(double ms);
    static constexpr int titleExitMs = 80;

    QSize sizeHint() const override;
    static QFont labelFont(const QFont& base);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    // The picker decides which segment is chosen; a click only asks.
    void nextCheckState() override {}

private:
    CaptureMode m_mode;
    CaptureSegmentButtonStyle* m_style;
    // 0 while the title is hidden, 1 once it stands in place.
    double m_titleIn = 1;
    QVariantAnimation* m_titleAnimation;
    // The title of a segment just left, from 1 down to 0.
    double m_titleOut = 0;
    QVariantAnimation* m_titleExit;
    // 0 at the width of the symbol alone, 1 at the chosen width; springs between them.
    double m_widthShare = 0;
    double m_widthFrom = 0;
    QVariantAnimation* m_widthSpring;
    // The symbol's bounce when the segment is chosen or left: its scale while it runs.
    double m_symbolScale = 1;
    QVariantAnimation* m_bounce;
};

}  // namespace mirovan
