#pragma once

#include <QPixmap>
#include <QWidget>

#include "model/stage/SpringGlide.h"
#include "ui/AnimationFrames.h"

namespace mirovan {

// A symbol whose size can spring about its centre: how a replaced symbol shrinks away
// while the one replacing it grows in. Main thread only.
class SpringSymbol : public QWidget {
public:
    // `pixmap` at its own size is the symbol at scale 1; `main`'s clock times the spring.
    SpringSymbol(const QPixmap& pixmap, MainExecutor& main, QWidget* parent = nullptr);

    // Springs the size from `from` to `to` of the symbol's own.
    void springScale(double from, double to, double response, double damping);
    // The size shown now, as a share of the symbol's own.
    double scale() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_pixmap;
    SpringGlide m_scale{1, 1, 0};
    AnimationFrames m_frames;
};

}  // namespace mirovan
