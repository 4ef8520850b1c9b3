#pragma once

#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

#include "stage/window/CaptureMode.h"

class QAbstractButton;
class QVariantAnimation;

namespace mirovan {

class CaptureModeSegment;

// The row of the four capture modes on a faint capsule. Only the chosen segment shows its
// title; one highlight slides from segment to segment. A click draws the new mode at once
// (`shown`) and then writes it through `onSelect`; a change from elsewhere arrives through
// setSelection(). Main thread only.
class CaptureModePicker : public QWidget {
public:
    CaptureModePicker(CaptureMode selection, std::function<void(CaptureMode)> onSelect, QWidget* parent = nullptr);
    ~CaptureModePicker() override;

    static constexpr int padding = 3;
    static constexpr int spacing = 2;
    static constexpr int segmentHeight = 26;
    static constexpr int selectedPadding = 10;
    static constexpr int unselectedPadding = 8;
    static constexpr int symbolSide = 14;
    static constexpr int titleSpacing = 6;
    static constexpr double backgroundOpacity = 0.07;
    static constexpr double thumbOpacity = 0.12;
    // The spring of a change of mode, for the highlight and the segments' widths alike;
    // settled within a hundredth after its run.
    static constexpr double springResponse = 0.38;
    static constexpr double springDamping = 0.8;
    static constexpr int springMs = 700;

    CaptureMode selection() const { return m_selection; }
    void setSelection(CaptureMode mode);
    std::optional<CaptureMode> shown() const { return m_shown; }
    // The mode drawn as chosen: `shown` while set, else the selection.
    CaptureMode drawnMode() const { return m_shown.value_or(m_selection); }
    void select(CaptureMode mode);
    QAbstractButton& segment(CaptureMode mode) const;
    // Where the highlight is drawn now.
    QRectF thumb() const { return m_thumb; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showDrawnMode(bool animated);

    CaptureMode m_selection;
    std::optional<CaptureMode> m_shown;
    std::function<void(CaptureMode)> m_onSelect;
    std::vector<CaptureModeSegment*> m_segments;
    QRectF m_thumb;
    QRectF m_thumbFrom;
    QVariantAnimation* m_slide;
};

}  // namespace mirovan
