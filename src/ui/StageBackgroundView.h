#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include "media/scene/BackgroundFade.h"
#include "media/scene/paint/BackgroundPainter.h"
#include "model/look/Appearance.h"

namespace mirovan {

class BackgroundPictureSource;

// The stage background a look describes (colour, gradient, motion, wallpaper or its own
// picture), filling the widget, drawn with the same painter and pictures as the
// renderers so that it matches what they draw. A new kind of background or ambient base
// fades in over the old one in 0.4 s, a picture coming or going in 0.45 s. It takes no
// clicks.
class StageBackgroundView : public QWidget {
public:
    // Without `pictures` the wallpaper and image kinds show the first gradient.
    explicit StageBackgroundView(BackgroundPictureSource* pictures, QWidget* parent = nullptr);

    void setLook(const Appearance& look);
    const Appearance& look() const { return m_look; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // What the last picture was drawn from; the same again is not drawn again.
    struct Drawn {
        Appearance look;
        QSize pixels;
        qint64 wallpaper = 0;
        qint64 customImage = 0;
        friend bool operator==(const Drawn&, const Drawn&) = default;
    };
    QImage render(const BackgroundPictures& pictures, const QSize& pixels, double scale) const;
    double now() const { return m_clock.elapsed() / 1000.0; }

    BackgroundPictureSource* m_pictures;
    Appearance m_look;
    QImage m_picture;  // the last one drawn, at the widget's size
    Drawn m_drawn;
    BackgroundFade m_fade;
    QElapsedTimer m_clock;
    QTimer m_fadeTick;
};

}  // namespace mirovan
