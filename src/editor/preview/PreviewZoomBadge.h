#pragma once

#include <functional>

#include <QToolButton>

namespace mirovan {

// The magnification in percent ("150%") on a translucent capsule in the preview's
// corner; a click fits the whole frame again.
class PreviewZoomBadge : public QToolButton {
public:
    PreviewZoomBadge(std::function<void()> onReset, QWidget* parent = nullptr);

    void setMagnification(double magnification);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace mirovan
