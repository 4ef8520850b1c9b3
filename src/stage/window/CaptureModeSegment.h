#pragma once

#include <QAbstractButton>

#include "stage/window/CaptureMode.h"

class QVariantAnimation;

namespace mirovan {

class CaptureSegmentButtonStyle;

// One segment of the capture mode picker: the mode's symbol, and its title beside it
// while the segment is chosen. A chosen segment is as wide as the widest symbol and title
// of all four modes, so the picker keeps its width whichever is chosen. The title slides
// in from the left as it fades in.
class CaptureModeSegment : public QAbstractButton {
public:
    CaptureModeSegment(CaptureMode mode, QWidget* parent = nullptr);

    CaptureMode mode() const { return m_mode; }
    bool isSelected() const { return isChecked(); }
    void setSelected(bool selected, bool animated);
    double labelScale() const;
    double symbolScale() const { return m_symbolScale; }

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
    // The symbol's bounce when the segment is chosen or left: its scale while it runs.
    double m_symbolScale = 1;
    QVariantAnimation* m_bounce;
};

}  // namespace mirovan
