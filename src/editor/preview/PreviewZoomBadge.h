#pragma once

#include <functional>

#include <QToolButton>

class QVariantAnimation;

namespace mirovan {

// The magnification in percent ("150%") on a translucent capsule in the preview's
// corner; a click fits the whole frame again.
class PreviewZoomBadge : public QToolButton {
public:
    PreviewZoomBadge(std::function<void()> onReset, QWidget* parent = nullptr);

    void setMagnification(double magnification);
    // Fades in or out (0.15 s, easing out); hidden once faded out.
    void setShown(bool shown);
    double opacity() const { return m_opacity; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVariantAnimation* m_fade = nullptr;
    bool m_shown = false;
    double m_opacity = 0;
};

}  // namespace mirovan
